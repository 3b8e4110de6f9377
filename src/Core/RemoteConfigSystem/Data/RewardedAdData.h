/*
 * Holds the rewarded ad settings as plain values, switched off and at zero until from_json or a
 * caller fills them.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Rewarded ad rules.
struct RewardedAdData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    bool IAPUserOnOffLogicActive = false;

    bool operator==(const RewardedAdData&) const = default;
};

void to_json(RecordJson& json, const RewardedAdData& record);
void from_json(const RecordJson& json, RewardedAdData& record);
