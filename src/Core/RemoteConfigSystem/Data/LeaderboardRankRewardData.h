#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The remotely configured reward of one leaderboard rank (1 is the winner).
struct LeaderboardRankRewardData {
    int32_t Rank = 0;
    int32_t Coin = 0;
    int32_t Hint = 0;
    int32_t Firework = 0;

    bool operator==(const LeaderboardRankRewardData&) const = default;
};

void to_json(RecordJson& json, const LeaderboardRankRewardData& record);
void from_json(const RecordJson& json, LeaderboardRankRewardData& record);
