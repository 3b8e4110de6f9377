/*
 * Holds the saga journey settings, with the road rewards nested as records of their own.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/RemoteConfigSystem/Data/SagaJourneyStepRewardData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The saga journey: start, level lists, praise and combo switches and the road.
struct SagaJourneyData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    // RemoteConfigService::Initialize hands this id to the level list loader as the start list id.
    int32_t LevelListId = 0;
    bool ExpressionActive = false;
    bool ComboActive = false;
    std::string FeatureStartDate;
    // An absent list and an empty list are different values here and compare unequal.
    std::optional<std::vector<int32_t>> PostcardIds;
    int32_t RoadStepCount = 0;
    std::optional<std::vector<SagaJourneyStepRewardData>> RoadRewards;

    bool operator==(const SagaJourneyData&) const = default;
};

void to_json(RecordJson& json, const SagaJourneyData& record);
void from_json(const RecordJson& json, SagaJourneyData& record);
