// The popups the menu pushes on entry: their lock, their order, their precedence and what ends
// them, on the real menu.
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

class ForcedPopupFlowE2ETest : public MenuTestApp {
protected:
    // The language and the played first level are set before Boot so that start-up already sees
    // them. An ASSERT in a helper returns only from the helper, which is why callers wrap this in
    // ASSERT_NO_FATAL_FAILURE.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        // Raised only after the boot's own menu is interactive, so the opening a case triggers
        // itself is the one that meets level 20. A case that needs another level overwrites it
        // afterwards.
        Data().SetCurrentLevel(20);
    }

    // The offer is due; its popup has a stand-in view only when the case gives it one.
    void MakeRemoveAdsOfferDue() {
        // The offer needs all of this together with a view: it is switched on, it is to be forced,
        // and the player has already seen a first interstitial.
        RemoteValues::RemoveAdsActive = true;
        RemoteValues::RemoveAdsForceShow = true;
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY, 1);
    }

    // Both halves are needed: the flag alone does not prove that taps are blocked, and the lock
    // alone could be held by something else. After the wait the cases check the two separately.
    bool FlowLockHeld() const { return Panel().IsWaitingForForceShowFlow() && InputLock::MainMenuInputLock().IsLocked(); }
    // This accessor and the next dereference what the injector returns without a check, so use
    // them only after BootToMenu.
    LeaderboardManager& Leaderboard() const { return *_app->GetDependencyInjector().GetDependency<LeaderboardManager>(); }
    DailyDashService& Dash() const { return *_app->GetDependencyInjector().GetDependency<DailyDashService>(); }
};

TEST_F(ForcedPopupFlowE2ETest, TheFlowHoldsTheMenuLockThroughItsWaitThenQueuesTheDueOffer) {
    AddStandInPopup(RemoveAdsPopupController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    MakeRemoveAdsOfferDue();
    ASSERT_TRUE(Panel().ShouldForceShowRemoveAdsPopup());
    // The count of log lines so far serves as the start index for FindLine, so a line written
    // during the boot's own menu opening cannot satisfy the check below.
    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    EXPECT_TRUE(FlowLockHeld()) << "taps must wait for the forced popups";
    // The wait spans a number of frames, so the case polls the flag for up to 300 steps. No step
    // is taken between the flag dropping and the next check, so the lock must be released no later
    // than the flag.
    ASSERT_TRUE(StepUntil([&] { return !Panel().IsWaitingForForceShowFlow(); }, 300));
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "the flow's lock outlived it";
    // The priority is part of the searched text, so a changed priority fails here as well as a
    // missing entry.
    EXPECT_NE(FindLine("Popup added to queue: RemoveAdsPopupController with priority 60", before), std::string::npos);
}

TEST_F(ForcedPopupFlowE2ETest, DuePopupsShowLowestPriorityFirstWhateverTheOrderTheyWereQueuedIn) {
    AddStandInPopup(RemoveAdsPopupController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    MakeRemoveAdsOfferDue();
    // A first level of 1 is far below the player's 20, so level cannot hold the dash back. The
    // refresh then prepares the day before the intro is asked for.
    RemoteValues::DailyDashData.FirstLevel = 1;
    Dash().RefreshForNewDay();
    ASSERT_TRUE(Dash().ShouldShowIntro()) << "the dash intro is not due; the case needs it";
    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return !Panel().IsWaitingForForceShowFlow(); }, 300));
    // A few more frames after the flag drops leave room for both queue entries to be logged.
    Steps(5);
    const size_t addedRemoveAds = FindLine("Popup added to queue: RemoveAdsPopupController", before);
    const size_t addedDash = FindLine("Popup added to queue: DailyDashRewardPopupController", before);
    ASSERT_NE(addedRemoveAds, std::string::npos);
    // Both finds must be checked before they are compared. npos is the largest size_t, so a
    // missing dash line would make the less-than below pass, for example 120 < npos.
    ASSERT_NE(addedDash, std::string::npos);
    EXPECT_LT(addedRemoveAds, addedDash) << "the offer is queued first";
    // The dash intro (40) shows first; the remove-ads offer (60) waits for it to close.
    DailyDashRewardPopupController& dashPopup = *UI().GetDailyDashRewardPopupController();
    BasePopupController& offer = PopupOf(RemoveAdsPopupController::VIEW_NAME);
    ASSERT_TRUE(StepUntil([&] { return dashPopup.IsOpen(); }, 120)) << "the dash intro never showed";
    EXPECT_EQ(dashPopup.GetFlow(), DailyDashRewardPopupFlow::Intro) << "the intro opened as another flow";
    // Read in the same step in which the dash was first seen open, so an offer that opened
    // together with it is caught too.
    EXPECT_FALSE(offer.IsOpen()) << "the offer came before the dash intro";
    // Calls the button's handler directly. Closing the dash is what frees the queue for the offer,
    // which was added earlier but has the higher number.
    dashPopup.OnHideButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return offer.IsOpen(); }, 300)) << "the offer never came after the dash intro";
}

TEST_F(ForcedPopupFlowE2ETest, LeavingTheMenuDuringTheWaitOpensNothingAndReleasesTheLock) {
    AddStandInPopup(RemoveAdsPopupController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    MakeRemoveAdsOfferDue();
    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    // Proves that the wait is really running when the menu is left. Without it the case could pass
    // with no flow to cancel.
    ASSERT_TRUE(FlowLockHeld());
    UI().HideMainPanel(nullptr);
    // A fixed run of frames, because there is no event to wait for: the case shows that nothing
    // happens after the menu is gone.
    Steps(120);
    EXPECT_FALSE(Panel().IsWaitingForForceShowFlow());
    // The started mark is a separate state from the wait flag, so both have to be down after the
    // menu is left.
    EXPECT_FALSE(Panel().HasStartedForceShowFlowTask());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    EXPECT_EQ(FindLine("Popup added to queue: RemoveAdsPopupController", before), std::string::npos);
}

// The shipped leaderboard opens at level 20 and the shipped wheel is forced from level 5: once
// the profile popup has a view, the intro goes first and the wheel waits for the next opening.
TEST_F(ForcedPopupFlowE2ETest, ADueLeaderboardIntroGoesBeforeADueWheelWhichWaitsForTheNextOpening) {
    AddStandInPanel(FortuneWheelPanelController::VIEW_NAME);
    AddStandInPopup(ProfilePopupController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().SaveFortuneWheelState(0, "");  // the wheel not yet offered today
    // Both must be due at once, or the order seen below would say nothing about which goes first.
    ASSERT_TRUE(Panel().ShouldShowLeaderboardIntro());
    ASSERT_TRUE(Panel().ShouldForceShowFortuneWheel());
    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return !Panel().IsWaitingForForceShowFlow(); }, 300));
    Steps(5);
    EXPECT_NE(FindLine("Popup added to queue: ProfilePopupController", before), std::string::npos);
    EXPECT_TRUE(Panel().HasOpenedLeaderboardProfileIntro());
    BasePopupController& intro = PopupOf(ProfilePopupController::VIEW_NAME);
    EXPECT_TRUE(intro.IsOpen());
    auto* wheel = UI().GetScreen<FortuneWheelPanelController>();
    EXPECT_FALSE(wheel->IsOpen()) << "the wheel opened beside the intro";
    // A popup lies over the menu panel and leaves it open. The wheel is a panel of its own and
    // hides the menu, as the end of this case checks.
    EXPECT_TRUE(Panel().IsOpen());

    // Once the intro is behind the player, the next opening offers the wheel.
    intro.Hide(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !intro.IsOpen(); }, 120));
    // Closing the intro is not enough: the level is still 20, so until it is marked completed it
    // would be due again and take the next opening too.
    Leaderboard().MarkIntroCompleted();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return wheel->IsOpen(); }, 300)) << "the forced wheel never opened";
    EXPECT_FALSE(Panel().IsOpen());
    // Tells a menu that stepped aside for the wheel from one that was left. In both cases the
    // panel itself is not open.
    EXPECT_TRUE(Panel().IsHiddenForChildPanel());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
}

// The shipped remote values at level 30: the leaderboard intro is due but its profile popup has
// no view yet. The menu goes on past it: the dash intro shows, and after it the daily tutorial.
TEST_F(ForcedPopupFlowE2ETest, AnIntroWhosePopupCannotOpenIsPassedOverAndTheOffersAndTutorialsBehindItShow) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().SetCurrentLevel(30);
    Dash().RefreshForNewDay();
    ASSERT_TRUE(Leaderboard().ShouldShowIntro()) << "the shipped leaderboard is not due; the case needs it";
    ASSERT_FALSE(UI().CanOpenPopup(ProfilePopupController::VIEW_NAME)) << "the profile popup has a view now";
    ASSERT_TRUE(Dash().ShouldShowIntro()) << "the shipped dash intro is not due; the case needs it";
    const size_t before = Lines().size();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    DailyDashRewardPopupController& dashPopup = *UI().GetDailyDashRewardPopupController();
    ASSERT_TRUE(StepUntil([&] { return dashPopup.IsOpen(); }, 300)) << "the dash intro waits for an intro that cannot open";
    EXPECT_EQ(dashPopup.GetFlow(), DailyDashRewardPopupFlow::Intro);
    // Searches for the bare controller name, so a log line that mentions it in any other wording
    // would fail the case as well.
    EXPECT_EQ(FindLine("ProfilePopupController", before), std::string::npos) << "the intro without a view was queued";
    EXPECT_FALSE(Panel().HasOpenedLeaderboardProfileIntro());
    dashPopup.OnHideButtonClicked();
    // The tutorial comes last in the chain, behind the dash popup that was just closed, hence the
    // longer limit of 600 steps.
    ASSERT_TRUE(StepUntil([&] { return Panel().GetMenuTutorials().IsDailyPuzzleButtonTutorialActive(); }, 600))
        << "the daily tutorial waits for the intro";
    EXPECT_TRUE(Leaderboard().ShouldShowIntro()) << "the intro is owed still: it shows once its popup has a view";
    // The intro has to be passed over before it is asked to open. This line in the log would mean
    // that an open was tried and refused.
    EXPECT_EQ(FindLine("has no view and is skipped", before), std::string::npos);
}

TEST_F(ForcedPopupFlowE2ETest, TheForcedWheelIsOfferedOnceADayAndANewDayStartsWithFreshSpins) {
    // Only the wheel gets a view. The leaderboard intro, also due at level 20, has none and so
    // cannot take the opening from it.
    AddStandInPanel(FortuneWheelPanelController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::FortuneWheelData.IsActive = true;
    RemoteValues::FortuneWheelData.ForceShow = true;
    RemoteValues::FortuneWheelData.StartLevel = 5;
    // Yesterday's wheel: its spins used up and its slices stored.
    const int today = Panel().GetFortuneWheelDateKey();
    // The spin count is stored apart from the date and the slices, so it must be made stale
    // separately to show that the new day resets it.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, 3);
    Data().SaveFortuneWheelState(today - 1, "stale slices");
    auto* wheel = UI().GetScreen<FortuneWheelPanelController>();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return wheel->IsOpen(); }, 300)) << "the forced wheel never opened";
    EXPECT_EQ(Data().GetFortuneWheelDateKey(), today);
    // The stored 3 must fall to 0 because the saved date was yesterday's.
    EXPECT_EQ(Data().GetPlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 0);
    EXPECT_EQ(Data().GetFortuneWheelSlices(), RemoteValues::FortuneWheelData.Slices) << "yesterday's slices were read as today's";
    // With no spin used today, what remains is the whole allowance, free and rewarded spins added
    // together.
    EXPECT_EQ(Panel().GetRemainingFortuneWheelSpinCount(),
              RemoteValues::FortuneWheelData.FreeSpinCount + RemoteValues::FortuneWheelData.RewardedSpinCount);

    // Closed without a spin: the same day's next openings offer nothing.
    UI().HideFortuneWheelPanel();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    // The spin count is still 0 here, so used-up spins cannot be what stops the second offer; the
    // wheel was already offered today.
    EXPECT_FALSE(Panel().ShouldForceShowFortuneWheel());
    Steps(60);
    EXPECT_FALSE(wheel->IsOpen()) << "the wheel was forced twice in one day";
    EXPECT_TRUE(Panel().IsOpen());

    // A spin taken today is kept by a later opening.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, 1);
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    Steps(60);
    // The counterpart of the reset above: on a new day 3 became 0, while on the same day 1 stays
    // 1.
    EXPECT_EQ(Data().GetPlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 1);
}

TEST_F(ForcedPopupFlowE2ETest, AWheelDueWhileATutorialRunsIsDeferredToTheNextLevel) {
    AddStandInPanel(FortuneWheelPanelController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().SaveFortuneWheelState(0, "");  // the wheel not yet offered today
    RemoteValues::FortuneWheelData.IsActive = true;
    RemoteValues::FortuneWheelData.ForceShow = false;  // due only once the tutorial runs
    RemoteValues::FortuneWheelData.StartLevel = 5;
    // The other offers are switched off so that nothing stands before the tutorial. The
    // leaderboard intro needs no switch, since its popup has no view in this case.
    RemoteValues::RemoveAdsForceShow = false;
    RemoteValues::DailyDashData.IsActive = false;
    RemoteValues::WeekendEventData.IsActive = false;
    RemoteValues::DailyPuzzleData.IsActive = true;
    // Start level 10 is below the player's 20, so the daily puzzle is unlocked and its tutorial
    // can start.
    RemoteValues::DailyPuzzleData.StartLevel = 10;
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return Panel().GetMenuTutorials().IsDailyPuzzleButtonTutorialActive(); }, 600))
        << "the daily tutorial never started";

    // The wheel's day comes (its timer tries the flow) while the tutorial has the screen.
    RemoteValues::FortuneWheelData.ForceShow = true;
    // Shows that the wheel would be offered now, so the refusal that follows comes from the
    // running tutorial and not from its own conditions.
    ASSERT_TRUE(Panel().IsFortuneWheelForceEligible());
    Panel().TryStartMainMenuForceShowFlow();
    // Checked with no step in between: the call itself must record the deferral, storing the
    // current level, 20, and start no task.
    EXPECT_EQ(Data().GetPlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_FORCE_DEFERRED_LEVEL_KEY), 20);
    EXPECT_FALSE(Panel().HasStartedForceShowFlowTask());
    Steps(60);
    EXPECT_FALSE(UI().GetScreen<FortuneWheelPanelController>()->IsOpen()) << "the wheel opened over the tutorial";
    // The deferral is bound to the level it was stored at. At level 20 the stored 20 blocks the
    // wheel; at 21 it no longer matches, and nothing else changes between the two checks.
    EXPECT_FALSE(Panel().IsFortuneWheelForceEligible()) << "offered again at the same level";
    Data().SetCurrentLevel(21);
    EXPECT_TRUE(Panel().IsFortuneWheelForceEligible()) << "the next level does not offer it";
}

}  // namespace
}  // namespace menutest
