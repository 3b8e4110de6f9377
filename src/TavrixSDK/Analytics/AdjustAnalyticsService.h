#pragma once
#include <string_view>

// The analytics relay's sender to the attribution service. Stateless; any thread.
class AdjustAnalyticsService {
public:
    static constexpr const char* AD_REVENUE_SOURCE = "applovin_max_sdk";

    // Only events with a token reach the service, without parameters.
    void SendEvent(std::string_view name);
    void SendIAPEvent(std::string_view eventName, std::string_view productId, std::string_view transactionId,
                      std::string_view currency, double price);
    void SendAdRevenue(std::string_view adUnitId, std::string_view networkName, std::string_view adRevenuePlacement, double value,
                       std::string_view currency);
};
