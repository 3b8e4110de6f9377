#pragma once
#include <cmath>

// Constants of the ads layer. Times are seconds.
struct TavrixAdsConstants {
    static constexpr const char* TAVRIX_ADS_CONFIG_RESOURCE_PATH = "TavrixSdk/TavrixAdsConfig";
    static constexpr double CPM_IMPRESSION_MULTIPLIER = 1000.0;
    static constexpr double AD_LOAD_RESPONSE_TIMEOUT = 30.0;      // real time
    static constexpr double AD_SEARCH_DELAY_AFTER_WATCH = 10.0;   // real time
    static constexpr double AD_LOAD_TIMEOUT_RECOVER_DELAY = 2.0;  // real time
    static constexpr double AD_STALE_CALLBACK_WINDOW = 2.0;       // real time
    static constexpr const char* TAG = "TavrixAds";

    // A revenue the network may send that cannot be booked or learned from: not a number,
    // infinite or below 0.
    static bool IsUsableRevenue(double revenue) { return std::isfinite(revenue) && revenue >= 0.0; }
};
