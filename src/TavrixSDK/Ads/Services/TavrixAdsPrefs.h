#pragma once
#include <string>
#include <vector>

#include "TavrixSDK/Ads/Utility/AdUnit.h"

// The advertising state kept in the preference store (not through the data scope): per kind
// the incremental index, the last seen incremental CPM and the last five CPMs. Numbers are
// written in the invariant form ("." as the decimal point). Main thread only.
class TavrixAdsPrefs {
public:
    static constexpr const char* INCREMENTAL_AD_UNIT_INDEX_KEY = "tavrix_ads_incremental_index_";
    static constexpr const char* LAST_SEEN_INCREMENTAL_CPM_KEY = "tavrix_ads_last_seen_incremental_cpm_";
    static constexpr const char* LAST_FIVE_CPM_VALUES_KEY = "tavrix_ads_last_five_cpm_values_";
    static constexpr size_t LAST_CPM_VALUE_COUNT = 5;

    int GetIncrementalAdUnitIndex(AdType adType) const;  // -1: not set
    void SetIncrementalAdUnitIndex(AdType adType, int index);
    double GetLastSeenIncrementalCpm(AdType adType) const;  // -1 when missing or not a number
    void SetLastSeenIncrementalCpm(AdType adType, double cpm);
    void SetLastCpmValue(AdType adType, double cpm);
    std::vector<double> GetLastFiveCpmValues(AdType adType) const;  // oldest first; bad items skipped

    static std::string FormatInvariant(double value);
    static bool TryParseInvariant(std::string_view text, double& value);
};
