#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The reward of one saga road step: the item number and the amount.
struct SagaJourneyStepRewardData {
    int32_t StepIndex = 0;
    int32_t ItemType = 0;
    int32_t Value = 0;

    bool operator==(const SagaJourneyStepRewardData&) const = default;
};

void to_json(RecordJson& json, const SagaJourneyStepRewardData& record);
void from_json(const RecordJson& json, SagaJourneyStepRewardData& record);
