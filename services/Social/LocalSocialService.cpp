/*
 * Keeps the process-wide social service in one atomic pointer, falling back to a local
 * implementation that logs Init and ActivateApp to a file and completes startup inside Init
 * itself.
 */
#include "services/Social/LocalSocialService.h"

#include <atomic>

namespace services {
namespace {
std::atomic<ISocialService*> g_current{nullptr};

LocalSocialService& StandIn() {
    static LocalSocialService standIn;
    return standIn;
}
}  // namespace

ISocialService& ISocialService::Current() {
    ISocialService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void ISocialService::SetCurrent(ISocialService* service) { g_current = service; }

LocalSocialService::LocalSocialService() : _file("social.jsonl") {}

void LocalSocialService::Init(std::function<void()> onInitialized,
                              std::function<void(bool isGameShown)> onGameVisibilityChanged) {
    _file.Append({{"call", "init"}});
    _onGameVisibilityChanged = std::move(onGameVisibilityChanged);
    _initialized = !_initFails;
    // Runs last, so the callback can read the outcome from IsInitialized and its visibility
    // handler is already in place.
    if (onInitialized) onInitialized();
}

void LocalSocialService::ActivateApp() {
    ++_activations;
    _file.Append({{"call", "activate_app"}});
}

}  // namespace services
