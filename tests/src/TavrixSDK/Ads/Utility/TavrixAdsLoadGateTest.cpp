// The load gate's answer time-outs and its quiet time after a closed ad, on a manual real-time
// clock (frames of 0.1 s).
#include <gtest/gtest.h>

#include "TavrixSDK/Ads/Utility/TavrixAdsLoadGate.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// Holds a gate and a record of the loads that ran, each with its real time, so a test can tell a
// held load from one that ran at once.
class TavrixAdsLoadGateTest : public testsupport::AdsTest {
protected:
    // The small margin absorbs rounding in the summed 0.1 s frames; without it a sum just short of
    // the target would cost one more frame.
    void AdvanceTo(double time) {
        while (realtime + 1e-9 < time) Step();
    }
    TavrixAdsLoadGate gate;
    std::vector<std::pair<std::string, double>> runs;  // which request ran, and when
    std::function<void()> Load(const std::string& name) {
        return [this, name] { runs.emplace_back(name, realtime); };
    }
    // Uses the gate as a caller would: true means the gate took the load, false means the caller
    // has to run it itself.
    bool Request(const std::string& name) {
        if (gate.TryDeferLoad(Load(name))) return true;
        Load(name)();
        return false;
    }
};

TEST_F(TavrixAdsLoadGateTest, OneDeferredLoadRunsAtTheEndOfTheQuietTime) {
    gate.Initialize();
    AdvanceTo(100.0);
    gate.MarkWatched();
    AdvanceTo(103.0);
    EXPECT_TRUE(Request("first"));
    AdvanceTo(105.0);
    // The gate answers true here as well but keeps a single pending load, so this one is dropped
    // and never appears in runs.
    EXPECT_TRUE(Request("second"));
    AdvanceTo(108.0);
    gate.MarkWatched();  // moves the quiet time to 118, not the pending run
    AdvanceTo(110.5);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, "first");
    // The quiet time is 10 s from the mark at 100. The tolerance allows for one 0.1 s frame.
    EXPECT_NEAR(runs[0].second, 110.0, 0.11);
    // The first run freed the pending slot, so the gate can hold a new load until 118.
    EXPECT_TRUE(Request("during the second quiet time"));
    AdvanceTo(118.5);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[1].second, 118.0, 0.11);
    EXPECT_FALSE(Request("after"));
    EXPECT_EQ(runs.size(), 3u);
}

TEST_F(TavrixAdsLoadGateTest, TimeOutsRestartStopAndRunOnRealTimeWhileTheGameStandsStill) {
    gate.Initialize();
    std::vector<std::string> timedOut;
    // Scaled time stops here, so a time-out that counted game time would never end.
    engine::Time::SetTimeScale(0.0f);  // a full-screen ad is up
    const double start = realtime;
    gate.StartLoadTimeout("a", [&](const std::string& id) { timedOut.push_back(id); });
    gate.StartLoadTimeout("b", [&](const std::string& id) { timedOut.push_back(id); });
    Advance(20.0);
    // A time-out lasts 30 s. Restarting a at 20 s replaces both its end, now 50 s instead of 30 s,
    // and its callback.
    gate.StartLoadTimeout("a", [&](const std::string& id) { timedOut.push_back(id + " again"); });
    gate.StopLoadTimeout("b");
    AdvanceTo(start + 30.5);
    EXPECT_TRUE(timedOut.empty()) << "the restarted time-out kept its old end, or a stopped one ran";
    AdvanceTo(start + 50.5);
    EXPECT_EQ(timedOut, std::vector<std::string>{"a again"});
    EXPECT_FALSE(gate.HasLoadTimeout("a"));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TavrixAdsLoadGateTest, ResetForgetsTheQuietTimeAndThePendingLoad) {
    gate.Initialize();
    gate.MarkWatched();
    EXPECT_TRUE(Request("held"));
    gate.Reset();
    EXPECT_FALSE(gate.HasDeferredLoad());
    // Goes beyond the 10 s quiet time, when a load still pending would have run.
    Advance(12.0);
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(Request("open"));
}

}  // namespace
