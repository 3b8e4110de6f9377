/*
 * Records attribution calls as JSON in memory and in a file, and answers queries with scripted
 * values. Each call builds a record and hands it to Receive; the calls that take a callback then
 * copy their answer under the mutex and run the callback after releasing it, on the calling thread
 * and before returning. The Script methods set those answers under the same mutex, and an answer
 * stays until it is scripted again.
 */
#include "services/Attribution/LocalAttributionService.h"

#include <atomic>

namespace services {

namespace {
LocalAttributionService& StandIn() {
    // Allocated and not deleted, so calls made during static teardown still find it.
    static LocalAttributionService* service = new LocalAttributionService(ReceivedRecords::STAND_IN);
    return *service;
}
std::atomic<IAttributionService*> g_current{nullptr};
}  // namespace

IAttributionService& IAttributionService::Current() {
    IAttributionService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IAttributionService::SetCurrent(IAttributionService* service) { g_current = service; }

LocalAttributionService::LocalAttributionService(size_t keptRecords) : _file("attribution.jsonl"), _received(keptRecords) {}

void LocalAttributionService::Receive(nlohmann::json record) {
    {
        // The lock covers memory only, so with several threads the file may hold records in
        // another order.
        std::lock_guard lock(_mutex);
        _received.Add(record);
    }
    _file.Append(std::move(record));
}

void LocalAttributionService::InitSdk(const AttributionConfig& config) {
    // The app token is configuration, not a secret, but nothing needs it in the record.
    Receive({{"call", "init_sdk"},
             {"has_app_token", !config.appToken.empty()},
             {"environment", config.sandbox ? "sandbox" : "production"},
             {"first_session_delay", config.firstSessionDelay},
             {"send_in_background", config.sendInBackground}});
}

void LocalAttributionService::AddGlobalCallbackParameter(std::string_view key, std::string_view value) {
    Receive({{"call", "add_global_callback_parameter"}, {"key", std::string(key)}, {"value", std::string(value)}});
}

// Nothing is held back here: calls made earlier have already been recorded, whatever
// firstSessionDelay was.
void LocalAttributionService::EndFirstSessionDelay() { Receive({{"call", "end_first_session_delay"}}); }

void LocalAttributionService::TrackMeasurementConsent(bool consent) {
    Receive({{"call", "track_measurement_consent"}, {"consent", consent}});
}

void LocalAttributionService::GetAttribution(std::function<void(std::optional<AttributionInfo>)> onAttribution) {
    Receive({{"call", "get_attribution"}});
    std::optional<AttributionInfo> attribution;
    {
        // std::mutex is not recursive, so the callback must run outside this scope to be able to
        // call the service again.
        std::lock_guard lock(_mutex);
        attribution = _attribution;
    }
    // Nullopt is passed on as an answer; it does not suppress the callback.
    if (onAttribution) onAttribution(std::move(attribution));
}

void LocalAttributionService::GetAdid(std::function<void(std::string adid)> onAdid) {
    Receive({{"call", "get_adid"}});
    std::string adid;
    {
        std::lock_guard lock(_mutex);
        adid = _adid;
    }
    if (onAdid) onAdid(std::move(adid));
}

void LocalAttributionService::ScriptAttribution(std::optional<AttributionInfo> attribution) {
    std::lock_guard lock(_mutex);
    _attribution = std::move(attribution);
}

void LocalAttributionService::ScriptAdid(std::string adid) {
    std::lock_guard lock(_mutex);
    _adid = std::move(adid);
}

void LocalAttributionService::TrackEvent(std::string_view eventToken) {
    Receive({{"call", "track_event"}, {"token", std::string(eventToken)}});
}

void LocalAttributionService::TrackAdRevenue(const AttributionAdRevenue& r) {
    Receive({{"call", "track_ad_revenue"},
             {"source", r.source},
             {"revenue", r.revenue},
             {"currency", r.currency},
             {"ad_unit", r.adUnit},
             {"network", r.network},
             {"placement", r.placement}});
}

void LocalAttributionService::VerifyAndTrackPurchase(const AttributionPurchase& p,
                                                     std::function<void(std::string message)> onResult) {
    // The purchase is recorded before the answer is given, and its fields do not affect the
    // message.
    Receive({{"call", "verify_and_track_purchase"},
             {"token", p.eventToken},
             {"transaction_id", p.transactionId},
             {"product_id", p.productId},
             {"purchase_token", p.purchaseToken},
             {"revenue", p.revenue},
             {"currency", p.currency}});
    std::string message;
    {
        std::lock_guard lock(_mutex);
        message = _verificationMessage;
    }
    // The caller must have finished its own set-up before calling, as the reply arrives within the
    // call.
    if (onResult) onResult(std::move(message));
}

void LocalAttributionService::ScriptVerificationMessage(std::string message) {
    std::lock_guard lock(_mutex);
    _verificationMessage = std::move(message);
}

std::vector<nlohmann::json> LocalAttributionService::Received() const {
    // The caller gets its own list, built while the lock is held, so later calls do not change it.
    std::lock_guard lock(_mutex);
    return _received.All();
}

void LocalAttributionService::ClearReceived() {
    // Only memory is cleared; scripted answers and lines already in the file stay.
    std::lock_guard lock(_mutex);
    _received.Clear();
}

}  // namespace services
