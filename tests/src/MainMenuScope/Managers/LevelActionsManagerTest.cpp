// The menu's advertising preparations by the player's level: the list's own first levels walked
// in order, each action followed by three frame ends and its log line, a missing one still waited for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainMenuScope/Managers/LevelActionsManager.h"
#include "tests/support/LevelCompletedTestSupport.h"

namespace levelcompletedtest {
namespace {

// The fixture swaps the manager's actions for recorders and catches the log lines they cause, so a
// test can compare which levels ran, in which frame and how often a line was written.
class LevelActionsManagerTest : public LevelCompletedFixture {
protected:
    void SetUp() override {
        LevelCompletedFixture::SetUp();
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            // The sink may be called from a logging thread, so the list of lines is guarded by a
            // mutex.
            std::lock_guard lock(_logMutex);
            if (line.find("Running action for level: ") != std::string_view::npos) _logged.emplace_back(line);
        });
        _scope->CreateManager(_manager, engine::GameObject::Create("Managers"));
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before anything else is torn down.
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        LevelCompletedFixture::TearDown();
    }

    // The real list's levels, each action replaced by a note of its level and frame.
    void RecordActions() {
        std::vector<LevelActionsManager::LevelAction> recorded;
        for (const auto& entry : _manager->LevelActions()) {
            // The level is copied into the lambda, because the entry it comes from is gone once
            // the list is replaced.
            const int level = entry.first;
            recorded.emplace_back(level, [this, level] { _ran.push_back({level, _frame}); });
        }
        // The new list is handed over after the loop, which still walks the manager's own list.
        _manager->SetLevelActionsForTests(std::move(recorded));
    }
    void RunFrames(int count) {
        // The counter goes up after the frame has run, so an action run in the first frame is
        // noted with frame 0.
        for (int i = 0; i < count; ++i, ++_frame) Frames(1);
    }
    size_t LoggedCount() {
        // The flush must come before the lock: the sink takes the same mutex, and waiting for it
        // while holding the lock could block forever.
        TavrixLog::Flush();
        std::lock_guard lock(_logMutex);
        return _logged.size();
    }

    struct Ran {
        int level;
        int frame;
    };
    LevelActionsManager* _manager = nullptr;
    std::vector<Ran> _ran;
    int _frame = 0;
    std::mutex _logMutex;
    std::vector<std::string> _logged;
};

TEST_F(LevelActionsManagerTest, EachLevelRunsTheActionsFromTheBannerUpToItsOwnFramesApart) {
    struct Case {
        int playerLevel;
        std::vector<int> expected;
    };
    // An action runs when its level is not above the player's, so level 4 gives 3 and 4, and level
    // 60 the same three as level 5.
    const Case cases[] = {{1, {}}, {2, {}}, {3, {3}}, {4, {3, 4}}, {5, {3, 4, 5}}, {60, {3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.playerLevel));
        _ran.clear();
        // Log lines pile up over the cases while the recorded actions are cleared, so the check
        // below compares a difference.
        const size_t loggedBefore = LoggedCount();
        Data().SetCurrentLevel(c.playerLevel);
        RecordActions();
        _manager->Initialize();
        // Three actions with three frame ends each need about nine frames, so twenty leave room to
        // spare.
        RunFrames(20);
        std::vector<int> levels;
        for (const Ran& ran : _ran) levels.push_back(ran.level);
        EXPECT_EQ(levels, c.expected);
        for (size_t i = 1; i < _ran.size(); ++i) EXPECT_GE(_ran[i].frame - _ran[i - 1].frame, 2) << "no frames between";
        EXPECT_EQ(LoggedCount() - loggedBefore, c.expected.size());
    }
}

TEST_F(LevelActionsManagerTest, AMissingActionIsSkippedButItsFramesAndLogLineStillFollow) {
    // The entry for level 3 has no function, so calling it unchecked would throw.
    _manager->SetLevelActionsForTests({{3, nullptr}, {4, [this] { _ran.push_back({4, _frame}); }}});
    auto task = _scope->GetNewTask([this] { return _manager->RunActionsForLevel(4); });
    task->Start();
    RunFrames(10);
    ASSERT_EQ(_ran.size(), 1u);
    EXPECT_GE(_ran[0].frame, 2) << "the missing action's frames were not waited for";
    // Two lines for one executed action: the empty entry is logged as well.
    EXPECT_EQ(LoggedCount(), 2u);
}

}  // namespace
}  // namespace levelcompletedtest
