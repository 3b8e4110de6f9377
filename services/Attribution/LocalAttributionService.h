#pragma once
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Attribution/IAttributionService.h"
#include "services/Local/JsonLinesFile.h"

namespace services {

// Stand-in attribution service: records calls to services/attribution.jsonl and memory; purchase
// verification answers at once with a scripted message ("verified" by default).
class LocalAttributionService final : public IAttributionService {
public:
    LocalAttributionService();

    void TrackEvent(std::string_view eventToken) override;
    void TrackAdRevenue(const AttributionAdRevenue& adRevenue) override;
    void VerifyAndTrackPurchase(const AttributionPurchase& purchase,
                                std::function<void(std::string message)> onResult) override;

    // ---- test hooks ----
    void ScriptVerificationMessage(std::string message);
    std::vector<nlohmann::json> Received() const;
    void ClearReceived();

private:
    void Receive(nlohmann::json record);

    JsonLinesFile _file;
    mutable std::mutex _mutex;
    std::vector<nlohmann::json> _received;
    std::string _verificationMessage = "verified";
};

}  // namespace services
