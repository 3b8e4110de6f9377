/*
 * Holds the banner settings as a comparable value, with banners off by default, and declares its
 * JSON conversions.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Banner rules; the search time-out is in seconds.
struct BannerAdData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    bool IsBackgroundVisible = false;
    float BannerSearchTimeoutDuration = 0.0f;

    // The float is compared exactly, without a tolerance.
    bool operator==(const BannerAdData&) const = default;
};

void to_json(RecordJson& json, const BannerAdData& record);
void from_json(const RecordJson& json, BannerAdData& record);
