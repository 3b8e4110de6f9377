#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The rewarded box: unlock level, coin range and watch limits per level and per day.
struct RewardedBoxData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    int32_t RewardLowerLimit = 0;
    int32_t RewardUpperLimit = 0;
    int32_t LevelWatchLimit = 0;
    int32_t DailyWatchLimit = 0;

    bool operator==(const RewardedBoxData&) const = default;
};

void to_json(RecordJson& json, const RewardedBoxData& record);
void from_json(const RecordJson& json, RewardedBoxData& record);
