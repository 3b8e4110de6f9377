#pragma once
#include <string>
#include <vector>

#include "ApplicationScope/Leaderboard/LeaderboardBotScoreEntry.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// One simulated player of a season. Its live score never falls during the season.
struct LeaderboardBotData {
    std::string Name;
    int32_t Score = 0;
    int32_t AvatarId = 0;
    int32_t FrameId = 0;
    int32_t LeaderboardWinCount = 0;
    int32_t PlannedScore = 0;
    bool IsShadowRoster = false;
    int32_t LastIncreaseMinute = -1;  // none applied yet
    std::optional<std::vector<LeaderboardBotScoreEntry>> Timeline = std::vector<LeaderboardBotScoreEntry>{};

    bool operator==(const LeaderboardBotData&) const = default;
};

void to_json(RecordJson& json, const LeaderboardBotData& record);
void from_json(const RecordJson& json, LeaderboardBotData& record);
