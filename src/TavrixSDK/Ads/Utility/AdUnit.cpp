/*
 * Turns the ad enumerations into text for logs and tells the two incremental floor logics from the
 * others.
 */
#include "TavrixSDK/Ads/Utility/AdUnit.h"

std::string AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial: return "Interstitial";
        case AdType::Rewarded: return "Rewarded";
        case AdType::Banner: return "Banner";
    }
    // Reached by a value outside the named ones, such as a cast 7, which comes out as "7".
    return std::to_string(static_cast<int>(type));
}

std::string AdUnitFloorTypeName(AdUnitFloorType type) {
    switch (type) {
        case AdUnitFloorType::NoFloor: return "NoFloor";
        case AdUnitFloorType::HighFloor: return "HighFloor";
        case AdUnitFloorType::IncrementalFloor: return "IncrementalFloor";
    }
    // The named values skip 2, so a stored 2 is written as "2".
    return std::to_string(static_cast<int>(type));
}

std::string AdFloorLogicTypeName(AdFloorLogicType type) {
    switch (type) {
        case AdFloorLogicType::Single: return "Single";
        case AdFloorLogicType::Multiple: return "Multiple";
        case AdFloorLogicType::Incremental: return "Incremental";
        case AdFloorLogicType::IncrementalToCeiling: return "IncrementalToCeiling";
    }
    // An unset logic of 0 ends here and is written as "0".
    return std::to_string(static_cast<int>(type));
}

bool IsIncrementalLogic(AdFloorLogicType type) {
    return type == AdFloorLogicType::Incremental || type == AdFloorLogicType::IncrementalToCeiling;
}
