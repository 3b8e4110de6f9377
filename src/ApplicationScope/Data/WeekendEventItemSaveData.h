#pragma once
#include <cstdint>
#include <string>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// A weekend-event item placed on the board: the target word carrying it and the position of
// its letter within that word.
struct WeekendEventItemSaveData {
    std::string Word;
    int32_t LetterIndex = 0;

    bool operator==(const WeekendEventItemSaveData&) const = default;
};

void to_json(RecordJson& json, const WeekendEventItemSaveData& record);
void from_json(const RecordJson& json, WeekendEventItemSaveData& record);
