/*
 * Declares the likes and dislikes of one level, keyed by level number and game mode, and their
 * JSON pair. The word lists are optional, so a missing list differs from an empty one when
 * compared.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Likes and dislikes given in the dictionary during the level in play.
struct InProgressDictionaryWordFeedbackSaveData {
    int32_t Level = 0;
    GameMode Mode = GameMode::Campaign;
    std::optional<std::vector<std::string>> LikedWords;
    std::optional<std::vector<std::string>> DislikedWords;

    bool operator==(const InProgressDictionaryWordFeedbackSaveData&) const = default;
};

void to_json(RecordJson& json, const InProgressDictionaryWordFeedbackSaveData& record);
void from_json(const RecordJson& json, InProgressDictionaryWordFeedbackSaveData& record);
