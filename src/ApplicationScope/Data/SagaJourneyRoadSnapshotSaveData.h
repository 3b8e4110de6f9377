#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/RemoteConfigSystem/Data/SagaJourneyStepRewardData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The committed saga road. A snapshot with RoadId 0 or StepCount 0 or less counts as none.
struct SagaJourneyRoadSnapshotSaveData {
    int32_t RoadId = 0;
    int32_t PostcardId = 0;
    int32_t StepCount = 0;
    int32_t LevelPoolStartIndex = 0;
    std::optional<std::vector<SagaJourneyStepRewardData>> StepRewards;

    bool operator==(const SagaJourneyRoadSnapshotSaveData&) const = default;
};

void to_json(RecordJson& json, const SagaJourneyRoadSnapshotSaveData& record);
void from_json(const RecordJson& json, SagaJourneyRoadSnapshotSaveData& record);
