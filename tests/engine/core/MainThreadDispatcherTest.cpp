/*
 * Exercises the static MainThreadDispatcher queue, which takes callbacks from several threads and
 * runs them when RunPending is called. One test pins order, deferral and exception handling on a
 * single thread; the other lets workers enqueue while the main thread drains. The queue outlives a
 * single test, so the fixture clears it before and after each one.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/core/MainThreadDispatcher.h"

namespace {

using engine::MainThreadDispatcher;

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadDispatcher::Clear(); }
    void TearDown() override {
        MainThreadDispatcher::Clear();
        // A test's sink captures a local vector by reference, so it must not stay installed after
        // the test.
        engine::SetEngineLogSink({});
    }
};

TEST_F(MainThreadDispatcherTest, RunsInOrderAndDefersWorkQueuedWhileRunning) {
    std::vector<std::string> ran;
    std::vector<std::string> logged;
    engine::SetEngineLogSink([&](engine::EngineLogLevel, std::string_view m) { logged.emplace_back(m); });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("a"); });
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("b");
        // Work queued by a running callback waits for the next RunPending, so a callback that
        // requeues itself cannot keep one drain going forever.
        MainThreadDispatcher::Enqueue([&] { ran.push_back("next frame"); });
    });
    // The exception is caught and logged, and "c" still runs after it.
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("bad callback"); });
    MainThreadDispatcher::Enqueue({});  // ignored
    MainThreadDispatcher::Enqueue([&] { ran.push_back("c"); });

    MainThreadDispatcher::RunPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("bad callback"), std::string::npos);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 1u);

    MainThreadDispatcher::RunPending();
    EXPECT_EQ(ran.back(), "next frame");
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, WorkFromOtherThreadsRunsOnTheMainThreadInPerThreadOrder) {
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(THREADS);
    // This flag and the vectors need no lock, because the callbacks touching them run on the
    // thread that calls RunPending.
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                MainThreadDispatcher::Enqueue([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                    seen[t].push_back(i);
                });
            }
        });
    }
    bool workerThinksItIsMain = true;
    std::thread([&] { workerThinksItIsMain = MainThreadDispatcher::IsMainThread(); }).join();
    EXPECT_FALSE(workerThinksItIsMain);
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
    // Drain while the workers are still queueing, as a frame loop would.
    size_t total = 0;
    // Repeats until all 4 * 500 = 2000 callbacks have run.
    while (total < THREADS * PER_THREAD) {
        MainThreadDispatcher::RunPending();
        total = 0;
        for (const auto& s : seen) total += s.size();
    }
    for (auto& w : workers) w.join();
    EXPECT_TRUE(allOnMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<size_t>(PER_THREAD));
        // Order is promised only within one thread; how the threads interleave is left open.
        for (int i = 0; i < PER_THREAD; ++i) EXPECT_EQ(s[i], i);
    }
}

}  // namespace
