/*
 * A two-field comparable record, off and at level zero by default, with its JSON conversions.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The in-game dictionary.
struct DictionaryData {
    bool IsActive = false;
    int32_t StartLevel = 0;

    bool operator==(const DictionaryData&) const = default;
};

void to_json(RecordJson& json, const DictionaryData& record);
void from_json(const RecordJson& json, DictionaryData& record);
