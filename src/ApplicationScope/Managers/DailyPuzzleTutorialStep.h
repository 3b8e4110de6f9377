#pragma once
#include <cstdint>

// Stored step of the daily-puzzle tutorial (menu button, forced word, gem information).
enum class DailyPuzzleTutorialStep : int32_t {
    ButtonIntro = 0,
    FirstWord = 1,
    GemInfo = 2,
    Completed = 3,
};
