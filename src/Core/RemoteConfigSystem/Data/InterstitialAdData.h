/*
 * Holds the interstitial settings as a comparable record, with both switches off by default. The
 * background switch and timer are independent fields, and nothing here ties them together.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// Interstitial rules; BackgroundInterstitialEnabled may arrive as 0 or 1.
struct InterstitialAdData {
    bool IsActive = false;
    int32_t FirstLevel = 0;
    bool BackgroundInterstitialEnabled = false;
    int32_t BackgroundInterstitialTimer = 0;

    bool operator==(const InterstitialAdData&) const = default;
};

void to_json(RecordJson& json, const InterstitialAdData& record);
void from_json(const RecordJson& json, InterstitialAdData& record);
