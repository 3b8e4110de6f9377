#pragma once
#include <vector>

#include "ApplicationScope/Leaderboard/LeaderboardBotData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The saved season under c_2872. Season times are seconds of the time manager's clock.
struct LeaderboardBotSaveData {
    int64_t SeasonKey = 0;
    int64_t SeasonStartUnix = 0;
    int32_t BaseTarget = 0;
    bool ShadowRosterLocked = false;
    std::optional<std::vector<LeaderboardBotData>> Bots;

    bool operator==(const LeaderboardBotSaveData&) const = default;
};

void to_json(RecordJson& json, const LeaderboardBotSaveData& record);
void from_json(const RecordJson& json, LeaderboardBotSaveData& record);
