#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The result of the last completed daily puzzle: one flag per target word, in collect order.
struct DailyPuzzleResultSaveData {
    int32_t DateKey = 0;
    std::optional<std::vector<bool>> GemEarnedFlagsInOrder;

    bool operator==(const DailyPuzzleResultSaveData&) const = default;
};

void to_json(RecordJson& json, const DailyPuzzleResultSaveData& record);
void from_json(const RecordJson& json, DailyPuzzleResultSaveData& record);
