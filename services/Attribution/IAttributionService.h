#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace services {

// An ad revenue record for the attribution service.
struct AttributionAdRevenue {
    std::string source;  // e.g. "applovin_max_sdk"
    double revenue = 0.0;
    std::string currency;
    std::string adUnit;
    std::string network;
    std::string placement;
};

// A store purchase to verify and track.
struct AttributionPurchase {
    std::string eventToken;
    std::string transactionId;
    std::string productId;
    std::string purchaseToken;
    double revenue = 0.0;
    std::string currency;
};

// The attribution service: events by token, ad revenue, verified store purchases.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void TrackEvent(std::string_view eventToken) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& adRevenue) = 0;
    // onResult gets the verification's message; it may run later, on any thread.
    virtual void VerifyAndTrackPurchase(const AttributionPurchase& purchase,
                                        std::function<void(std::string message)> onResult) = 0;

    static IAttributionService& Current();
    static void SetCurrent(IAttributionService* service);  // nullptr restores the stand-in
};

}  // namespace services
