#pragma once
#include <cstdint>

// Today's totals of the player statistics.
struct DailyStatistics {
    int32_t TargetWordsCollected = 0;
    int32_t LevelsPlayed = 0;

    bool operator==(const DailyStatistics&) const = default;
};
