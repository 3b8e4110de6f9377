/*
 * A comparable pair of switch and list id, off and zero by default, with its JSON conversions.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Which tile material list the levels use.
struct LetterVisualData {
    bool IsActive = false;
    int32_t ListId = 0;

    bool operator==(const LetterVisualData&) const = default;
};

void to_json(RecordJson& json, const LetterVisualData& record);
void from_json(const RecordJson& json, LetterVisualData& record);
