#pragma once
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Attribution/IAttributionService.h"
#include "services/Local/JsonLinesFile.h"
#include "services/Local/ReceivedRecords.h"

namespace services {

// Stand-in attribution service: records calls to services/attribution.jsonl and memory; purchase
// verification answers at once with a scripted message ("verified" by default).
class LocalAttributionService final : public IAttributionService {
public:
    // Keeps the latest `keptRecords` records in memory for Received().
    explicit LocalAttributionService(size_t keptRecords = ReceivedRecords::ALL);

    void InitSdk(const AttributionConfig& config) override;
    void AddGlobalCallbackParameter(std::string_view key, std::string_view value) override;
    void EndFirstSessionDelay() override;
    void TrackMeasurementConsent(bool consent) override;
    void GetAttribution(std::function<void(std::optional<AttributionInfo>)> onAttribution) override;
    void GetAdid(std::function<void(std::string adid)> onAdid) override;

    void TrackEvent(std::string_view eventToken) override;
    void TrackAdRevenue(const AttributionAdRevenue& adRevenue) override;
    void VerifyAndTrackPurchase(const AttributionPurchase& purchase, std::function<void(std::string message)> onResult) override;

    // ---- test hooks ----
    void ScriptVerificationMessage(std::string message);
    // The attribution handed out (nullopt: the service has none) and the device id.
    void ScriptAttribution(std::optional<AttributionInfo> attribution);
    void ScriptAdid(std::string adid);
    std::vector<nlohmann::json> Received() const;
    void ClearReceived();

private:
    void Receive(nlohmann::json record);

    JsonLinesFile _file;
    mutable std::mutex _mutex;
    ReceivedRecords _received;
    std::string _verificationMessage = "verified";
    std::optional<AttributionInfo> _attribution = AttributionInfo{"Organic", "", "", ""};
    std::string _adid = "0123456789abcdef0123456789abcdef";
};

}  // namespace services
