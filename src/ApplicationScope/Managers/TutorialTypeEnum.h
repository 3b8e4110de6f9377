#pragma once
#include <cstdint>

// Every first-time tutorial; names also build lock keys ("TutorialManager" + name).
enum class TutorialTypeEnum : int32_t {
    GameplayTutorial = 0,
    ExtraWordTutorial = 1,
    HintBoosterTutorial = 2,
    FireworkBoosterTutorial = 3,
    DailyPuzzleTutorial = 4,
    BackwardWordTutorial = 5,
    SingleLetterTapTutorial = 6,
    CurtainObstacleTutorial = 7,
    LeaderboardTutorial = 8,
    SagaJourneyTutorial = 9,
};
