/*
 * Clicks a button inside a started application and counts what follows: handler calls, analytics
 * lines, sounds and vibrations. The application works in a temporary directory, and analytics are
 * read back from a file there, while sounds and vibrations come from the engine's static
 * histories. The histories are cleared before each click, but the file and the click counter keep
 * growing, so their expected values are running totals.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Haptics.h"
#include "tests/support/GameplayTestApp.h"

namespace {

// A click with the whole application running: the analytics event, the click sound and the
// selection vibration, and none of them while the lock is held.
class VorelButtonClickTest : public ::testing::Test {
protected:
    // The process id keeps parallel runs apart, and the directory is emptied first in case an
    // earlier process left one of the same name. Sound and vibration are switched on explicitly,
    // so the counts do not rest on default settings.
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_button_click_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
        _app->App().GetDataScope()->UpdatePlayerConfig(PlayerConfigKeyConstants::VIBRATION_ENABLED_KEY, 1);
        _app->App().GetDataScope()->UpdatePlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY, 1);
    }
    void TearDown() override {
        // The application goes first, so that it is no longer using the directory when that is
        // deleted.
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    // Reads the whole file again on each call, one JSON object per line. A file that does not
    // exist yet gives 0.
    int AnalyticsCount(const std::string& name) const {
        std::ifstream in(_dir / "services" / "analytics.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (nlohmann::json::parse(line, nullptr, false).value("name", "") == name) ++count;
        }
        return count;
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
};

TEST_F(VorelButtonClickTest, AClickSendsItsEventPlaysItsSoundAndVibratesUnlessLocked) {
    // The click sound's clip, whatever the clip list names it.
    engine::AudioLibrary::Register(std::make_shared<engine::AudioClip>("UIClickNoSlide", 44100, 1, std::vector<int16_t>(441)));
    auto& object = engine::GameObject::Create("Button");
    auto& button = object.AddComponent<VorelButton>();
    VorelLock& lock = InputLock::GameplayUIInputLock();
    // The lock is shared, so any holds left on it are dropped before the first step.
    lock.Reset();
    button.Initialize(&lock, SoundType::UIClickNoSlide, "settings");
    int clicks = 0;
    button.AddClickListener([&clicks] { ++clicks; });

    struct Step {
        bool locked;
        int clicks, events, sounds, haptics;
    } steps[] = {{true, 0, 0, 0, 0}, {false, 1, 1, 1, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.locked ? "locked" : "free");
        engine::AudioMixer::ClearHistory();
        engine::Haptics::ClearHistory();
        // Held just around the click and released under the same name, so the free step starts
        // unlocked.
        if (step.locked) lock.Increase("VorelButtonClickTest");
        button.Click();
        if (step.locked) lock.Decrease("VorelButtonClickTest");
        _app->Steps(2);
        EXPECT_EQ(clicks, step.clicks);
        EXPECT_EQ(AnalyticsCount("settings_button_clicked"), step.events);
        EXPECT_EQ(static_cast<int>(engine::AudioMixer::History().size()), step.sounds);
        // Must stop the test on a mismatch, because front() below needs an entry.
        ASSERT_EQ(static_cast<int>(engine::Haptics::History().size()), step.haptics);
        if (step.haptics > 0) {
            EXPECT_EQ(engine::Haptics::History().front().pattern, engine::HapticPattern::Selection);
        }
    }

    // No event name, no sound, no vibration: only the handler.
    engine::AudioMixer::ClearHistory();
    engine::Haptics::ClearHistory();
    // Also removes the first listener: the total goes from 1 to 2, where a listener left behind
    // would make it 3.
    button.ResetButton();
    button.Initialize(&lock, SoundType::Undefined, "", false);
    button.AddClickListener([&clicks] { ++clicks; });
    button.Click();
    _app->Steps(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(AnalyticsCount("_button_clicked"), 0);
    EXPECT_TRUE(engine::AudioMixer::History().empty());
    EXPECT_TRUE(engine::Haptics::History().empty());
}

}  // namespace
