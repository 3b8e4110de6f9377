/*
 * Groups level and price for the two boosters in one comparable record whose fields start at zero,
 * and declares its JSON conversions.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Booster unlock levels and prices in coins.
struct BoosterData {
    int32_t HintFirstLevel = 0;
    int32_t FireworkFirstLevel = 0;
    int32_t HintPrice = 0;
    int32_t FireworkPrice = 0;

    bool operator==(const BoosterData&) const = default;
};

void to_json(RecordJson& json, const BoosterData& record);
void from_json(const RecordJson& json, BoosterData& record);
