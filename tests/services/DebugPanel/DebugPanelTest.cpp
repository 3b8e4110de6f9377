#include <algorithm>

#include <gtest/gtest.h>

#include "ApplicationScope/DebugOptions/SROptions.h"
#include "Core/TimeSystem/TimeManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "services/DebugPanel/DebugPanel.h"
#include "support/ScopedOverride.h"

using services::DebugPanel;

namespace {

class DebugPanelTest : public ::testing::Test {
protected:
    void SetUp() override { DebugPanel::Initialize(SROptions::Build()); }
    void TearDown() override { DebugPanel::Shutdown(); }

    // The switches the commands change, back as they were after each test.
    ScopedOverride<int> _debugDays{TimeManager::AddDebugDaysToCurrentDate, 0};
    ScopedOverride<bool> _saveLevel{GameManager::SaveLevelActive, true};
    ScopedOverride<bool> _firstLetter{GridManager::ShowFirstLetter, false};
};

TEST_F(DebugPanelTest, CommandsReachTheSwitchesTheOptionsName) {
    ASSERT_TRUE(DebugPanel::IsInitialized());
    struct Case {
        const char* command;
        bool accepted;
        // clang-format off
    } cases[] = {
        {"AddDebugDaysToCurrentDate=3", true}, {"SaveLevelActive=false", true}, {"ShowFirstLetter = 1", true},
        {"AddDebugDaysToCurrentDate=x", false}, {"AddDebugDaysToCurrentDate=3x", false},
        {"NoSuchOption=1", false}, {"SendLogs=1", false}, {"SaveLevelActive", false},
        {"WinLevel", true},  // no level in play: nothing happens
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(DebugPanel::Apply(c.command), c.accepted) << c.command;
    EXPECT_EQ(TimeManager::AddDebugDaysToCurrentDate, 3);
    EXPECT_FALSE(GameManager::SaveLevelActive);
    EXPECT_TRUE(GridManager::ShowFirstLetter);
    EXPECT_EQ(DebugPanel::Value("SaveLevelActive"), 0);
    EXPECT_EQ(DebugPanel::Value("WinLevel"), std::nullopt);
    const auto names = DebugPanel::OptionNames();
    for (const char* name : {"SendLogs", "CollectAllExtraWords", "CurrentLevel", "Coins", "FileLoggingActive"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

}  // namespace
