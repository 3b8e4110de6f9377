#include "services/Store/LocalStoreService.h"

#include <atomic>

namespace services {
namespace {
std::atomic<IStoreService*> g_current{nullptr};

LocalStoreService& StandIn() {
    static LocalStoreService standIn;
    return standIn;
}
}  // namespace

IStoreService& IStoreService::Current() {
    IStoreService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IStoreService::SetCurrent(IStoreService* service) { g_current = service; }

LocalStoreService::LocalStoreService() : _file("store.jsonl") {}

void LocalStoreService::RestorePurchases(RestoreCallback onDone) {
    const bool success = _ready && !_restoreFails;
    _file.Append({{"call", "restore_purchases"}, {"success", success}, {"owned", _owned}});
    if (onDone) onDone(success, success ? _owned : std::vector<std::string>{});
}

}  // namespace services
