/*
 * Occasions for a celebration text; JSON data may give these numbers directly.
 */
#pragma once
#include <cstdint>

enum class CelebrationType : uint8_t {
    Undefined = 0,
    Generic = 1,
    BonusWord = 2,
    FastPlay = 3,
    PerfectWin = 4,
    DailyWordCount = 5,
    DailyLevelCount = 6,
    LevelReached = 7,
};
