/*
 * Relays non-fatal exceptions and messages to the crash-report service, or holds them in two
 * bounded queues until it is ready. The send methods take the lock, ask IsReady and then either
 * send or Append. SendCachedExceptionLogs later empties both queues. The sender, the queues and
 * the drop count live in one CrashState behind one mutex.
 */
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <typeinfo>

#include <cxxabi.h>
#include <fmt/format.h>

#include "TavrixSDK/Crashlytics/FirebaseCrashlyticsService.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {

constexpr const char* TAG = "Crashlytics";
constexpr const char* SKIP_EXCEPTION = "Firebase not initialized, skipping Crashlytics exception logging";
constexpr const char* SKIP_LOG = "Firebase not initialized, skipping Crashlytics log";

struct CrashState {
    std::mutex mutex;
    std::unique_ptr<FirebaseCrashlyticsService> service;  // null until the crash module starts
    std::deque<services::NonFatalException> nonFatalExceptions;
    std::deque<std::string> nonFatalLogs;
    size_t cacheLimit = TavrixCrashlytics::DEFAULT_CACHE_LIMIT;
    // Reports lost from both queues together since the last flush; zero means the full-cache
    // warning has not been given yet.
    size_t dropped = 0;
};

CrashState& S() {
    // Allocated once and not freed, so reports sent from static destructors at exit still find it.
    static CrashState* state = new CrashState;
    return *state;
}

// Caller holds the lock. Without a sender nothing is sent, whatever the flag says.
bool IsReady() {
    CrashState& s = S();
    return s.service && TavrixCrashlytics::GetFirebaseInitialized && TavrixCrashlytics::GetFirebaseInitialized();
}

// An offline device never becomes ready: keep the newest reports and say once that we drop.
template <typename T>
void Append(std::deque<T>& cache, T value) {
    CrashState& s = S();
    cache.push_back(std::move(value));
    // With a limit of 200, the 201st report pushes out the first.
    while (cache.size() > s.cacheLimit) {
        cache.pop_front();
        // The test sees the count before the increment, so the warning comes with the first drop
        // and stays quiet until the count is set back to zero.
        if (s.dropped++ == 0) {
            TavrixLog::WarningLog(
                fmt::format("Crash report cache is full ({0} per kind); dropping the oldest until Firebase starts", s.cacheLimit),
                TAG);
        }
    }
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A name that cannot be demangled is reported in its raw form.
    std::string result = (status == 0 && name != nullptr) ? name : type.name();
    // __cxa_demangle allocates with malloc, so the buffer is ours to free; free accepts null after
    // a failure.
    std::free(name);
    return result;
}

}  // namespace

void TavrixCrashlytics::Initialize() {
    {
        std::lock_guard lock(S().mutex);
        // The queues are left alone, so reports held before the module starts are kept for the
        // flush.
        S().service = std::make_unique<FirebaseCrashlyticsService>();
    }
    TavrixLog::Log("CrashlyticsManager Initialized", "ReleaseTest");
}

bool TavrixCrashlytics::IsInitialized() {
    std::lock_guard lock(S().mutex);
    return S().service != nullptr;
}

void TavrixCrashlytics::SendNonFatalException(const std::exception& exception) {
    // std::exception is polymorphic, so typeid names the thrown class: a std::runtime_error passed
    // by base reference is reported as std::runtime_error.
    SendNonFatalException(services::NonFatalException{Demangled(typeid(exception)), exception.what()});
}

void TavrixCrashlytics::SendNonFatalException(const services::NonFatalException& exception) {
    CrashState& s = S();
    // Held through the readiness test and the sending. The mutex is not recursive, so neither of
    // them may call back into the relay.
    std::lock_guard lock(s.mutex);
    if (IsReady()) {
        s.service->SendNonFatalException(exception);
        TavrixLog::ErrorLog(exception.message, TAG);
        return;
    }
    TavrixLog::Log(SKIP_EXCEPTION, TAG);
    Append(s.nonFatalExceptions, exception);
}

void TavrixCrashlytics::SendNonFatalLog(std::string_view message, bool isWarning) {
    CrashState& s = S();
    std::lock_guard lock(s.mutex);
    if (IsReady()) {
        s.service->SendNonFatalLog(message);
        if (isWarning) {
            TavrixLog::WarningLog(message, TAG);
        } else {
            TavrixLog::ErrorLog(message, TAG);
        }
        return;
    }
    TavrixLog::Log(SKIP_LOG, TAG);
    Append(s.nonFatalLogs, std::string(message));
}

void TavrixCrashlytics::SendNonFatalLogSilently(std::string_view message) {
    CrashState& s = S();
    std::lock_guard lock(s.mutex);
    // Before the crash module starts, a silent message is dropped and not cached, unlike in
    // SendNonFatalLog.
    if (!s.service) return;
    if (IsReady()) {
        s.service->SendNonFatalLog(message);
        return;
    }
    Append(s.nonFatalLogs, std::string(message));
}

void TavrixCrashlytics::SendCachedExceptionLogs() {
    CrashState& s = S();
    std::lock_guard lock(s.mutex);
    if (!IsReady()) {
        TavrixLog::Log(SKIP_EXCEPTION, TAG);
        return;
    }
    TavrixLog::Log("Sending cached exception logs to Crashlytics", TAG);
    if (s.dropped > 0) {
        TavrixLog::WarningLog(fmt::format("{0} crash reports were dropped while Firebase was not ready", s.dropped), TAG);
        // Starts a new count, so a later overflow warns again.
        s.dropped = 0;
    }
    // A throwing client ends the flush; the caches stay for a later attempt.
    for (const auto& exception : s.nonFatalExceptions) {
        s.service->SendNonFatalException(exception);
        TavrixLog::ErrorLog(exception.message, TAG);
    }
    for (const auto& message : s.nonFatalLogs) {
        s.service->SendNonFatalLog(message);
        TavrixLog::WarningLog(message, TAG);
    }
    // Cleared after both loops, so an exception thrown on the way keeps the reports, and a later
    // flush sends those already delivered once more.
    s.nonFatalExceptions.clear();
    s.nonFatalLogs.clear();
}

void TavrixCrashlytics::ResetForTests() {
    CrashState& s = S();
    std::lock_guard lock(s.mutex);
    s.service.reset();
    s.nonFatalExceptions.clear();
    s.nonFatalLogs.clear();
    s.cacheLimit = DEFAULT_CACHE_LIMIT;
    s.dropped = 0;
}

void TavrixCrashlytics::SetCacheLimitForTests(size_t limit) {
    std::lock_guard lock(S().mutex);
    S().cacheLimit = limit;
}

size_t TavrixCrashlytics::CachedExceptionCount() {
    std::lock_guard lock(S().mutex);
    return S().nonFatalExceptions.size();
}

size_t TavrixCrashlytics::CachedLogCount() {
    std::lock_guard lock(S().mutex);
    return S().nonFatalLogs.size();
}
