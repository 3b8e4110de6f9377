/*
 * Holds the weekend event settings, with the stages nested as records of their own.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/RemoteConfigSystem/Data/WeekendEventStageData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The weekend event window (day 0 is Sunday), its items and stages.
struct WeekendEventData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    int32_t StartDayOfWeek = 0;
    int32_t StartHour = 0;
    int32_t DurationHours = 0;
    // Empty optional until a list is set, which is not the same as a list with no items.
    std::optional<std::vector<int32_t>> ItemIds;
    int32_t MinLevelItemCount = 0;
    int32_t MaxLevelItemCount = 0;
    // Vector order is part of equality, so the same stages in another order make a different
    // record.
    std::optional<std::vector<WeekendEventStageData>> Stages;

    bool operator==(const WeekendEventData&) const = default;
};

void to_json(RecordJson& json, const WeekendEventData& record);
void from_json(const RecordJson& json, WeekendEventData& record);
