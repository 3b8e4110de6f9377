/*
 * Gem outcome of one word; explicit numbers keep values stable if entries are reordered.
 */
#pragma once
#include <cstdint>

enum class DailyPuzzleGemResult : int32_t {
    Pending = 0,
    Earned = 1,
    Missed = 2,
};
