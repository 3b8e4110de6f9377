#pragma once
#include "GameplayScope/Animations/TutorialArrowPlacement.h"
#include "GameplayScope/Animations/TutorialArrowSettings.h"

// The arrow's settings per placement, as a fresh asset starts.
struct TutorialArrowData {
    TutorialArrowData();

    // The settings of that placement; UsageCount for any other value.
    const TutorialArrowSettings& GetSettings(TutorialArrowPlacement placement) const;

    TutorialArrowSettings UsageCount;
    TutorialArrowSettings Hint;
    TutorialArrowSettings Firework;
    TutorialArrowSettings ExtraWord;
    TutorialArrowSettings DailyPuzzle;
    TutorialArrowSettings DailyPuzzleGem;
    TutorialArrowSettings LeaderboardIcon;
    TutorialArrowSettings SagaJourney;
    TutorialArrowSettings LeaderboardInfoButton;
    TutorialArrowSettings SagaJourneyInfoButton;
};
