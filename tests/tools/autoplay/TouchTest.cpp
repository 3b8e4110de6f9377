// The journey's finger on the real menu: what it counts as touchable is what a player can hit
// (drawn, on screen, topmost), and a touch the screen does not answer is a fault.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "LetterbreakPaths.h"
#include "MainMenuScope/MainMenuScope.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/tools/autoplay/AutoplayTestSupport.h"
#include "tools/autoplay/Journey.h"
#include "tools/autoplay/Session.h"
#include "tools/autoplay/Touch.h"

namespace autoplay {
namespace {

namespace Keys = PlayerConfigKeyConstants;

constexpr engine::DateTime WEDNESDAY{2026, 12, 23, 12, 0, 0, 0};

using autoplaytest::Joined;

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_touch_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _session = std::make_unique<Session>(std::filesystem::path(LETTERBREAK_BUILD_DIR) / "data", std::filesystem::path());
        _touch = std::make_unique<Touch>(*_session);
        std::vector<std::string> faults;
        _session->Clock().SetLocal(WEDNESDAY);
        const bool booted = _session->Boot(
            _dir,
            [] {
                // Past the first levels and their tutorials, before the wheel and the leaderboard.
                autoplaytest::SeedPastTheFirstTutorials(4);
            },
            faults);
        ASSERT_TRUE(booted) << Joined(faults);
        ASSERT_TRUE(_session->StepUntil([&] { return AtHome(*_session); }, 6000)) << "the menu never settled";
    }
    void TearDown() override {
        _touch.reset();
        _session.reset();
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }

    engine::GameObject& PlayButton() { return *_session->Menu()->GetPlayOnButtonObject(); }

    std::filesystem::path _dir;
    std::unique_ptr<Session> _session;
    std::unique_ptr<Touch> _touch;
};

TEST_F(TouchTest, ThePlayButtonIsTouchableAtHomeAndOpensALevel) {
    const std::optional<Target> play = _touch->TargetOf(PlayButton());
    ASSERT_TRUE(play.has_value()) << "buttons:\n"
                                  << [&] {
                                         std::string list;
                                         for (const Target& target : _touch->Buttons()) list += target.path + "\n";
                                         return list;
                                     }();
    EXPECT_NE(play->path.find("StartLevelMenuView"), std::string::npos) << play->path;
    EXPECT_NE(play->label.find("Level 4"), std::string::npos) << play->label;
    EXPECT_TRUE(_touch->Find("StartLevelMenuView").has_value());
    ASSERT_TRUE(_touch->Tap(*play)) << Joined(_touch->Faults());
    EXPECT_TRUE(_session->StepUntil([&] { return _session->LevelRunning(); }, 6000));
    EXPECT_TRUE(_touch->Faults().empty()) << Joined(_touch->Faults());
}

TEST_F(TouchTest, AButtonUnderAPopupIsNotTouchable) {
    // The quit offer covers the home screen: its buttons take the touches, the menu's do not.
    _session->UI()->QueueQuitGamePopup("test");
    ASSERT_TRUE(_session->StepUntil([&] { return _session->UI()->IsAnyVisiblePopupOpen(); }, 600));
    _touch->WaitStill();
    EXPECT_FALSE(_touch->TargetOf(PlayButton()).has_value());
    const std::vector<Target> buttons = _touch->Buttons();
    ASSERT_FALSE(buttons.empty());
    EXPECT_NE(buttons.front().path.find("QuitGamePopup"), std::string::npos) << buttons.front().path;
}

TEST_F(TouchTest, ATouchThatChangesNothingIsAFault) {
    // A spot with nothing to press on it, tapped as if it were a button.
    Target nothing;
    nothing.point = {2.0f, 2.0f};
    nothing.path = "Nowhere/Button";
    EXPECT_FALSE(_touch->Tap(nothing, 60));
    ASSERT_EQ(_touch->Faults().size(), 1u);
    EXPECT_EQ(_touch->Faults().front(), "button answers nothing: Nowhere/Button");
}

}  // namespace
}  // namespace autoplay
