#pragma once
#include <cstdint>
#include <string>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The fortune wheel. Slices, Weights and Divider are texts the wheel parses itself.
struct FortuneWheelData {
    bool IsActive = false;
    int32_t StartLevel = 0;
    int32_t FreeSpinCount = 0;
    int32_t RewardedSpinCount = 0;
    bool ForceShow = false;
    std::string Slices;
    std::string Weights;
    std::string Divider;
    int32_t SliceRewardMultiplier = 0;

    bool operator==(const FortuneWheelData&) const = default;
};

void to_json(RecordJson& json, const FortuneWheelData& record);
void from_json(const RecordJson& json, FortuneWheelData& record);
