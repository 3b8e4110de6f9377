/*
 * Nests the reward rows in the daily dash record and declares its JSON conversions.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/RemoteConfigSystem/Data/DailyDashRewardData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The daily dash and its reward rows.
struct DailyDashData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    std::optional<std::vector<DailyDashRewardData>> Rewards;

    // A missing Rewards and a present but empty list are unequal, because std::optional compares
    // presence first.
    bool operator==(const DailyDashData&) const = default;
};

void to_json(RecordJson& json, const DailyDashData& record);
void from_json(const RecordJson& json, DailyDashData& record);
