#pragma once
#include <cstdint>

// The instruction steps of the tutorial popup; the numbers are stored nowhere but kept stable.
enum class TutorialPopupStep : int32_t {
    ForcedSwipeWord = 0,
    UsageCountInfo = 1,
    ExtraWordInfo = 2,
    HintBoosterInfo = 3,
    FireworkBoosterInfo = 4,
    DailyPuzzleButtonInfo = 5,
    DailyPuzzleGemInfo = 6,
    BackwardWord = 7,
    CurtainCollectWord = 8,
    CurtainCountInfo = 9,
    LeaderboardIconInfo = 10,
    LeaderboardInfoButton = 11,
    SagaJourneyButtonInfo = 12,
    SagaJourneyInfoButton = 13,
};
