#pragma once
#include <cstdint>
#include <string>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// An ad unit of the incremental floor ladder and the CPM it stands for.
struct IncrementalAdUnitData {
    std::string AdUnitId;
    double CpmThreshold = 0.0;

    bool operator==(const IncrementalAdUnitData&) const = default;
};

void to_json(RecordJson& json, const IncrementalAdUnitData& record);
void from_json(const RecordJson& json, IncrementalAdUnitData& record);
