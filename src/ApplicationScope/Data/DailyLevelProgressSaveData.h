#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/DailyPuzzleGemWordProgress.h"
#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"

// The daily puzzle's level in play. DateKey is year * 10000 + month * 100 + day; the daily puzzle
// discards a record of another day.
struct DailyLevelProgressSaveData {
    int32_t DateKey = 0;
    int32_t LevelId = 0;
    std::optional<LevelProgressSaveData> LevelProgress;
    std::optional<std::vector<DailyPuzzleGemWordProgress>> GemWordProgress;
    std::optional<std::vector<bool>> GemEarnedFlagsInCollectOrder;
    std::string CurrentGemWord;
    Vorel2Int CurrentGemCell;

    bool operator==(const DailyLevelProgressSaveData&) const = default;
};

void to_json(RecordJson& json, const DailyLevelProgressSaveData& record);
void from_json(const RecordJson& json, DailyLevelProgressSaveData& record);
