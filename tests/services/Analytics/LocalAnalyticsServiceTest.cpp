#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "services/Analytics/LocalAnalyticsService.h"

namespace {

using services::DependencyStatus;
using services::LocalAnalyticsService;

TEST(LocalAnalyticsServiceTest, TheDependencyCheckAnswersAsScripted) {
    char pattern[] = "/tmp/analytics-standin-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    engine::io::Files::SetPersistentDir(dir);
    LocalAnalyticsService service;

    // Healthy by default, answering on another thread like the real client.
    std::thread::id answeredOn;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    service.CheckAndFixDependencies([&](DependencyStatus s) {
        answeredOn = std::this_thread::get_id();
        status = s;
    });
    service.WaitForWorkers();
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_NE(answeredOn, std::this_thread::get_id());

    // Held until the test lets it go, with a failing status.
    service.ScriptDependencyCheck(DependencyStatus::UnavailableMissing, LocalAnalyticsService::CheckDelivery::Held);
    bool answered = false;
    service.CheckAndFixDependencies([&](DependencyStatus s) {
        answered = true;
        status = s;
    });
    EXPECT_FALSE(answered);
    service.CompleteHeldCheck();
    EXPECT_TRUE(answered);
    EXPECT_EQ(status, DependencyStatus::UnavailableMissing);

    service.LogEvent("app_open", {{"level", std::string("3")}, {"count", int64_t{2}}, {"ratio", 0.5}});
    std::ifstream in(dir / "services" / "analytics.jsonl");
    std::string last;
    for (std::string line; std::getline(in, line);) last = line;
    const auto record = nlohmann::json::parse(last);
    EXPECT_EQ(record["name"], "app_open");
    EXPECT_EQ(record["parameters"],
              nlohmann::json::parse(R"([{"name":"level","value":"3"},{"name":"count","value":2},{"name":"ratio","value":0.5}])"));
    EXPECT_TRUE(record.contains("utc_ms"));

    engine::io::Files::SetPersistentDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A long session (levels in a row, an automatic player) must not hold every event in memory:
// a bounded service keeps its latest records and the file keeps them all; a test's own
// instance keeps everything it received.
TEST(LocalAnalyticsServiceTest, ABoundedServiceKeepsItsLatestRecordsAndTheFileKeepsAll) {
    char pattern[] = "/tmp/analytics-standin-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    engine::io::Files::SetPersistentDir(dir);
    LocalAnalyticsService bounded(3);
    LocalAnalyticsService everything;
    for (int i = 0; i < 5; ++i) {
        bounded.LogEvent("level_" + std::to_string(i), {});
        everything.LogEvent("level_" + std::to_string(i), {});
    }
    const auto kept = bounded.Received();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front()["name"], "level_2");
    EXPECT_EQ(kept.back()["name"], "level_4");
    EXPECT_EQ(everything.Received().size(), 5u);

    std::ifstream in(dir / "services" / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 10);

    engine::io::Files::SetPersistentDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The process-wide service sees one check per start; a run of many starts in one process (the
// automatic player's worker) must not keep a finished thread, and its stack, for each of them.
TEST(LocalAnalyticsServiceTest, AnsweredChecksLeaveNoThreadStacksBehind) {
    char pattern[] = "/tmp/analytics-standin-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    engine::io::Files::SetPersistentDir(dir);
    auto mappings = [] {
        std::ifstream maps("/proc/self/maps");
        int count = 0;
        for (std::string line; std::getline(maps, line);) ++count;
        return count;
    };
    {
        LocalAnalyticsService service;
        const int before = mappings();
        constexpr int CHECKS = 40;
        for (int i = 0; i < CHECKS; ++i) {
            std::promise<void> answered;
            service.CheckAndFixDependencies([&answered](DependencyStatus) { answered.set_value(); });
            answered.get_future().wait();
        }
        // An unjoined thread keeps its stack and guard page mapped: two mappings each.
        EXPECT_LT(mappings() - before, CHECKS / 2);
        service.WaitForWorkers();
    }
    engine::io::Files::SetPersistentDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
