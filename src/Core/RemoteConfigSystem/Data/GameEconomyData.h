#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Coins of the rewarded level-end reward and of the first interstitial.
struct GameEconomyData {
    int32_t LevelEndRewardedReward = 0;
    int32_t FirstInterstitialReward = 0;

    bool operator==(const GameEconomyData&) const = default;
};

void to_json(RecordJson& json, const GameEconomyData& record);
void from_json(const RecordJson& json, GameEconomyData& record);
