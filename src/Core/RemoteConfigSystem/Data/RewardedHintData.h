#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The rewarded hint offered after a run of wrong moves.
struct RewardedHintData {
    bool IsActive = false;
    int32_t WrongMoveCount = 0;
    int32_t StartLevel = 0;

    bool operator==(const RewardedHintData&) const = default;
};

void to_json(RecordJson& json, const RewardedHintData& record);
void from_json(const RecordJson& json, RewardedHintData& record);
