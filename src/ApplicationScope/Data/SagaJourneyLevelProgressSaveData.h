#pragma once
#include <cstdint>
#include <optional>

#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The saga level in play, accepted only for the current road, step and level.
struct SagaJourneyLevelProgressSaveData {
    int32_t RoadId = 0;
    int32_t StepIndex = 0;
    int32_t LevelId = 0;
    std::optional<LevelProgressSaveData> LevelProgress;

    bool operator==(const SagaJourneyLevelProgressSaveData&) const = default;
};

void to_json(RecordJson& json, const SagaJourneyLevelProgressSaveData& record);
void from_json(const RecordJson& json, SagaJourneyLevelProgressSaveData& record);
