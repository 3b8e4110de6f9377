/*
 * Gathers the settings of the leaderboard race in one comparable value. Each list is optional, so
 * code using the record must test for presence before it iterates.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/RemoteConfigSystem/Data/LeaderboardBotIncreaseInfo.h"
#include "Core/RemoteConfigSystem/Data/LeaderboardRankRewardData.h"
#include "Core/RemoteConfigSystem/Data/LeaderboardTimelineWeightInfo.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The 24-hour leaderboard race: bot targets, timelines and rank rewards.
struct LeaderboardData {
    bool IsActive = false;
    int32_t StartLevel = 0;
    int32_t BaseTargetMin = 0;
    int32_t BaseTargetMax = 0;
    float RandPower = 0.0f;
    int32_t HardCap = 0;
    int32_t TimelineMinutes = 0;
    int32_t MinIncreaseGapMinutes = 0;
    int32_t ZeroMinuteBotMin = 0;
    int32_t ZeroMinuteBotMax = 0;
    int32_t ShadowBotScoreStep = 0;
    // Default state is no value at all, which is distinct from an empty list.
    std::optional<std::vector<LeaderboardBotIncreaseInfo>> BotIncreaseInfo;
    std::optional<std::vector<int32_t>> Gaps;
    std::optional<std::vector<LeaderboardTimelineWeightInfo>> TimelineWeights;
    std::optional<std::vector<LeaderboardRankRewardData>> Rewards;

    // Compares the lists element by element and in order, so the same rewards in another order
    // make the records unequal.
    bool operator==(const LeaderboardData&) const = default;
};

void to_json(RecordJson& json, const LeaderboardData& record);
void from_json(const RecordJson& json, LeaderboardData& record);
