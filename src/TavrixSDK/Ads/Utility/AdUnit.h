#pragma once
#include <cstdint>
#include <string>

#include "TavrixSDK/Core/Platform.h"

enum class AdType : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class AdUnitFloorType : uint8_t { NoFloor = 0, HighFloor = 1, IncrementalFloor = 3 };
// Other values, 0 among them, count as not set.
enum class AdFloorLogicType : uint8_t { Single = 1, Multiple = 2, Incremental = 3, IncrementalToCeiling = 4 };

// One configured placement of the mediation service.
struct AdUnit {
    std::string AdUnitId;
    double CpmThreshold = 0.0;
    ::Platform Platform = ::Platform::Standalone;
    ::AdType AdType = ::AdType::Interstitial;
    ::AdUnitFloorType AdUnitFloorType = ::AdUnitFloorType::NoFloor;
};

// Enumeration names as logs and texts write them; a value without a name is written as its number.
std::string AdTypeName(AdType type);
std::string AdUnitFloorTypeName(AdUnitFloorType type);
std::string AdFloorLogicTypeName(AdFloorLogicType type);
bool IsIncrementalLogic(AdFloorLogicType type);
