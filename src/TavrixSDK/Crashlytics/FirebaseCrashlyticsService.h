#pragma once
#include <string_view>

#include "services/Crash/ICrashReportService.h"

// The crash relay's sender: the two operations it needs of the crash-report service.
class FirebaseCrashlyticsService {
public:
    void SendNonFatalException(const services::NonFatalException& exception);
    void SendNonFatalLog(std::string_view message);
};
