#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Word feedback of a finished level waiting to be sent; IsLiked is parallel to Words.
struct PendingDictionaryWordFeedbackSaveData {
    std::string Language;
    std::optional<std::vector<std::string>> Words;
    std::optional<std::vector<bool>> IsLiked;

    bool operator==(const PendingDictionaryWordFeedbackSaveData&) const = default;
};

void to_json(RecordJson& json, const PendingDictionaryWordFeedbackSaveData& record);
void from_json(const RecordJson& json, PendingDictionaryWordFeedbackSaveData& record);
