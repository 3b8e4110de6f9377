/*
 * Daily puzzle totals and streaks as one comparable value, stored field by field.
 */
#pragma once
#include <cstdint>

struct DailyPuzzleStatistics {
    int32_t CompleteCount = 0;
    int32_t DiamondCount = 0;
    int32_t CurrentStreak = 0;
    int32_t MaxStreak = 0;
    int32_t LastCompleteDateKey = 0;

    bool operator==(const DailyPuzzleStatistics&) const = default;
};
