#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// A window of the race timeline in minutes and its weight.
struct LeaderboardTimelineWeightInfo {
    int32_t StartMinute = 0;
    int32_t EndMinute = 0;
    float Weight = 0.0f;

    bool operator==(const LeaderboardTimelineWeightInfo&) const = default;
};

void to_json(RecordJson& json, const LeaderboardTimelineWeightInfo& record);
void from_json(const RecordJson& json, LeaderboardTimelineWeightInfo& record);
