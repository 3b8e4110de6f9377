#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/HintTargetWordProgress.h"
#include "ApplicationScope/Data/WeekendEventItemSaveData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"
#include "GameplayScope/Board/Data/CellType.h"

// The state of a level in play, captured when progress is saved and restored when the level
// reopens. The five cell arrays are parallel: entry i of each describes the same tile, row 0 first,
// columns left to right. Arrays are absent (not empty) until something fills them.
struct LevelProgressSaveData {
    int32_t Level = 0;
    std::optional<std::vector<int32_t>> CellX;
    std::optional<std::vector<int32_t>> CellY;
    std::optional<std::vector<char16_t>> Letters;
    std::optional<std::vector<int32_t>> UsageCounts;
    std::optional<std::vector<CellType>> Types;
    std::optional<std::vector<std::string>> CollectedTargetWords;
    std::optional<std::vector<std::string>> CollectedExtraWords;
    std::optional<std::vector<::HintTargetWordProgress>> HintTargetWordProgress;
    std::optional<std::vector<WeekendEventItemSaveData>> WeekendEventItems;
    float ElapsedSeconds = 0.0f;
    int32_t TimeToFirstHardWordSeconds = -1;
    std::optional<std::vector<std::string>> LikedWords;
    std::optional<std::vector<std::string>> DislikedWords;

    bool operator==(const LevelProgressSaveData&) const = default;
};

void to_json(RecordJson& json, const LevelProgressSaveData& record);
void from_json(const RecordJson& json, LevelProgressSaveData& record);
