#pragma once
#include <vector>

#include "ApplicationScope/Data/RewardData.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "Core/UISystem/Popup/PopupOpenData.h"

// Without the preview flag the popup shows the finished season's pending reward. The debug
// options' preview brings its own place, reward and podium and changes nothing of the season.
struct LeaderboardRewardFullScreenPopupOpenData : PopupOpenData {
    bool IsDebugPreview = false;
    int Rank = 0;
    ::RewardData RewardData;
    std::vector<LeaderboardEntry> PodiumEntries;
    bool IncludesLeaderboardFrame = false;
};
