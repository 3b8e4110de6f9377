#pragma once
#include <cstdint>

// Where the tutorial arrow points from; each has its own settings in TutorialArrowData.
enum class TutorialArrowPlacement : int32_t {
    UsageCount = 0,
    Hint = 1,
    Firework = 2,
    ExtraWord = 3,
    DailyPuzzle = 4,
    DailyPuzzleGem = 5,
    LeaderboardIcon = 6,
    LeaderboardInfoButton = 7,
    SagaJourney = 8,
    SagaJourneyInfoButton = 9,
};
