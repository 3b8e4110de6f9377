#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// A score step of the leaderboard bots and how often they take it.
struct LeaderboardBotIncreaseInfo {
    int32_t Value = 0;
    int32_t Rate = 0;

    bool operator==(const LeaderboardBotIncreaseInfo&) const = default;
};

void to_json(RecordJson& json, const LeaderboardBotIncreaseInfo& record);
void from_json(const RecordJson& json, LeaderboardBotIncreaseInfo& record);
