#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/Crash/ICrashReportService.h"

class FirebaseCrashlyticsService;

// The static relay for problems that must not pass silently but do not stop the game. Reports
// are held in memory until the crash-report service is ready, then sent in arrival order.
// Any thread; the readiness test and the cache append are one step under the relay's lock.
class TavrixCrashlytics {
public:
    // Readiness of the crash-report service (shared with analytics); installed by the service's
    // start-up. Not installed means not ready.
    static inline std::function<bool()> GetFirebaseInitialized;

    // Held at most this many of each kind while the service is not ready; the oldest go first.
    static constexpr size_t DEFAULT_CACHE_LIMIT = 200;

    // Creates the sender (the crash module calls it).
    static void Initialize();
    static bool IsInitialized();

    static void SendNonFatalException(const std::exception& exception);
    static void SendNonFatalException(const services::NonFatalException& exception);
    static void SendNonFatalLog(std::string_view message, bool isWarning);
    // No log line: the log's writer thread reports its own failures through here.
    static void SendNonFatalLogSilently(std::string_view message);
    // Once the service is ready: every cached exception, then every cached message (as warnings).
    static void SendCachedExceptionLogs();

    // ---- test hooks ----
    static void ResetForTests();  // drops the sender and both caches
    static void SetCacheLimitForTests(size_t limit);
    static size_t CachedExceptionCount();
    static size_t CachedLogCount();
};
