/*
 * A plain value type of four 32-bit integers, zero until filled, with member-wise equality and its
 * pair of JSON conversions.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Floor-price strategy settings of the ads layer.
struct AdFloorLogicData {
    int32_t AdFloorLogicType = 0;
    int32_t IncrementalStartFloor = 0;
    int32_t RetryCount = 0;
    int32_t LodLimit = 0;

    bool operator==(const AdFloorLogicData&) const = default;
};

void to_json(RecordJson& json, const AdFloorLogicData& record);
void from_json(const RecordJson& json, AdFloorLogicData& record);
