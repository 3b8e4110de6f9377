#pragma once
#include <string>

// An ad impression as the mediation service reports it.
struct AdImpressionEventData {
    std::string AdUnitId;
    std::string NetworkName;
    std::string AdRevenuePlacement;
    double Value = 0.0;
    std::string Currency;
    std::string AdFormat;
    std::string InterstitialSource;
    std::string RewardedSource;
    std::string WaterfallName;
    std::string CumulativeRevenue;
};
