#include "services/Ads/LocalAdsMediation.h"

#include <atomic>
#include <utility>

#include "engine/core/MainThreadDispatcher.h"

namespace services {
namespace {
std::atomic<IAdsMediation*> g_current{nullptr};

LocalAdsMediation& StandIn() {
    static LocalAdsMediation standIn;
    return standIn;
}
}  // namespace

IAdsMediation& IAdsMediation::Current() {
    IAdsMediation* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IAdsMediation::SetCurrent(IAdsMediation* service) { g_current = service; }

LocalAdsMediation::LocalAdsMediation() : _file("ads_mediation.jsonl") {}

void LocalAdsMediation::Initialize(std::function<void()> onInitialized) {
    _file.Append({{"call", "initialize"}});
    if (_neverInitializes) return;
    // Like the real client, readiness is reported from the dispatcher, never inside the call.
    engine::MainThreadDispatcher::Enqueue([this, onInitialized = std::move(onInitialized)] {
        _initialized = true;
        if (onInitialized) onInitialized();
    });
}

void LocalAdsMediation::ShowConsentForm(std::function<void()> onCompleted) {
    ++_formsShown;
    _file.Append({{"call", "show_consent_form"}});
    if (_formNeverCompletes) return;
    engine::MainThreadDispatcher::Enqueue([this, onCompleted = std::move(onCompleted)] {
        _consentSet = true;
        if (onCompleted) onCompleted();
    });
}

void LocalAdsMediation::ScriptConsent(bool gdprRegion, bool consentPlatform, bool consentSet) {
    _gdprRegion = gdprRegion;
    _consentPlatform = consentPlatform;
    _consentSet = consentSet;
}

void LocalAdsMediation::ResetForTests() {
    _initialized = false;
    _gdprRegion = false;
    _consentPlatform = false;
    _consentSet = false;
    _neverInitializes = false;
    _formNeverCompletes = false;
    _formsShown = 0;
}

}  // namespace services
