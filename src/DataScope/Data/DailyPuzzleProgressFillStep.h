#pragma once
#include <cstdint>

// One animated fill of the daily gem bar, as returned by DataScope::AddDailyPuzzleProgressGems.
struct DailyPuzzleProgressFillStep {
    int32_t FromProgress = 0;
    int32_t ToProgress = 0;
    int32_t TotalProgress = 0;
    int32_t Reward = 0;
    bool CollectsReward = false;

    bool operator==(const DailyPuzzleProgressFillStep&) const = default;
};
