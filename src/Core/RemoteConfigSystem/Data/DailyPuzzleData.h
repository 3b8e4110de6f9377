#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The daily puzzle and its gem bar (coins per full bar, gems per fill).
struct DailyPuzzleData {
    bool IsActive = false;
    int32_t StartLevel = 0;
    int32_t ProgressBarReward = 0;
    std::optional<std::vector<int32_t>> ProgressBarObjectives;

    bool operator==(const DailyPuzzleData&) const = default;
};

void to_json(RecordJson& json, const DailyPuzzleData& record);
void from_json(const RecordJson& json, DailyPuzzleData& record);
