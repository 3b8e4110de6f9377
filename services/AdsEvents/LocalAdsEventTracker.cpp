/*
 * Turns each event into one JSON record for memory and a file; it is reached through Current(),
 * which falls back to a process-wide instance, built on first use, while no tracker is installed.
 */
#include "services/AdsEvents/LocalAdsEventTracker.h"

#include <atomic>

namespace services {

namespace {
LocalAdsEventTracker& StandIn() {
    static LocalAdsEventTracker* tracker = new LocalAdsEventTracker(ReceivedRecords::STAND_IN);
    return *tracker;
}
std::atomic<IAdsEventTracker*> g_current{nullptr};
}  // namespace

IAdsEventTracker& IAdsEventTracker::Current() {
    IAdsEventTracker* tracker = g_current.load();
    return tracker != nullptr ? *tracker : StandIn();
}

void IAdsEventTracker::SetCurrent(IAdsEventTracker* tracker) { g_current = tracker; }

LocalAdsEventTracker::LocalAdsEventTracker(size_t keptRecords) : _file("ads_events.jsonl"), _received(keptRecords) {}

void LocalAdsEventTracker::TrackEvent(std::string_view name, const std::optional<AdsEventParameters>& parameters) {
    nlohmann::json record = {{"call", "track_event"}, {"name", std::string(name)}};
    if (parameters) {
        // An array of pairs keeps the caller's order.
        nlohmann::json list = nlohmann::json::array();
        // Each pair becomes a two-text array, {"a", "1"} giving ["a","1"], so repeated keys
        // survive as well.
        for (const auto& [key, value] : *parameters) list.push_back({key, value});
        record["parameters"] = std::move(list);
    } else {
        // Null tells a call without parameters from one with an empty list, which is recorded as
        // [].
        record["parameters"] = nullptr;
    }
    {
        // Guards the in-memory records only; the file append runs after unlocking.
        std::lock_guard lock(_mutex);
        _received.Add(record);
    }
    _file.Append(std::move(record));
}

std::vector<nlohmann::json> LocalAdsEventTracker::Received() const {
    std::lock_guard lock(_mutex);
    return _received.All();
}

void LocalAdsEventTracker::ClearReceived() {
    std::lock_guard lock(_mutex);
    _received.Clear();
}

}  // namespace services
