#pragma once
#include <vector>

#include "Core/UISystem/Panel/PanelOpenData.h"
#include "DataScope/Data/DailyPuzzleProgressFillStep.h"

// The daily result screen's input: after a won daily level, or opened from the menu's daily tile.
class DailyPuzzleCompletedPanelOpenData : public PanelOpenData {
public:
    int GamesPlayed = 0;
    int DiamondCount = 0;
    int EarnedGemCount = 0;
    int MaxGemCount = 0;
    std::vector<bool> GemEarnedFlagsInOrder;  // in collect order
    bool IsPerfectWin = false;
    int CurrentStreak = 0;
    int MaxStreak = 0;
    int PreviousProgress = 0;  // the gem bar before this level's gems
    std::vector<DailyPuzzleProgressFillStep> ProgressFillSteps;
    bool IsOpenedAfterLevelWin = false;
};
