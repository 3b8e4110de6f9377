// The menu tiles' visibility, badges and texts by the player's level, the remote switches and
// what is stored, on the real main panel.
#include <functional>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/PlayerAvatarView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelCompletedController.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/io/Files.h"
#include "engine/loop/Clock.h"
#include "engine/net/NetworkStatus.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "services/Ads/LocalAdsMediation.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

using Look = FortuneWheelMenuView::Look;

// One row of the table: the remote switches, level and stored values that go in, then the looks
// that must come out. The rows are filled by position, so a field added or moved here shifts the
// meaning of the values in each row unless the rows change with it.
struct TileCase {
    const char* name;
    int level;
    bool dailyActive;
    int dailyStart;
    // Level from which the wheel is open. It is also the number that the locked look prints, so
    // the row with level 1 and a start of 5 expects "Level 5".
    int wheelStart;
    int wheelFree;
    // Adds to wheelFree to give the day's total: 1 free and 2 rewarded make 3 spins, and the badge
    // shows what is left of them.
    int wheelRewarded;
    int spinsDone;        // stored count of spins
    bool spinsDoneToday;  // the stored wheel date is today's (else yesterday's)
    bool removeAdsActive;
    // Held as 0 or 1, as it is stored. The remove-ads tile needs this at 1, the remote switch on
    // and removeAdsBought at 0; the rows break these conditions in turn.
    int firstInterstitialShown;
    int removeAdsBought;
    bool leaderboardActive;
    // expected
    bool dailyVisible;
    // Locked below the start level, Active while spins are left, Inactive once the day's total is
    // used up.
    Look wheelLook;
    const char* wheelBadge;  // "" when the badge is hidden, "-" for the locked look's bare badge
    const char* wheelText;   // localisation key of the state text; "" for the countdown
    bool removeAdsVisible;
    bool leaderboardVisible;
};

// Gives the tests a common way to a booted, usable main menu and a date key that matches the app's
// own clock.
class MenuTilesE2ETest : public MenuTestApp {
protected:
    // Language and first-level mark are set before the boot, so the app starts with them and the
    // English texts compared below hold. The assertions return from this helper alone, which is
    // why callers wrap it in ASSERT_NO_FATAL_FAILURE. Tests that write RemoteValues directly do so
    // after this call.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    // Reads the time from TimeManager and not from the system, so a replaced clock moves this key
    // too. The key is the date written as one number: 27 December 2026 gives 20261227.
    int TodayKey() const { return DailyPuzzleManager::GetDateKey(engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic())); }
};

// Runs the whole table in one booted app. The leaderboard start level stays at 10 and the wheel
// stays switched on, so the columns alone decide the outcome.
TEST_F(MenuTilesE2ETest, EachTileShowsByItsRule) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    const TileCase cases[] = {
        {"a new player", 1, true, 8, 5, 1, 2, 0, true, true, 0, 0, false, false, Look::Locked, "-", "id_level_number", false,
         false},
        {"spins left, free one used", 12, true, 8, 5, 1, 2, 1, true, true, 1, 0, true, true, Look::Active, "2", "id_spin", true,
         true},
        {"no spins left today", 12, true, 8, 5, 1, 2, 3, true, false, 1, 0, true, true, Look::Inactive, "", "", false, true},
        {"yesterday's spins do not count", 12, false, 8, 5, 1, 2, 3, false, true, 1, 1, false, false, Look::Active, "3",
         "id_free", false, false},
        {"daily puzzle switched off", 30, false, 8, 5, 0, 1, 0, true, true, 1, 0, true, false, Look::Active, "1", "id_spin", true,
         true},
    };
    // The app is not restarted between rows, so a row writes each input again, even those equal to
    // the row before. An input left out here would leak from one row into the next.
    for (const TileCase& c : cases) {
        Data().SetCurrentLevel(c.level);
        RemoteValues::DailyPuzzleData.IsActive = c.dailyActive;
        RemoteValues::DailyPuzzleData.StartLevel = c.dailyStart;
        RemoteValues::FortuneWheelData.IsActive = true;
        // Held off for all rows, so the wheel's look comes from the level and the spin count
        // alone.
        RemoteValues::FortuneWheelData.ForceShow = false;
        RemoteValues::FortuneWheelData.StartLevel = c.wheelStart;
        RemoteValues::FortuneWheelData.FreeSpinCount = c.wheelFree;
        RemoteValues::FortuneWheelData.RewardedSpinCount = c.wheelRewarded;
        RemoteValues::RemoveAdsActive = c.removeAdsActive;
        RemoteValues::LeaderboardData.IsActive = c.leaderboardActive;
        RemoteValues::LeaderboardData.StartLevel = 10;
        // The count is taken off the day's total when the stored date is today's: 1 + 2 - 1 leaves
        // badge "2", and 1 + 2 - 3 leaves none. With yesterday's date the stored 3 is ignored and
        // the badge is back at "3", with the free spin on offer.
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, c.spinsDone);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY,
                                  c.spinsDoneToday ? TodayKey() : DailyPuzzleManager::GetYesterdayDateKey(TodayKey()));
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY, c.firstInterstitialShown);
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, c.removeAdsBought);
        // Makes the tiles take up the values written above, so it has to come after all of them
        // and before the checks.
        View().ShowMenuState(false);

        // The plain menu state shows the start button, while the next-chapter tile and the
        // rewarded button stay away from it.
        EXPECT_TRUE(View().GetStartLevelMenuView()->IsVisible()) << c.name;
        EXPECT_FALSE(View().GetNextChapterMenuView()->IsVisible()) << c.name;
        EXPECT_FALSE(View().GetFreeRewardMenuView()->IsRewardedButtonVisible()) << c.name;
        // ActiveSelf looks at the tile's own switch, whatever the state of its parents.
        EXPECT_EQ(View().GetDailyPuzzleMenuView()->GetGameObject().ActiveSelf(), c.dailyVisible) << c.name;
        FortuneWheelMenuView& wheel = *View().GetFortuneWheelMenuView();
        EXPECT_TRUE(wheel.IsVisible()) << c.name;
        EXPECT_EQ(wheel.GetLook(), c.wheelLook) << c.name;
        const std::string badge = c.wheelBadge;
        // The locked look's "-" is not empty, so it too demands a visible badge; just the number
        // is left unchecked for it in the next step.
        EXPECT_EQ(wheel.IsBadgeShown(), !badge.empty())
            << c.name << " badge " << wheel.GetBadgeText() << " look " << static_cast<int>(wheel.GetLook());
        if (!badge.empty() && badge != "-") {
            EXPECT_EQ(wheel.GetBadgeText(), badge) << c.name;
        }
        const std::string key = c.wheelText;
        // This text carries a number, so it is compared in its finished form; the bare localised
        // pattern would not match it.
        if (key == "id_level_number") {
            EXPECT_EQ(wheel.GetStateText(), "Level 5") << c.name;
        } else if (!key.empty()) {
            EXPECT_EQ(wheel.GetStateText(), LocalizationSystem::Localize(key)) << c.name;
        } else {
            // The remaining time depends on when the test runs, so a colon in the text is enough
            // to tell a countdown from a label. The exact countdown is checked with a fixed clock
            // in a later test.
            EXPECT_NE(wheel.GetStateText().find(':'), std::string::npos) << c.name << ": no countdown: " << wheel.GetStateText();
        }
        EXPECT_EQ(View().GetRemoveAdsMenuView()->IsVisible(), c.removeAdsVisible) << c.name;
        EXPECT_EQ(View().GetLeaderboardMenuView()->IsVisible(), c.leaderboardVisible) << c.name;
        EXPECT_FALSE(View().GetSagaJourneyMenuView()->IsVisible()) << c.name << ": the saga journey is off by default";
    }
}

// One row drives two independent tiles at once: the first two inputs decide the dash tile, the
// leaderboard step decides the profile tile.
struct EventTileCase {
    const char* name;
    bool dashActive;
    DailyDashState dashState;
    LeaderboardTutorialStep leaderboardStep;
    // expected
    bool dashVisible;
    bool profileVisible;
};

TEST_F(MenuTilesE2ETest, TheDashTileFollowsItsProgressAndTheProfileTheLeaderboardIntroInTheMenuOnly) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // Level 30 lies above both start levels, 5 and 10, so the level cannot be what hides a tile in
    // the rows below.
    Data().SetCurrentLevel(30);
    RemoteValues::DailyDashData.FirstLevel = 5;
    RemoteValues::LeaderboardData.IsActive = true;
    RemoteValues::LeaderboardData.StartLevel = 10;
    const EventTileCase cases[] = {
        {"a running dash, intro still to come", true, DailyDashState::Running, LeaderboardTutorialStep::Intro, true, false},
        {"a reward waiting, intro done", true, DailyDashState::RewardPending, LeaderboardTutorialStep::Icon, true, true},
        {"a claimed day", true, DailyDashState::Claimed, LeaderboardTutorialStep::Completed, false, true},
        {"the dash switched off", false, DailyDashState::Running, LeaderboardTutorialStep::Info, false, true},
    };
    // The dash shows while it is running or has a reward waiting, and hides once claimed or
    // switched off. The profile is hidden at the Intro step and shown at the Icon, Info and
    // Completed steps.
    for (const EventTileCase& c : cases) {
        RemoteValues::DailyDashData.IsActive = c.dashActive;
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_STATE_KEY, static_cast<int>(c.dashState));
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(c.leaderboardStep));
        View().ShowMenuState(false);
        EXPECT_EQ(View().GetDailyDashMenuView()->IsVisible(), c.dashVisible) << c.name;
        EXPECT_EQ(View().GetProfileMenuView()->IsVisible(), c.profileVisible) << c.name;
        // The text is wins over target, built from the service's own numbers, so it follows the
        // dash's settings. A hidden tile's text is not compared.
        if (c.dashVisible) {
            const DailyDashService& dash = *_app->GetDependencyInjector().GetDependency<DailyDashService>();
            EXPECT_EQ(View().GetDailyDashMenuView()->GetProgressText(),
                      std::to_string(dash.DisplayedWinCount()) + "/" + std::to_string(dash.CurrentTarget()))
                << c.name;
        }
    }
    // The level-completed screen keeps the profile away, even when the profile popup's hide asks.
    View().ShowLevelCompletedEndState();
    // The last row left the leaderboard step at Info, where the menu did show the profile. The
    // screen is therefore the one thing that can keep it hidden after this refresh.
    Panel().RefreshProfileMenuView();
    EXPECT_FALSE(View().GetProfileMenuView()->IsVisible());
}

TEST_F(MenuTilesE2ETest, ASpentWheelCountsDownToMidnightAndThenOffersItsFreeSpinAgain) {
    // Declared before the ScopedClock that refers to it, so it is destroyed after it. Both stand
    // before the boot, which makes the app start on this time.
    engine::ManualClock clock;
    // Ten seconds before midnight, which gives the "00:00:10" expected below.
    clock.SetLocal({2026, 12, 27, 23, 59, 50, 0});
    engine::ScopedClock scoped(clock);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().SetCurrentLevel(12);
    RemoteValues::FortuneWheelData.IsActive = true;
    RemoteValues::FortuneWheelData.ForceShow = false;
    RemoteValues::FortuneWheelData.StartLevel = 5;
    RemoteValues::FortuneWheelData.FreeSpinCount = 1;
    RemoteValues::FortuneWheelData.RewardedSpinCount = 2;
    // Equals the day's total of 1 free and 2 rewarded spins, so none is left.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, 3);
    // The date the clock above shows. With another date the count of 3 would not apply and the
    // wheel would start out Active.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY, 20261227);
    View().ShowMenuState(false);
    FortuneWheelMenuView& wheel = *View().GetFortuneWheelMenuView();
    ASSERT_EQ(wheel.GetLook(), Look::Inactive);
    Steps(2);
    EXPECT_EQ(wheel.GetStateText(), "00:00:10") << "the countdown runs to the next midnight";

    // Moves 23:59:50 on to 00:00:01 of the next day, one second past the change, so the test does
    // not sit on the boundary itself.
    clock.AdvanceSeconds(11.0);
    // ShowMenuState is not called again: the tile has to notice the new day by itself while the
    // app steps. The stored date is now yesterday's, so the 3 spins stop counting and the full 1 +
    // 2 are on offer.
    ASSERT_TRUE(StepUntil([&] { return wheel.GetLook() == Look::Active; }, 120)) << "midnight did not refresh the tile";
    EXPECT_EQ(wheel.GetStateText(), LocalizationSystem::Localize("id_free"));
    EXPECT_TRUE(wheel.IsBadgeShown());
    EXPECT_EQ(wheel.GetBadgeText(), "3");
}

// Follows one token flight through its phases: the idle runs, is paused while the tokens fly,
// resumes at the end with the new rank, and then the started label unrolls and goes away. The
// checks depend on this order.
TEST_F(MenuTilesE2ETest, AFirstScoreOfTheSeasonHoldsTheTileStillForItsTokensThenUnrollsTheStartedLabel) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().SetCurrentLevel(25);
    RemoteValues::LeaderboardData.IsActive = true;
    RemoteValues::LeaderboardData.StartLevel = 10;
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_TUTORIAL_STEP_KEY,
                              static_cast<int>(LeaderboardTutorialStep::Completed));
    // The simulated status is static and would outlive this test. Resetting it in the destructor
    // takes the override off again even when an ASSERT leaves the test early.
    struct NetworkUp {
        NetworkUp() { engine::net::NetworkStatus::SetSimulated(true); }
        ~NetworkUp() { engine::net::NetworkStatus::SetSimulated(std::nullopt); }
    } network;
    auto& connectivity = *_app->GetDependencyInjector().GetDependency<ConnectivityManager>();
    // The answer is not there at once, so the test steps on until the manager reports the
    // connection.
    connectivity.RequestConnectionCheck();
    ASSERT_TRUE(StepUntil([&] { return connectivity.IsConnected(); }, 600)) << "the case needs a connection";
    auto& leaderboard = *_app->GetDependencyInjector().GetDependency<LeaderboardManager>();
    // Rank 0 stands for no place yet. The test needs this start, since the label belongs to the
    // first score of the season.
    ASSERT_EQ(leaderboard.GetPlayerRank(), 0) << "no score yet this season";
    View().ShowMenuState(false);
    LeaderboardMenuView& tile = *View().GetLeaderboardMenuView();
    ASSERT_TRUE(tile.IsVisible());
    EXPECT_EQ(tile.GetStartedText(), LocalizationSystem::Localize("id_started"));
    engine::ui::Animator& animator = *tile.GetAnimator();
    EXPECT_TRUE(animator.IsPlaying(LeaderboardMenuView::IDLE_STATE));
    EXPECT_FLOAT_EQ(animator.Speed(), LeaderboardMenuView::ANIMATOR_DEFAULT_SPEED);

    // Plays the collection of 40 tokens without a level being won. The two checks after it run
    // before any further step, so the pause and the held-back rank must be in place as soon as the
    // call returns.
    ASSERT_TRUE(Panel().GetLevelCompletedController().Flights().DebugPlayLeaderboardCurrencyCollect(40));
    EXPECT_FLOAT_EQ(animator.Speed(), LeaderboardMenuView::ANIMATOR_PAUSED_SPEED) << "the idle is held for the flight";
    EXPECT_EQ(tile.GetRankLook(), LeaderboardMenuView::RankLook::Empty) << "the tile shows the rank before the win";
    // The label comes after the flight, so once it shows, the new rank, the normal idle speed and
    // the released input can all be checked without more waiting.
    ASSERT_TRUE(StepUntil([&] { return tile.IsStartedLabelShown(); }, 600)) << "the started label never unrolled";
    EXPECT_GT(leaderboard.GetPlayerRank(), 0);
    EXPECT_NE(tile.GetRankLook(), LeaderboardMenuView::RankLook::Empty);
    EXPECT_FLOAT_EQ(animator.Speed(), LeaderboardMenuView::ANIMATOR_DEFAULT_SPEED) << "the idle resumes with the flight's end";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    // Steps run at 60 a second, so 9 of them are the 0.15 s the label needs to unroll fully.
    Steps(9);  // 0.15 s
    EXPECT_FLOAT_EQ(tile.GetStartedLabelProgress(), 1.0f);
    ASSERT_TRUE(StepUntil([&] { return !tile.IsStartedLabelShown(); }, 120)) << "the label stayed";
    EXPECT_FLOAT_EQ(tile.GetStartedLabelProgress(), 1.0f) << "its look is restored for the next time";
}

// Uses the same button for both outcomes, the early close first, because the watched ad takes the
// button away for the rest of the screen.
TEST_F(MenuTilesE2ETest, AWatchedFreeRewardPaysOnceAndStaysGoneWhileAnAdClosedEarlyBringsTheButtonBack) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_TRUE(AdvertisementManager::IsInitialized());
    // The cast gives the test the local network's IsShowing and CloseShowing. On a reference it
    // throws if another mediation is in use, so the test cannot run on against the wrong one.
    auto& network = dynamic_cast<services::LocalAdsMediation&>(services::IAdsMediation::Current());
    RemoteValues::RewardedAdData.FirstLevel = 1;
    RemoteValues::LevelEndRewardedData = {true, false, 0};
    AdvertisementManager::LoadRewardedAd();
    // Loading ends some steps after the request, and the offer below needs an ad that is ready.
    ASSERT_TRUE(StepUntil([] { return AdvertisementManager::IsRewardedAdReady(); }, 600));
    View().ShowLevelCompletedEndState();
    FreeRewardMenuView& free = *View().GetFreeRewardMenuView();
    // The end state shows the offer only when the timeline had shown it.
    free.Show();
    ASSERT_TRUE(free.IsRewardedButtonVisible());
    const int reward = RemoteValues::GameEconomyData.LevelEndRewardedReward;
    // With a reward of 0 the balance would be the same paid or unpaid, and the checks below would
    // prove nothing.
    ASSERT_GT(reward, 0);
    // Looks for the number inside the text, so the label may hold other characters around it.
    EXPECT_NE(free.GetButton()->GetButtonText()->GetText().find(std::to_string(reward)), std::string::npos);

    // Closed early: nothing is paid, the button comes back and takes taps again.
    const int coins = Panel().GetCoinAmount();
    ASSERT_NO_FATAL_FAILURE(Tap(free.GetGameObject()));
    ASSERT_TRUE(network.IsShowing());
    // While the ad is on screen the button is hidden and the menu locked, so a second tap cannot
    // start another ad.
    EXPECT_FALSE(free.IsRewardedButtonVisible());
    EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked());
    // The argument tells whether the ad was watched to the end: false closes it early, true earns
    // the reward.
    network.CloseShowing(false);
    Steps(2);
    EXPECT_EQ(Panel().GetCoinAmount(), coins);
    EXPECT_TRUE(free.IsRewardedButtonVisible());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());

    // Watched: the coins once, the reward popup queued, the button gone for this screen.
    ASSERT_TRUE(StepUntil([] { return AdvertisementManager::IsRewardedAdReady(); }, 1200));
    ASSERT_NO_FATAL_FAILURE(Tap(free.GetGameObject()));
    ASSERT_TRUE(network.IsShowing());
    network.CloseShowing(true);
    Steps(2);
    EXPECT_EQ(Panel().GetCoinAmount(), coins + reward);
    EXPECT_FALSE(free.IsRewardedButtonVisible());
    ASSERT_TRUE(StepUntil([&] { return UI().IsAnyPopupOpen(); }, 120)) << "no coin reward popup";
    // Five more seconds, with the popup open, in which a second payment would show up in the
    // balance.
    Steps(300);
    EXPECT_EQ(Panel().GetCoinAmount(), coins + reward) << "paid once";
}

// Opens both kinds of level from their tiles and compares the header, which must name the daily
// puzzle in the first and give the campaign number in the second.
TEST_F(MenuTilesE2ETest, TheDailyTileOpensTodaysPuzzleUnderItsOwnNameNotTheCampaignNumber) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::DailyPuzzleData.IsActive = true;
    RemoteValues::DailyPuzzleData.StartLevel = 1;
    Data().SetCurrentLevel(9);
    // Its tutorials are behind the player, so the tile and the level open as they always do.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_PUZZLE_TUTORIAL_STEP_KEY,
                              static_cast<int>(DailyPuzzleTutorialStep::Completed));
    // Enters the menu afresh, so it is built from the remote values, level and tutorial step set
    // above.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    // A tap needs the tile's parents active as well, which ActiveSelf would not tell.
    ASSERT_TRUE(daily.GetGameObject().ActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(Tap(daily.GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the daily tile did not open the day's puzzle";
    // Taken once and read again after the second level has opened, so the test relies on the same
    // panel object serving both levels.
    const InGamePanel& header = *UI().GetInGamePanelController()->GetInGamePanel();
    EXPECT_EQ(header.GetLevelText(), LocalizationSystem::Localize("id_daily_button"));

    // The campaign's level keeps its number.
    Data().SetCurrentLevel(9);
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    ASSERT_NO_FATAL_FAILURE(Tap(View().GetStartLevelMenuView()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }));
    EXPECT_EQ(header.GetLevelText(), "Level 9");
}

TEST_F(MenuTilesE2ETest, ATileWhosePopupIsNotBuiltSaysSoInsteadOfStayingSilent) {
    // Every tile's popup is built now: one is withheld to keep the rule for a screen without a view.
    const testsupport::WithoutPopupView withheld("ProfilePopup");
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    Data().SetCurrentLevel(30);
    RemoteValues::RemoveAdsActive = true;
    RemoteValues::LeaderboardData.IsActive = true;
    RemoteValues::LeaderboardData.StartLevel = 10;
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY, 1);
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, 0);
    // The profile tile is hidden at the Intro step, so the step is moved past it to have a tile to
    // tap.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_TUTORIAL_STEP_KEY,
                              static_cast<int>(LeaderboardTutorialStep::Completed));
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_PUZZLE_TUTORIAL_STEP_KEY,
                              static_cast<int>(DailyPuzzleTutorialStep::Completed));
    View().ShowMenuState(false);
    // A tap on a locked menu would do nothing, and the missing message would then be blamed on the
    // tile.
    ASSERT_TRUE(StepUntil([] { return !InputLock::MainMenuInputLock().IsLocked(); }, 120));
    // Pairs a tile with the log line its tap must write, so another tile can be covered by adding
    // a row.
    struct Case {
        engine::GameObject* tile;
        const char* line;
    };
    const Case cases[] = {
        {&View().GetProfileMenuView()->GetGameObject(), "The ProfilePopup has no view yet"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.tile->ActiveInHierarchy()) << c.line;
        // Marks the end of the log before the tap. The search below starts here, so an equal line
        // written earlier does not count.
        const size_t before = Lines().size();
        ASSERT_NO_FATAL_FAILURE(Tap(*c.tile));
        Steps(2);
        EXPECT_NE(FindLine(c.line, before), std::string::npos);
        // The refused tap must leave nothing behind: no popup that counts as open, and no input
        // lock that would freeze the menu.
        EXPECT_FALSE(UI().IsAnyPopupOpen());
        EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << c.line;
    }
}

// The free-pack dot and the weekend indicator are asked for through the UI manager, whichever
// panel is on screen: the menu's holder and indicator answer as well as the level's.
TEST_F(MenuTilesE2ETest, TheFreePackDotAndTheWeekendIndicatorReachTheMenuAsWellAsTheLevel) {
    engine::ManualClock clock;
    clock.SetLocal({2026, 12, 26, 12, 0, 0, 0});  // a Saturday noon: the shipped weekend event runs
    engine::ScopedClock scoped(clock);
    // A player at level 40 from the start: the holders take their badge level when they are built.
    engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 40);
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // The intros the menu pushes on entry, closed as a player would.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Closes at most one popup per step. The wait ends when none is open and the menu's
            // own flow is done too, since that flow may still have another to push.
            if (UI().IsAnyPopupOpen()) UI().TryHideActivePopup();
            return !UI().IsAnyPopupOpen() && !Panel().IsWaitingForForceShowFlow();
        },
        600));
    CoinHolderView& menuCoins = *View().GetCoinHolderView();
    // The dot is checked on a holder whose plus button is in use, so this is made sure of first,
    // here and in the level.
    ASSERT_TRUE(menuCoins.IsPlusButtonActive());
    UI().ToggleFreePackNotification(true);
    EXPECT_TRUE(menuCoins.IsNotificationVisible()) << "the menu's holder never heard of the free pack";
    UI().ToggleFreePackNotification(false);
    EXPECT_FALSE(menuCoins.IsNotificationVisible());

    // The menu's weekend indicator shows at the end of the level-completed screen.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_STATE_KEY, static_cast<int>(WeekendEventState::Running));
    auto& weekend = *_app->GetDependencyInjector().GetDependency<WeekendEventService>();
    // Needs both the Saturday set on the clock and the Running state stored just above.
    ASSERT_TRUE(weekend.HasActiveEventProgress()) << "the shipped weekend event does not run; the case needs it";
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    WeekendEventIndicatorView& indicator = *View().GetWeekendEventIndicatorView();
    // Up to 1800 steps, 30 seconds at 60 a second, for the level-completed screen to play through
    // to its end.
    ASSERT_TRUE(StepUntil([&] { return View().IsLevelCompletedState() && indicator.IsVisible(); }, 60 * 30));
    const float before = indicator.GetFillAmount();
    // The stored count alone does not move the bar; the refresh after it does. The fill is the
    // count over the stage's target, so with a target of 20, for example, 5 would give 0.25.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY, 5);
    UI().RefreshWeekendEventIndicatorView(true);
    EXPECT_NEAR(indicator.GetFillAmount(), 5.0f / static_cast<float>(weekend.CurrentStageTarget()), 1e-4f)
        << "the menu's indicator stayed at " << before;

    // In a level the same calls reach the level's holder and indicator.
    Menu()->PlayNextLevel();
    // Besides the running level, the panel itself must have settled before its holder and
    // indicator are read.
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    InGamePanel& panel = *UI().GetInGamePanelController()->GetInGamePanel();
    CoinHolderView& levelCoins = *panel.GetInGameCoinHolder();
    ASSERT_TRUE(levelCoins.IsPlusButtonActive());
    UI().ToggleFreePackNotification(true);
    EXPECT_TRUE(levelCoins.IsNotificationVisible());
    // A different count from the 5 used in the menu, so a level indicator still showing the old
    // fill fails the check.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY, 7);
    UI().RefreshWeekendEventIndicatorView(true);
    EXPECT_NEAR(panel.GetWeekendEventIndicatorView()->GetFillAmount(), 7.0f / static_cast<float>(weekend.CurrentStageTarget()),
                1e-4f);
}

// Switches the two middle tiles directly, so the remote rules that normally decide their
// visibility play no part.
TEST_F(MenuTilesE2ETest, ASingleMiddleTileIsCentredAndTwoKeepTheirPlaces) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    View().SetDailyPuzzleMenuViewVisible(true);
    View().SetSagaJourneyMenuViewVisible(true);
    // The daily tile's place while both tiles show, measured here so that the layout can change
    // without the test.
    const float initialX = engine::ui::RectTransform::Of(daily.GetGameObject())->AnchoredPosition().x;
    // With its neighbour hidden the daily tile moves to x = 0, the middle, and it must return to
    // the measured place when the neighbour comes back.
    View().SetSagaJourneyMenuViewVisible(false);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(daily.GetGameObject())->AnchoredPosition().x, 0.0f);
    View().SetSagaJourneyMenuViewVisible(true);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(daily.GetGameObject())->AnchoredPosition().x, initialX);
    // Were the shared place already the middle, the checks above would pass without the tile
    // having moved at all.
    EXPECT_NE(initialX, 0.0f);
}

// Covers two ways into the menu: the full entry, where the tiles are held back and then pop in,
// and the return from a child panel, where they are there at once.
TEST_F(MenuTilesE2ETest, TheMenuTilesPopInAfterTheLogoAndStayPutOnAReturnFromAChildPanel) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::DailyPuzzleData.IsActive = true;
    RemoteValues::DailyPuzzleData.StartLevel = 1;
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    EXPECT_TRUE(View().IsAnimatingMenuButtonsOnShow());
    // Read before any further step, while the entry is still playing. The pending flag in the next
    // check tells a tile that is waiting from one its rule keeps hidden.
    EXPECT_FALSE(daily.GetGameObject().ActiveSelf()) << "the tile waits for its moment";
    EXPECT_TRUE(View().IsDailyPuzzleMenuViewActivationPending());
    ASSERT_TRUE(StepUntil([&] { return daily.GetGameObject().ActiveSelf(); }, 200));
    // The pop-in changes the tile's scale, so the sequence has to finish before the full size of 1
    // is compared.
    ASSERT_TRUE(StepUntil([&] { return Panel().IsShowHideSequenceComplete(); }, 200));
    EXPECT_FLOAT_EQ(daily.GetTransform().LocalScale().x, 1.0f);

    // A child panel's return shows the tile at once, with no logo.
    Panel().SuppressForceShowFlow();
    // Set before ShowMainPanel, so that this show takes it into account. No step follows the call,
    // so the tile must be active by the time it returns.
    View().SetSkipShowAnimation(true);
    UI().ShowMainPanel("");
    EXPECT_TRUE(daily.GetGameObject().ActiveSelf());
    EXPECT_FALSE(View().IsAnimatingMenuButtonsOnShow());
}

TEST_F(MenuTilesE2ETest, TheLeaderboardTileShowsMedalsNumbersAndAnEmptyPlace) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    LeaderboardMenuView& tile = *View().GetLeaderboardMenuView();
    // Medal is the medal's number, or 0 when the look has none.
    struct RankCase {
        int rank;
        LeaderboardMenuView::RankLook look;
        int medal;
        const char* text;  // the place the player reads, on the medal or the number tile
    };
    // Places 1 to 3 have medals and 4 is the first plain number. The empty place comes last, after
    // the others have filled the tile, so leftover text or a leftover medal would be caught.
    const RankCase cases[] = {{1, LeaderboardMenuView::RankLook::Medal, 1, "1"},
                              {2, LeaderboardMenuView::RankLook::Medal, 2, "2"},
                              {3, LeaderboardMenuView::RankLook::Medal, 3, "3"},
                              {4, LeaderboardMenuView::RankLook::Number, 0, "4"},
                              {0, LeaderboardMenuView::RankLook::Empty, 0, ""}};
    for (const RankCase& c : cases) {
        // Hands the rank to the tile directly, so no score, season or connection is needed.
        tile.UpdateRank(c.rank, true);
        EXPECT_EQ(tile.GetRankLook(), c.look) << c.rank;
        EXPECT_EQ(tile.GetMedalRank(), c.medal) << c.rank;
        // The place is written in one of two texts: the number tile's for the Number look, the
        // medal's for the rest, where the Empty look must leave it blank.
        if (c.look == LeaderboardMenuView::RankLook::Number) {
            EXPECT_EQ(tile.GetRankText(), c.text);
        } else {
            EXPECT_EQ(tile.GetMedalText(), c.text) << c.rank;
        }
    }
    tile.ShowOffline();
    EXPECT_EQ(tile.GetRankLook(), LeaderboardMenuView::RankLook::Offline);
    EXPECT_EQ(tile.GetTimerTextValue(), LocalizationSystem::Localize("id_offline"));
}

// The profile tile is the player's picture as the profile popup shows it (no id or count in its
// place), with the first-place badge on the leaderboard frame only; the dash tile shows the
// picture of the day's reward item.
TEST_F(MenuTilesE2ETest, TheProfileAndDashTilesShowThePicturesOfWhatTheyStandFor) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    auto& profile = *_app->GetDependencyInjector().GetDependency<ProfileService>();
    ProfileMenuView& tile = *View().GetProfileMenuView();
    struct ProfileCase {
        int avatar;
        bool leaderboardFrame;
        const char* badge;  // "" when hidden
    };
    // The first case wears an ordinary frame and expects no badge; the second wears the
    // leaderboard frame and expects the number of wins.
    for (const ProfileCase& c : {ProfileCase{3, false, ""}, ProfileCase{5, true, "2"}}) {
        profile.SetSelectedAvatarId(c.avatar);
        if (c.leaderboardFrame) {
            // Called twice, so the badge reads "2" and cannot be mistaken for a fixed "1".
            profile.AddLeaderboardWin();
            profile.AddLeaderboardWin();
            profile.UnlockAndSelectLeaderboardFrame();
        } else {
            profile.SetSelectedFrameId(2);
        }
        // The changes above went to the service; this brings them to the tile.
        Panel().RefreshProfileMenuView();
        const PlayerAvatarView& picture = *tile.GetAvatarView();
        EXPECT_EQ(picture.GetAvatarSprite(), profile.GetAvatarSprite(c.avatar)) << c.avatar;
        EXPECT_EQ(picture.GetFrameSprite(), profile.GetSelectedFrameSprite()) << c.avatar;
        // A hidden badge counts as an empty text, whatever its text component still holds.
        EXPECT_EQ(picture.IsBadgeShown() ? picture.GetBadgeText() : "", std::string(c.badge)) << c.avatar;
        // With the badge hidden, any text found under the tile fails the check; with it shown, the
        // badge's own number is the one text allowed.
        for (const engine::ui::Text* text : tile.GetGameObject().GetComponentsInChildren<engine::ui::Text>(false)) {
            EXPECT_TRUE(picture.IsBadgeShown() && text->GetText() == c.badge)
                << "the tile writes \"" << text->GetText() << "\" over the picture";
        }
    }

    const ResourcesScope& resources = *_app->GetOwnedResourcesScope();
    DailyDashMenuView& dash = *View().GetDailyDashMenuView();
    for (const ItemType type : {ItemType::Hint, ItemType::Firework}) {
        // Sets the reward directly, so both pictures can be checked whatever today's dash gives.
        dash.SetRewardVisuals(type);
        EXPECT_EQ(dash.GetRewardIconSprite(), resources.GetItemSprite(type)) << static_cast<int>(type);
    }
}

// Plain functions that need no booted app, which is why this is a TEST without the fixture.
TEST(MenuTileRulesTest, TheDashRewardIconAndTheShortMonthFollowTheirTables) {
    EXPECT_EQ(DailyDashMenuView::IconFor(ItemType::Hint), DailyDashMenuView::RewardIcon::Hint);
    EXPECT_EQ(DailyDashMenuView::IconFor(ItemType::Firework), DailyDashMenuView::RewardIcon::Firework);
    // Items without a picture of their own fall back to the coin, None included.
    for (ItemType other : {ItemType::Coin, ItemType::Life, ItemType::DailyDashCurrency, ItemType::None}) {
        EXPECT_EQ(DailyDashMenuView::IconFor(other), DailyDashMenuView::RewardIcon::Coin);
    }
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(1), "id_january_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(2), "id_february_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(12), "id_december_short");
    // Months outside 1 to 12 fall back to January; 0 and 13 are the nearest values on either side.
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(0), "id_january_short");
    EXPECT_EQ(DailyPuzzleMenuView::GetShortMonthKey(13), "id_january_short");
    // Counts the true entries: the first and third are set, which gives 2.
    EXPECT_EQ(MainPanelController::GetEarnedGemCount({true, false, true}), 2);
}

// The saga journey runs on the remote service's word: a road that began yesterday, open from
// level 20, whose city ships with the game. The tile shows that city's artwork, and the UI
// manager's saga call opens the road's current step as a saga level.
TEST_F(MenuTilesE2ETest, TheSagaTileShowsItsCitysArtworkAndTheSagaCallOpensTheStepsLevel) {
    // A day is 86400 seconds, so the road's start date, written with the time 00:00:00, is already
    // past.
    const engine::DateTime yesterday = engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400);
    // The file has to be in place before the boot. In the format text, doubled braces stand for
    // single ones, and the date parts are padded with zeros, so 5 January is written as 01-05.
    // Neighbouring raw strings join into one.
    ASSERT_TRUE(engine::io::Files::WriteAllText(
        _dir / "remote_config.json",
        fmt::format(R"({{"saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                    R"("combo_active":false,"feature_start_date":"{0:04}-{1:02}-{2:02} 00:00:00","postcard_ids":[1],)"
                    R"("road_step_count":20,"road_rewards":[]}}}})",
                    yesterday.year, yesterday.month, yesterday.day)));
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // Above the first_level of 20 in the configuration, so the level does not keep the road
    // closed.
    Data().SetCurrentLevel(30);
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    auto* saga = _app->GetDependencyInjector().GetDependency<SagaJourneyService>();
    ASSERT_TRUE(saga->IsUnlocked()) << "the saga journey did not open; the case needs it";
    SagaJourneyMenuView& tile = *View().GetSagaJourneyMenuView();
    // The tile becomes visible some time after the menu is usable, once its city has loaded, so
    // both are waited for.
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && tile.IsVisible(); }, 600)) << "the city never loaded";
    // The 1 in the path matches the single entry of postcard_ids written above.
    EXPECT_EQ(tile.GetArtworkSprite().Name(), "SagaCityPictures/1/City1MenuArtwork");
    ASSERT_NE(tile.GetArtworkSprite().Info(), nullptr) << "the city's picture is drawable";

    UI().PlaySagaJourneyLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the saga call opened no level";
    // A running level alone could be a campaign one; the mode tells that the saga's step was
    // opened.
    EXPECT_EQ(Gameplay()->Mode(), GameMode::SagaJourney);
}

}  // namespace
}  // namespace menutest
