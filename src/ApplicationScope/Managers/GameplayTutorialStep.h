#pragma once
#include <cstdint>

// Stored step of the first-play tutorial. ThirdWord is played before Completed but numbered
// after it: stored values must keep their meaning.
enum class GameplayTutorialStep : int32_t {
    FirstWord = 0,
    SecondWord = 1,
    UsageCount = 2,
    Completed = 3,
    ThirdWord = 4,
};
