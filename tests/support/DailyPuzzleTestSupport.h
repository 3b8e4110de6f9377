#pragma once
// The daily puzzle over the real data and resources scopes: throw-away assets with a daily level
// list, an empty preference store, and a pinned local date.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "engine/loop/Clock.h"
#include "tests/support/LevelSupplyTestSupport.h"

namespace dailytest {

class DailyPuzzleFixture : public levelsupplytest::LevelSupplyFixture {
protected:
    void SetUp() override {
        LevelSupplyFixture::SetUp();
        SetToday(20260802);
    }
    void TearDown() override {
        _daily = nullptr;
        LevelSupplyFixture::TearDown();
    }

    // The scopes with their start-up run, then a started manager (a new one on every call, as
    // after a relaunch).
    DailyPuzzleManager& Start(const std::string& dailyList = "1001,1002,1003,1004,1005") {
        if (_root == nullptr) {
            WriteList("daily_puzzle_level_list", dailyList);
            Build();
        }
        _root->CreateManager(_daily, _root->Container());
        _daily->Initialize();
        return *_daily;
    }

    // Ten in the morning of the given local day.
    void SetToday(int dateKey) {
        engine::DateTime date = DailyPuzzleManager::DateKeyToDateTime(dateKey);
        date.hour = 10;
        _clock.SetLocal(date);
    }

    static LevelProgressSaveData Progress(int level) {
        LevelProgressSaveData progress;
        progress.Level = level;
        progress.CollectedTargetWords = std::vector<std::string>{"CAT"};
        return progress;
    }

    engine::ManualClock _clock;
    engine::ScopedClock _scopedClock{_clock};
    DailyPuzzleManager* _daily = nullptr;
};

}  // namespace dailytest
