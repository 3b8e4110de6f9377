#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// One fill of the extra-word meter: words needed and coins paid.
struct ExtraWordCollectLevel {
    int32_t RequiredCount = 0;
    int32_t Reward = 0;

    bool operator==(const ExtraWordCollectLevel&) const = default;
};

void to_json(RecordJson& json, const ExtraWordCollectLevel& record);
void from_json(const RecordJson& json, ExtraWordCollectLevel& record);
