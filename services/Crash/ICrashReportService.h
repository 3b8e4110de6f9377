#pragma once
#include <string>
#include <string_view>

namespace services {

// A caught exception as the crash-report service records it.
struct NonFatalException {
    std::string type;     // e.g. "std::runtime_error"
    std::string message;  // what()
};

// The crash-report service: non-fatal exceptions, the report's message log, the user id.
class ICrashReportService {
public:
    virtual ~ICrashReportService() = default;
    virtual void RecordException(const NonFatalException& exception) = 0;
    virtual void Log(std::string_view message) = 0;
    virtual void SetUserId(std::string_view userId) = 0;

    // The installed service (the local stand-in unless a test installs another). Any thread.
    static ICrashReportService& Current();
    static void SetCurrent(ICrashReportService* service);  // nullptr restores the stand-in
};

}  // namespace services
