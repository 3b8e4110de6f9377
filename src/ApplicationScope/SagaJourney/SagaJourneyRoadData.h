#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/RemoteConfigSystem/Data/SagaJourneyStepRewardData.h"
#include "engine/loop/Clock.h"

// One road of the saga journey. Times are local wall clock without a zone; the road is over
// from EndTime on. Calendar roads fill only Id, the two times and PostcardId.
struct SagaJourneyRoadData {
    int32_t Id = 0;  // 1-based; 0 means no road
    engine::DateTime StartTime{};
    engine::DateTime EndTime{};
    int32_t PostcardId = 0;
    int32_t LevelCount = 0;
    int32_t LevelPoolStartIndex = 0;
    std::optional<std::vector<SagaJourneyStepRewardData>> StepRewards;

    bool operator==(const SagaJourneyRoadData&) const = default;
};
