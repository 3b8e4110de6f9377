#pragma once
#include <cstdint>
#include <string>

#include "ApplicationScope/Data/DailyPuzzleGemResult.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The gem result of one target word of the daily puzzle.
struct DailyPuzzleGemWordProgress {
    std::string Word;
    DailyPuzzleGemResult Result = DailyPuzzleGemResult::Pending;

    bool operator==(const DailyPuzzleGemWordProgress&) const = default;
};

void to_json(RecordJson& json, const DailyPuzzleGemWordProgress& record);
void from_json(const RecordJson& json, DailyPuzzleGemWordProgress& record);
