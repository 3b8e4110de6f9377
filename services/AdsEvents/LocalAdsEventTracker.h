#pragma once
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AdsEvents/IAdsEventTracker.h"
#include "services/Local/JsonLinesFile.h"
#include "services/Local/ReceivedRecords.h"

namespace services {

// Stand-in event tracker: records to services/ads_events.jsonl and memory.
class LocalAdsEventTracker final : public IAdsEventTracker {
public:
    // Keeps the latest `keptRecords` records in memory for Received().
    explicit LocalAdsEventTracker(size_t keptRecords = ReceivedRecords::ALL);

    void TrackEvent(std::string_view name, const std::optional<AdsEventParameters>& parameters) override;

    // ---- test hooks ----
    std::vector<nlohmann::json> Received() const;
    void ClearReceived();

private:
    JsonLinesFile _file;
    mutable std::mutex _mutex;
    ReceivedRecords _received;
};

}  // namespace services
