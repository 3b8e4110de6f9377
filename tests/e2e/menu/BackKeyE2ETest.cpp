// The back key through the real input path: it leaves the level-completed screen once its flow
// is over, leaves a level for the menu, offers to quit from the menu, and does nothing below
// level 5, while a tutorial runs, or twice within a second.
#include <functional>
#include <string>

#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/platform/Input.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

class BackKeyE2ETest : public MenuTestApp {
protected:
    void BootToMenu(int level) {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        Data().SetCurrentLevel(level);
    }
    void PressBack() {
        _backend->KeyPress(engine::KeyCode::Escape);
        Steps(2);
    }
    // The quit popup once it is queued; while it has no view, the key says so instead.
    int QuitOffers() {
        int count = 0;
        for (const std::string& line : Lines()) {
            count += line.find("Popup added to queue: QuitGamePopupController") != std::string::npos ||
                     line.find("The QuitGamePopup has no view yet") != std::string::npos;
        }
        return count;
    }
    static constexpr int SECOND = 61;  // frames of the fixed step, and one
};

TEST_F(BackKeyE2ETest, TheKeyLeavesTheLevelCompletedScreenOnceItsFlowIsOverThenOffersToQuit) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(7));
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && View().IsLevelCompletedState(); }, 60));
    PressBack();  // the flow still runs: the screen stays
    EXPECT_TRUE(View().IsLevelCompletedState());
    ASSERT_TRUE(StepUntil([&] { return View().IsLevelWinAnimationComplete(); }, 60 * 30));
    Steps(SECOND);
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && View().IsMenuState(); }, 600)) << "the key did not lead back";
    EXPECT_EQ(QuitOffers(), 0) << "one press both left the screen and offered to quit";

    Steps(SECOND);
    PressBack();
    PressBack();  // at once after: ignored
    EXPECT_EQ(QuitOffers(), 1);
    Steps(SECOND);
    PressBack();
    EXPECT_EQ(QuitOffers(), 2);
}

TEST_F(BackKeyE2ETest, TheKeyWaitsForALevelsTutorial) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(7));  // the hint booster's tutorial level
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsAnyPopupOpen(); }));
    Steps(SECOND);
    PressBack();
    Steps(SECOND);
    EXPECT_TRUE(UI().IsAnyPopupOpen()) << "the key closed the tutorial's card";
    EXPECT_TRUE(LevelRunning());
}

TEST_F(BackKeyE2ETest, TheKeyLeavesALevelForThePlainMenu) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(40));
    // A player who has seen every level tutorial: the level opens with nothing over it.
    namespace Keys = PlayerConfigKeyConstants;
    for (const int key : {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY,
                          Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY,
                          Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY, Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY})
        Data().UpdatePlayerConfig(key, static_cast<int>(TutorialPhaseEnum::Completed));
    Menu()->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() && UI().IsInGamePanelStable(); }));
    Steps(SECOND);
    ASSERT_FALSE(UI().IsAnyPopupOpen());
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "the level was not left";
    EXPECT_EQ(Menu()->Source(), "ingame_back_to_menu");
    EXPECT_EQ(Data().GetCurrentLevel(), 40);
}

TEST_F(BackKeyE2ETest, BelowLevelFiveTheKeyDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(4));
    Steps(SECOND);
    PressBack();
    Steps(10);
    EXPECT_EQ(QuitOffers(), 0);
    Data().SetCurrentLevel(5);
    Steps(SECOND);
    PressBack();
    EXPECT_EQ(QuitOffers(), 1);
}

// One press from each screen and state of the menu: what it closes, and what it leaves alone.
TEST_F(BackKeyE2ETest, EachPressClosesTheTopmostThingOrOffersToQuitAndALockOrASettledScreenStopsIt) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu(7));
    auto& settings = *UI().GetScreen<SettingsPanelController>();
    auto& toasts = *_app->GetDependencyInjector().GetDependency<ToastTextService>();
    const auto openSettings = [&] {
        ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return settings.IsShown(); }, 30));
    };
    const auto showRewardPopup = [&] {
        UI().ShowRewardPopup(10, "test", false);
        ASSERT_TRUE(StepUntil([&] { return UI().IsAnyVisiblePopupOpen(); }, 120));
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int quitOffers;  // more than before the press
        bool settingsOpenAfter;
        bool popupOpenAfter;
        std::function<void()> cleanUp;
    };
    const Case cases[] = {
        {"the home screen with nothing open", [] {}, 1, false, false, [] {}},
        {"the settings", openSettings, 0, false, false, [] {}},
        {"a popup over the settings",
         [&] {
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
        const int offers = QuitOffers();
        PressBack();
        Steps(10);
        EXPECT_EQ(QuitOffers() - offers, c.quitOffers);
        if (c.quitOffers > 0) {
            EXPECT_EQ(toasts.LastText(), LocalizationSystem::Localize("id_coming_soon")) << "a silent key";
        }
        EXPECT_EQ(settings.IsShown(), c.settingsOpenAfter);
        EXPECT_EQ(UI().IsAnyVisiblePopupOpen(), c.popupOpenAfter);
        c.cleanUp();
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 300)) << "the menu did not come back";
    }
}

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
    Steps(SECOND);
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "the level was not left once the lock was free";
}

}  // namespace
}  // namespace menutest
