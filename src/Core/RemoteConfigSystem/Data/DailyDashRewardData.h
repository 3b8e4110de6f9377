#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// A daily dash reward: wins needed, the item number and the amount.
struct DailyDashRewardData {
    int32_t WinCount = 0;
    int32_t ItemType = 0;
    int32_t Value = 0;

    bool operator==(const DailyDashRewardData&) const = default;
};

void to_json(RecordJson& json, const DailyDashRewardData& record);
void from_json(const RecordJson& json, DailyDashRewardData& record);
