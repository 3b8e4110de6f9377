#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Combo rules: the banner shows every ShowInterval words of a streak.
struct ComboData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    int32_t ShowInterval = 0;

    bool operator==(const ComboData&) const = default;
};

void to_json(RecordJson& json, const ComboData& record);
void from_json(const RecordJson& json, ComboData& record);
