/*
 * Ties the crash relay into the SDK's start: Initialize creates the relay's sender and routes the
 * log's own non-fatal failures to it.
 */
#include "TavrixSDK/Crashlytics/TavrixCrashlyticsModule.h"

#include <memory>

#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"

void TavrixCrashlyticsModule::RegisterModule() {
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<TavrixCrashlyticsModule>());
}

void TavrixCrashlyticsModule::Initialize(const TavrixSdkContext& /*context*/) {
    // Comes first, because SendNonFatalLogSilently drops messages while there is no sender.
    TavrixCrashlytics::Initialize();
    TavrixLog::SetNonFatalErrorHandler([](std::string message) { TavrixCrashlytics::SendNonFatalLogSilently(message); });
}
