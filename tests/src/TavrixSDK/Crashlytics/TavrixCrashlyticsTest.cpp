/*
 * Checks how reports are held back until the readiness callback returns true, then delivered. Each
 * test drives the static TavrixCrashlytics calls and compares two outputs: what the local service
 * received and which lines the log capture saw. The class under test keeps global state, so the
 * fixture resets it on both sides of a test and lends it a service and a flag that it owns.
 * Initialize comes before the reports in most tests; the first one also sends some earlier to show
 * the difference.
 */
#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "services/Crash/LocalCrashReportService.h"
#include "tests/support/SdkTestSupport.h"

namespace {

const std::string kWarn = "<color=#D4D223>[Warning][Crashlytics]: ";
const std::string kError = "<color=#DB161B>[Error][Crashlytics]: ";
const std::string kEnd = "</color>";

class TavrixCrashlyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TavrixCrashlytics::ResetForTests();
        services::ICrashReportService::SetCurrent(&_service);
        // The callback reads the flag at every call, so a test switches readiness just by
        // assigning _ready. It captures the fixture, which is why TearDown has to clear it.
        TavrixCrashlytics::GetFirebaseInitialized = [this] { return _ready.load(); };
    }
    void TearDown() override {
        TavrixCrashlytics::ResetForTests();
        TavrixCrashlytics::GetFirebaseInitialized = nullptr;
        // The service is a member of the fixture, so the global pointer must be dropped before the
        // fixture is destroyed.
        services::ICrashReportService::SetCurrent(nullptr);
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        // Flattens each received record to "call:message", for example "log:quiet", so one vector
        // comparison checks kind, text and order together.
        for (const auto& r : _service.Received())
            calls.push_back(r["call"].get<std::string>() + ":" + r["message"].get<std::string>());
        return calls;
    }

    SdkLogCapture _log;
    services::LocalCrashReportService _service;
    // Atomic because the racing test sets it on one thread while another is sending reports.
    std::atomic<bool> _ready{false};
};

TEST_F(TavrixCrashlyticsTest, ReportsWaitUntilReadyThenGoExceptionsFirstAndMessagesAsWarnings) {
    TavrixCrashlytics::SendNonFatalLog("lock below zero", false);  // before the SDK starts
    TavrixCrashlytics::SendNonFatalLogSilently("dropped: no sender yet");
    TavrixCrashlytics::Initialize();
    TavrixCrashlytics::SendNonFatalException(std::runtime_error("bundle failed"));
    TavrixCrashlytics::SendNonFatalLogSilently("roll failed");
    EXPECT_TRUE(_service.Received().empty());
    // Two of the three cached reports are logs: the one sent before Initialize and "roll failed".
    // The silent one sent before Initialize is not counted.
    EXPECT_EQ(TavrixCrashlytics::CachedExceptionCount(), 1u);
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 2u);
    EXPECT_TRUE(_log.Contains("[Info][Crashlytics]: Firebase not initialized, skipping Crashlytics log"));
    EXPECT_TRUE(_log.Contains("[Info][Crashlytics]: Firebase not initialized, skipping Crashlytics exception logging"));

    _ready = true;
    _log.Clear();
    TavrixCrashlytics::SendCachedExceptionLogs();
    // The exception was reported after "lock below zero" yet arrives first, since the flush
    // empties the exception cache before the log cache.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"record_exception:bundle failed", "log:lock below zero", "log:roll failed"}));
    EXPECT_EQ(_service.Received()[0]["type"], "std::runtime_error");
    EXPECT_EQ(_log.Lines(), (std::vector<std::string>{"[Info][Crashlytics]: Sending cached exception logs to Crashlytics",
                                                      kError + "bundle failed" + kEnd, kWarn + "lock below zero" + kEnd,
                                                      kWarn + "roll failed" + kEnd}));

    // A second flush sends nothing new.
    _log.Clear();
    TavrixCrashlytics::SendCachedExceptionLogs();
    // Received() is never cleared here, so the total staying at 3 shows that the first flush
    // emptied both caches.
    EXPECT_EQ(_service.Received().size(), 3u);
    EXPECT_EQ(_log.Lines(), (std::vector<std::string>{"[Info][Crashlytics]: Sending cached exception logs to Crashlytics"}));
}

TEST_F(TavrixCrashlyticsTest, OnceReadyReportsGoAtOnceWithTheirSeverity) {
    TavrixCrashlytics::Initialize();
    _ready = true;
    _log.Clear();
    TavrixCrashlytics::SendNonFatalLog("remote value bad", true);
    TavrixCrashlytics::SendNonFatalLog("file missing", false);
    TavrixCrashlytics::SendNonFatalLogSilently("quiet");
    TavrixCrashlytics::SendNonFatalException(services::NonFatalException{"ParseError", "bad json"});
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"log:remote value bad", "log:file missing", "log:quiet", "record_exception:bad json"}));
    // The bool picks warning (true) or error (false). The silent report reaches the service but
    // leaves no line here.
    EXPECT_EQ(_log.Lines(), (std::vector<std::string>{kWarn + "remote value bad" + kEnd, kError + "file missing" + kEnd,
                                                      kError + "bad json" + kEnd}));
}

TEST_F(TavrixCrashlyticsTest, FlushBeforeReadinessOrAFailingClientKeepsTheCaches) {
    TavrixCrashlytics::Initialize();
    TavrixCrashlytics::SendNonFatalLog("a", true);
    TavrixCrashlytics::SendCachedExceptionLogs();
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u);
    EXPECT_TRUE(_service.Received().empty());

    _ready = true;
    _service.FailNextCalls(1);
    // The failed send must leave the entry cached, so that the next flush can deliver it, and
    // deliver it once.
    EXPECT_THROW(TavrixCrashlytics::SendCachedExceptionLogs(), std::runtime_error);
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u);
    TavrixCrashlytics::SendCachedExceptionLogs();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"log:a"}));
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 0u);
}

TEST_F(TavrixCrashlyticsTest, AnOfflineCacheKeepsTheNewestAndWarnsOnce) {
    TavrixCrashlytics::Initialize();
    TavrixCrashlytics::SetCacheLimitForTests(3);
    _log.Clear();
    // With a limit of 3, m4 pushes out m1, m5 pushes out m2 and m6 pushes out m3. Three drops must
    // still give a single warning line.
    for (int i = 1; i <= 6; ++i) TavrixCrashlytics::SendNonFatalLog("m" + std::to_string(i), true);
    int warnings = 0;
    for (const auto& line : _log.Lines()) warnings += line.rfind(kWarn, 0) == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    _ready = true;
    _log.Clear();
    TavrixCrashlytics::SendCachedExceptionLogs();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"log:m4", "log:m5", "log:m6"}));
    EXPECT_TRUE(_log.Contains(kWarn + "3 crash reports were dropped while Firebase was not ready" + kEnd));
}

// Readiness comes on another thread while reports keep arriving: each is sent exactly once.
TEST_F(TavrixCrashlyticsTest, ReportsRacingTheFlushAreSentExactlyOnce) {
    TavrixCrashlytics::Initialize();
    constexpr int kReports = 150;
    std::thread reporter([] {
        for (int i = 0; i < kReports; ++i) TavrixCrashlytics::SendNonFatalLogSilently("r" + std::to_string(i));
    });
    std::thread backend([this] {
        // A flush that finds the flag false keeps the caches, and no later flush would come to
        // empty them.
        _ready = true;  // set before the flush, as the service's start-up does
        TavrixCrashlytics::SendCachedExceptionLogs();
    });
    reporter.join();
    backend.join();
    // Cached and direct sends may interleave, so order is not compared. The total exposes extra
    // sends and the count per name exposes lost ones.
    std::multiset<std::string> calls;
    for (const auto& c : Calls()) calls.insert(c);
    EXPECT_EQ(calls.size(), static_cast<size_t>(kReports));
    for (int i = 0; i < kReports; ++i) EXPECT_EQ(calls.count("log:r" + std::to_string(i)), 1u) << i;
}

}  // namespace
