#pragma once
#include <functional>
#include <optional>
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

// How the attribution service is started.
struct AttributionConfig {
    std::string appToken;
    bool sandbox = true;            // the sandbox environment, else production
    bool firstSessionDelay = true;  // the first session is held until EndFirstSessionDelay
    bool sendInBackground = true;
};

// Where the install came from; a part the service does not know is empty.
struct AttributionInfo {
    std::string network;
    std::string campaign;
    std::string adGroup;
    std::string creative;
};

// The attribution service: start and consent, events by token, ad revenue, verified store
// purchases.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;

    // ---- start and consent ----
    virtual void InitSdk(const AttributionConfig& config) = 0;
    virtual void AddGlobalCallbackParameter(std::string_view key, std::string_view value) = 0;
    virtual void EndFirstSessionDelay() = 0;
    virtual void TrackMeasurementConsent(bool consent) = 0;
    // onAttribution gets the attribution, or nullopt when the service has none. Main thread.
    virtual void GetAttribution(std::function<void(std::optional<AttributionInfo>)> onAttribution) = 0;
    virtual void GetAdid(std::function<void(std::string adid)> onAdid) = 0;  // main thread
    virtual void TrackEvent(std::string_view eventToken) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& adRevenue) = 0;
    // onResult gets the verification's message; it may run later, on any thread.
    virtual void VerifyAndTrackPurchase(const AttributionPurchase& purchase,
                                        std::function<void(std::string message)> onResult) = 0;

    static IAttributionService& Current();
    static void SetCurrent(IAttributionService* service);  // nullptr restores the stand-in
};

}  // namespace services
