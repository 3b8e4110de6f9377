#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Bonus levels and the id of their list.
struct BonusLevelData {
    bool IsActive = false;
    int32_t ListId = 0;

    bool operator==(const BonusLevelData&) const = default;
};

void to_json(RecordJson& json, const BonusLevelData& record);
void from_json(const RecordJson& json, BonusLevelData& record);
