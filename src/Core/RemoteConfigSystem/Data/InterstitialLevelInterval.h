#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Interstitial spacing for the levels StartLevel to LevelLimit. Parsed from the interval text
// ("1-22=3"); the JSON names are declared for completeness.
struct InterstitialLevelInterval {
    int32_t StartLevel = 0;
    int32_t LevelLimit = 0;
    int32_t Interval = 0;

    bool operator==(const InterstitialLevelInterval&) const = default;
};

void to_json(RecordJson& json, const InterstitialLevelInterval& record);
void from_json(const RecordJson& json, InterstitialLevelInterval& record);
