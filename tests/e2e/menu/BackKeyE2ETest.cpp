// The back key through the real input path: it leaves the level-completed screen once its flow
// is over, leaves a level for the menu, offers to quit from the menu, and does nothing below
// level 5, while a tutorial runs, or twice within a second.
#include <string>

#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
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
    // The quit popup queued, or, while this build has no quit screen, the notice that says so.
    int QuitOffers() {
        int count = 0;
        for (const std::string& line : Lines())
            count += line.find("Popup added to queue: QuitGamePopupController") != std::string::npos ||
                     line.find("The QuitGamePopup has no view yet") != std::string::npos;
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

}  // namespace
}  // namespace menutest
