#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// One stage of the weekend event: items to collect and coins paid.
struct WeekendEventStageData {
    int32_t TargetItemCount = 0;
    int32_t CoinReward = 0;

    bool operator==(const WeekendEventStageData&) const = default;
};

void to_json(RecordJson& json, const WeekendEventStageData& record);
void from_json(const RecordJson& json, WeekendEventStageData& record);
