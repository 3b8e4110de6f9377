#pragma once
#include <cstdint>

// The kind of level a gameplay scene plays.
enum class GameMode : int32_t {
    Campaign = 0,
    DailyPuzzle = 1,
    SagaJourney = 2,
};
