#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Starter pack timing. Held for the shop; nothing acts on it yet.
struct StarterPackData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    int32_t ForceShowLevel = 0;
    int32_t DurationDay = 0;

    bool operator==(const StarterPackData&) const = default;
};

void to_json(RecordJson& json, const StarterPackData& record);
void from_json(const RecordJson& json, StarterPackData& record);
