/*
 * Holds how far hints have opened a target word, as a letter count and an optional list of letter
 * positions, with the JSON pair that saves and restores it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Hint reveals of one target word not yet collected.
struct HintTargetWordProgress {
    std::string Word;
    int32_t RevealedLetterCount = 0;
    std::optional<std::vector<int32_t>> RevealedLetterIndices;

    bool operator==(const HintTargetWordProgress&) const = default;
};

void to_json(RecordJson& json, const HintTargetWordProgress& record);
void from_json(const RecordJson& json, HintTargetWordProgress& record);
