#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// A coin range of the rewarded box for purchasers, by ads watched.
struct RewardedBoxRewardStepData {
    int32_t AdAmount = 0;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;

    bool operator==(const RewardedBoxRewardStepData&) const = default;
};

void to_json(RecordJson& json, const RewardedBoxRewardStepData& record);
void from_json(const RecordJson& json, RewardedBoxRewardStepData& record);
