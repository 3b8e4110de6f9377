// The back key through the real input path: it leaves the level-completed screen once its flow
// is over, leaves a level for the menu, offers to quit from the menu, and does nothing below
// level 5, while a tutorial runs, or twice within a second.
#include <functional>
#include <string>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/platform/Input.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

// Boots the whole app headless, presses Escape on the backend and judges the result by screen
// state and by the log line written when the quit popup is queued. A test brings the menu up with
// BootToMenu, arranges one situation, lets a SECOND pass, calls PressBack and then steps until the
// expected change shows. The gap matters because a press within a second of the last one is
// ignored, so a test that skips it would measure that rule and not its own subject.
class BackKeyE2ETest : public MenuTestApp {
protected:
    // The level is set after the menu has come up, so the menu on screen was built for the level
    // before it. A test that needs the tiles of the new level opens the menu again with OpenMenu.
    // A failed ASSERT returns from this helper alone, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void BootToMenu(int level) {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        Data().SetCurrentLevel(level);
    }
    // Two frames let the game react to the key but don't wait for a panel or popup to finish
    // closing, so callers step on until the state they expect is there.
    void PressBack() {
        _backend->KeyPress(engine::KeyCode::Escape);
        Steps(2);
    }
    // How often the quit popup was queued.
    int QuitOffers() {
        // The whole log is searched on each call, so the number is a running total since boot;
        // tests compare it with an earlier total or with the exact sum so far. It hangs on the
        // wording of the log line: if that changed, the checks for 0 would still pass and those
        // for 1 would fail.
        int count = 0;
        for (const std::string& line : Lines())
            count += line.find("Popup added to queue: QuitGamePopupController") != std::string::npos;
        return count;
    }
    // The press a second later closes the quit popup it opened.
    void CloseQuitPopup() {
        ASSERT_TRUE(StepUntil([&] { return UI().IsAnyVisiblePopupOpen(); }, 120)) << "the quit popup did not open";
        // Without this gap the closing press would count as a repeat of the opening one and be
        // ignored.
        Steps(SECOND);
        PressBack();
        // Both are needed: the popup can be gone while the menu is not yet taking input, and the
        // caller's next press would then be lost.
        ASSERT_TRUE(StepUntil([&] { return !UI().IsAnyVisiblePopupOpen() && MenuInteractive(); }, 120)) << "it stayed open";
    }
    static constexpr int SECOND = 61;  // frames of the fixed step, and one
};

TEST_F(BackKeyE2ETest, TheKeyLeavesTheLevelCompletedScreenOnceItsFlowIsOverThenOffersToQuit) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(7));
    // Opens the menu by the same source name a won level gives, so no level has to be played.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && View().IsLevelCompletedState(); }, 60));
    PressBack();  // the flow still runs: the screen stays
    EXPECT_TRUE(View().IsLevelCompletedState());
    // Up to 1800 frames, since the whole win animation has to play out before the key may act.
    ASSERT_TRUE(StepUntil([&] { return View().IsLevelWinAnimationComplete(); }, 60 * 30));
    Steps(SECOND);
    PressBack();
    // IsMenuState tells the plain home screen from the level-completed one, which belongs to the
    // same panel.
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && View().IsMenuState(); }, 600)) << "the key did not lead back";
    EXPECT_EQ(QuitOffers(), 0) << "one press both left the screen and offered to quit";

    Steps(SECOND);
    PressBack();
    // Only two frames lie between these presses. The first takes the total from 0 to 1 and the
    // second must leave it there.
    PressBack();  // at once after: ignored
    EXPECT_EQ(QuitOffers(), 1);
    ASSERT_NO_FATAL_FAILURE(CloseQuitPopup());
    EXPECT_EQ(QuitOffers(), 1) << "the press that closed the popup offered again";
    // CloseQuitPopup ended with a press of its own, so the gap starts anew before the offer that
    // takes the total to 2.
    Steps(SECOND);
    PressBack();
    EXPECT_EQ(QuitOffers(), 2);
}

TEST_F(BackKeyE2ETest, TheKeyWaitsForALevelsTutorial) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(7));  // the hint booster's tutorial level
    // The tutorial phases are left as they are here, unlike in the tests at level 40, so the level
    // opens with a card on top.
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsAnyPopupOpen(); }));
    // With the second over, the repeat rule can't be what holds the key back, and only the
    // tutorial is left as the reason.
    Steps(SECOND);
    PressBack();
    // A second is time enough for a wrongly started close or level exit to show in the checks
    // below.
    Steps(SECOND);
    EXPECT_TRUE(UI().IsAnyPopupOpen()) << "the key closed the tutorial's card";
    EXPECT_TRUE(LevelRunning());
}

TEST_F(BackKeyE2ETest, TheKeyLeavesALevelForThePlainMenu) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(40));
    // A player who has seen every level tutorial: the level opens with nothing over it.
    namespace Keys = PlayerConfigKeyConstants;
    // Written before PlayNextLevel, so the level already finds the tutorials completed when it
    // starts.
    for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                          Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                          Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY})
        Data().UpdatePlayerConfig(key, static_cast<int>(TutorialPhaseEnum::Completed));
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    Steps(SECOND);
    // A popup would take the key in place of the level, and the press would then prove nothing
    // about leaving it.
    ASSERT_FALSE(UI().IsAnyPopupOpen());
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "the level was not left";
    // The source name shows that the menu was reached by walking out, not by a win, and the level
    // number below must stay 40 for the same reason.
    EXPECT_EQ(Menu()->Source(), "ingame_back_to_menu");
    EXPECT_EQ(Data().GetCurrentLevel(), 40);
}

// Checks both sides of the limit in one run: at level 4 the press adds no offer, at level 5 the
// same press adds one.
TEST_F(BackKeyE2ETest, BelowLevelFiveTheKeyDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(4));
    Steps(SECOND);
    PressBack();
    // Some extra frames, so that an offer queued late would still be counted.
    Steps(10);
    EXPECT_EQ(QuitOffers(), 0);
    // Changed under the running menu without reopening it, so the level that counts is the one at
    // the time of the press.
    Data().SetCurrentLevel(5);
    Steps(SECOND);
    PressBack();
    EXPECT_EQ(QuitOffers(), 1);
}

// A side panel over the menu goes on the key as its own close button takes it; the key offers no
// quit from under it, and the settings under the language list stay.
TEST_F(BackKeyE2ETest, ASidePanelOnTopGoesAsItsCloseButtonTakesItWithoutAQuitOffer) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(40));
    // The leaderboard's intro and the tiles' tutorials are behind the player: they would hold the key.
    namespace Keys = PlayerConfigKeyConstants;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));  // its tiles for level 40
    // The offers and event intros the menu opens on entry, each closed by the key.
    for (int i = 0; i < 10 && !(MenuInteractive() && !UI().IsAnyPopupOpen()); ++i) {
        // Up to ten rounds of one second with at most one press each. The key is pressed only when
        // a popup is visible: on a bare menu the same press would open the quit popup and add the
        // very thing the loop clears away.
        Steps(SECOND);
        if (UI().IsAnyVisiblePopupOpen()) PressBack();
    }
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && !UI().IsAnyPopupOpen(); }, 300)) << "the entry popups stayed";
    auto& settings = *UI().GetScreen<SettingsPanelController>();
    // One panel to close: how it is opened, which controller must close, and whether the settings
    // should still be showing afterwards.
    struct Case {
        const char* name;
        std::function<void()> open;
        BasePanelController* panel;
        bool settingsOpenAfter;
    };
    // The actions capture by reference and run inside this test, so they may use its locals. An
    // ASSERT inside one leaves only that lambda, so the loop wraps the call to stop the test as
    // well.
    const Case cases[] = {
        {"the wheel",
         [&] {
             engine::GameObject& tile = View().GetFortuneWheelMenuView()->GetGameObject();
             // The tile may appear some time after the menu does, and a tap on a hidden tile would
             // open nothing.
             ASSERT_TRUE(StepUntil([&] { return tile.ActiveInHierarchy(); }, 300)) << "no wheel tile";
             Steps(SECOND);
             ASSERT_NO_FATAL_FAILURE(Tap(tile));
         },
         UI().GetScreen<FortuneWheelPanelController>(), false},
        {"the leaderboard", [&] { UI().ShowLeaderboardPanel(); }, UI().GetScreen<LeaderboardPanelController>(), false},
        {"the language list over the settings",
         [&] {
             ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
             ASSERT_TRUE(StepUntil([&] { return settings.IsShown(); }, 60));
             Steps(SECOND);
             // The list is opened on top of the settings, so one press must take away the list
             // alone.
             settings.ShowLanguagePanel();
         },
         UI().GetScreen<LanguagePanelController>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.panel, nullptr);
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 300));
        ASSERT_NO_FATAL_FAILURE(c.open());
        // A panel reports open while its show animation still runs; waiting for the sequence too
        // makes the press meet a settled panel.
        ASSERT_TRUE(StepUntil([&] { return c.panel->IsOpen() && c.panel->IsShowHideSequenceComplete(); }, 300));
        Steps(SECOND);
        // Taken just before the press, because the running total may already hold offers from
        // earlier steps.
        const int offers = QuitOffers();
        PressBack();
        EXPECT_TRUE(StepUntil([&] { return !c.panel->IsOpen(); }, 300)) << "the key left the panel open";
        EXPECT_EQ(QuitOffers(), offers) << "the key offered to quit from under the panel";
        EXPECT_EQ(settings.IsShown(), c.settingsOpenAfter);
        // True only for the language list when all goes well. The second press clears the
        // settings, so the next round, or the final check, meets a bare menu.
        if (settings.IsShown()) {
            Steps(SECOND);
            PressBack();
            ASSERT_TRUE(StepUntil([&] { return !settings.IsShown(); }, 120)) << "the next press did not close the settings";
        }
    }
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 300)) << "the menu did not come back";
}

// One press from each screen and state of the menu: what it closes, and what it leaves alone.
TEST_F(BackKeyE2ETest, EachPressClosesTheTopmostThingOrOffersToQuitAndALockOrASettledScreenStopsIt) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(7));
    auto& settings = *UI().GetScreen<SettingsPanelController>();
    auto& toasts = *_app->GetDependencyInjector().GetDependency<ToastTextService>();
    // Goes through a real tap on the button, so the settings open as they would for a player.
    const auto openSettings = [&] {
        ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return settings.IsShown(); }, 30));
    };
    const auto showRewardPopup = [&] {
        UI().ShowRewardPopup(10, "test", false);
        ASSERT_TRUE(StepUntil([&] { return UI().IsAnyVisiblePopupOpen(); }, 120));
    };
    // One row of the table: the state to build, what one press should change, and how to get back
    // to a bare menu for the next row.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int quitOffers;  // more than before the press
        bool settingsOpenAfter;
        bool popupOpenAfter;
        std::function<void()> cleanUp;
    };
    const Case cases[] = {
        {"the home screen with nothing open", [] {}, 1, false, true, [&] { CloseQuitPopup(); }},
        {"the settings", openSettings, 0, false, false, [] {}},
        {"a popup over the settings",
         [&] {
             // The order matters: the popup must come second to lie on top, so that the press
             // closes it and leaves the settings.
             openSettings();
             showRewardPopup();
         },
         0, true, false,
         [&] {
             Steps(SECOND);
             PressBack();  // the next press, a second later, closes the settings
             ASSERT_TRUE(StepUntil([&] { return !settings.IsShown() && MenuInteractive(); }, 120));
         }},
        {"the home screen with the interface input held", [] { InputLock::GameplayUIInputLock().Increase("BackKeyE2ETest"); }, 0,
         false, false, [] { InputLock::GameplayUIInputLock().Decrease("BackKeyE2ETest"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 300));
        c.arrange();
        Steps(SECOND);
        toasts.Reset();
        // The rows are judged by the difference: if two offers were logged before and the row
        // expects one, the total must now be three.
        const int offers = QuitOffers();
        PressBack();
        // Ten more frames give the popup or panel time to reach the state checked below.
        Steps(10);
        EXPECT_EQ(QuitOffers() - offers, c.quitOffers);
        EXPECT_EQ(settings.IsShown(), c.settingsOpenAfter);
        EXPECT_EQ(UI().IsAnyVisiblePopupOpen(), c.popupOpenAfter);
        c.cleanUp();
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 300)) << "the menu did not come back";
    }
}

// Presses the key twice in the same level, once with the lock held and once after it is freed, so
// the lock is the one thing that differs.
TEST_F(BackKeyE2ETest, DuringALevelTheInterfaceInputLockStopsTheKey) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(40));
    namespace Keys = PlayerConfigKeyConstants;
    for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                          Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                          Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY})
        Data().UpdatePlayerConfig(key, static_cast<int>(TutorialPhaseEnum::Completed));
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    Steps(SECOND);
    InputLock::GameplayUIInputLock().Increase("BackKeyE2ETest");
    PressBack();
    Steps(30);
    EXPECT_TRUE(LevelRunning()) << "the key left the level while the interface was locked";
    InputLock::GameplayUIInputLock().Decrease("BackKeyE2ETest");
    // Keeps the second press clear of the repeat rule, whether or not the locked press counted as
    // one.
    Steps(SECOND);
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "the level was not left once the lock was free";
}

// The shop opened from the menu's coins, and the wheel the menu offers on a new day: the key
// closes each as soon as it shows, and the next press offers to quit.
TEST_F(BackKeyE2ETest, TheKeyClosesTheShopAndTheNewDaysWheelOnTheMenu) {
    // Set before the boot and the menu's entry, which decide by these values whether the wheel is
    // offered; level 40 is well past the start level 5.
    RemoteValues::FortuneWheelData.IsActive = true;
    RemoteValues::FortuneWheelData.ForceShow = true;
    RemoteValues::FortuneWheelData.StartLevel = 5;
    ASSERT_NO_FATAL_FAILURE(BootToMenu(40));
    namespace Keys = PlayerConfigKeyConstants;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::Completed));
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    _app->GetDependencyInjector().GetDependency<LeaderboardManager>()->MarkIntroCompleted();
    // One less than today's key is enough to differ from it, so the stored wheel belongs to
    // another day and the menu offers a new one.
    Data().SaveFortuneWheelState(Panel().GetFortuneWheelDateKey() - 1, "");
    auto& wheel = *UI().GetScreen<FortuneWheelPanelController>();
    // Opening the menu anew runs its entry offers with the level, tutorials and wheel date set
    // above.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return wheel.IsOpen() && wheel.IsShowHideSequenceComplete(); }, 600)) << "no wheel";
    Steps(SECOND);
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return !wheel.IsOpen(); }, 300)) << "the key left the new day's wheel open";
    // The offers queued behind the wheel, each closed by the key.
    for (int i = 0; i < 10 && !(MenuInteractive() && !UI().IsAnyPopupOpen()); ++i) {
        // As with the side panels, a round without a visible popup only waits, so that the loop
        // raises no quit popup itself.
        Steps(SECOND);
        if (UI().IsAnyVisiblePopupOpen()) PressBack();
    }
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && !UI().IsAnyPopupOpen(); }, 300)) << "the entry popups stayed";
    Steps(SECOND);
    // The total is taken anew so that only the press on the now bare menu is measured.
    const int offers = QuitOffers();
    PressBack();
    EXPECT_EQ(QuitOffers(), offers + 1) << "the first press after the wheel was dropped";
    ASSERT_NO_FATAL_FAILURE(CloseQuitPopup());

    auto& shop = PopupOf(ShopPopupController::VIEW_NAME);
    Steps(SECOND);
    // A real tap on the plus beside the coins, so the shop opens by the player's own way and not
    // through the controller.
    ASSERT_NO_FATAL_FAILURE(Tap(View().GetCoinHolderView()->GetPlusButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return shop.IsOpen(); }, 120)) << "the coins' plus did not open the shop";
    Steps(SECOND);
    PressBack();
    EXPECT_TRUE(StepUntil([&] { return !shop.IsOpen(); }, 300)) << "the key left the shop open";
}

}  // namespace
}  // namespace menutest
