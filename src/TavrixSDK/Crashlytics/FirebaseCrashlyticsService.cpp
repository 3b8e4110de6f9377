/*
 * Passes exceptions and messages straight on to the crash-report service that is current at the
 * time of the call.
 */
#include "TavrixSDK/Crashlytics/FirebaseCrashlyticsService.h"

void FirebaseCrashlyticsService::SendNonFatalException(const services::NonFatalException& exception) {
    services::ICrashReportService::Current().RecordException(exception);
}

void FirebaseCrashlyticsService::SendNonFatalLog(std::string_view message) {
    services::ICrashReportService::Current().Log(message);
}
