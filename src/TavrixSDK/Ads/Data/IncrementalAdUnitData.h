#pragma once
#include <string>

// An ad unit of the incremental floor ladder and the CPM it stands for.
struct IncrementalAdUnitData {
    std::string AdUnitId;
    double CpmThreshold = 0.0;

    bool operator==(const IncrementalAdUnitData&) const = default;
};
