/*
 * Starts the relay as an SDK module and forwards the SDK's analytics requests to it.
 */
#include "TavrixSDK/Analytics/TavrixAnalyticsModule.h"

#include <memory>

#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Core/TavrixSdkEvents.h"

void TavrixAnalyticsModule::RegisterModule() {
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<TavrixAnalyticsModule>());
}

bool TavrixAnalyticsModule::IsStarted() const { return TavrixAnalytics::IsInitialized(); }

void TavrixAnalyticsModule::Initialize(const TavrixSdkContext& /*context*/) {
    TavrixAnalytics::Initialize();
    // A non-zero id means the listener is attached; a second one would send each request twice.
    // The relay itself is started again on every call.
    if (_listenerId != 0) return;
    _listenerId = TavrixSdkEvents::AddAnalyticsEventRequestedListener(
        [](std::string_view eventName, const AnalyticsParameters& parameters) {
            TavrixAnalytics::SendEvent(eventName, parameters);
        });
}
