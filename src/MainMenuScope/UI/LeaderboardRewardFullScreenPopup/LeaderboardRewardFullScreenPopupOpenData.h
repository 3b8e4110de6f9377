#pragma once
#include <vector>

#include "ApplicationScope/Data/RewardData.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "Core/UISystem/Popup/PopupOpenData.h"

// Empty for the season's own reward; the debug options fill the preview fields.
struct LeaderboardRewardFullScreenPopupOpenData : PopupOpenData {
    bool IsDebugPreview = false;
    int Rank = 0;  // 1 to 3
    ::RewardData RewardData;
    std::vector<LeaderboardEntry> PodiumEntries;
    bool IncludesLeaderboardFrame = false;
};
