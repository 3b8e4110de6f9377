// The banner loader: retries with back-off on real time, recreation after a load time-out, and
// destruction cancelling what is pending.
#include <gtest/gtest.h>

#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Ads/Services/TavrixBanner.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// Runs the banner loader against a scripted network and measures when it sends its next request. A
// test scripts the unit first, then creates the banner and moves the clock on, since answers and
// retries arrive as time passes. The waits are worked out from request counts and the fixture's
// real-time clock, not from the loader's own figures.
class TavrixBannerTest : public testsupport::AdsTest {
protected:
    const AdUnit& Banner() { return *TavrixAds::GetAdUnitService()->GetBannerAdUnit(); }
    TavrixBanner& Loader() { return *TavrixAds::GetBannerLoader(); }
    void ScriptFill(double fill) {
        services::SimulatedAdUnit unit;
        unit.FillProbability = fill;
        unit.LoadLatencySeconds = 0.0;
        network.SetUnit(Banner().AdUnitId, unit);
    }
    // Real seconds from now to the next load request of the banner.
    double SecondsToNextRequest(double limit = 70.0) {
        // Counting from the present number leaves earlier requests out. If none follows, the loop
        // ends at the limit of 70 s, above the longest wait of 64 s, so the test fails instead of
        // hanging.
        const int before = network.LoadRequests(Banner().AdUnitId);
        const double start = realtime;
        while (network.LoadRequests(Banner().AdUnitId) == before && realtime - start < limit) Step();
        return realtime - start;
    }
};

TEST_F(TavrixBannerTest, FailuresBackOffFromTwoToSixtyFourSecondsAndASuccessStartsOver) {
    ScriptFill(0.0);
    engine::Time::SetTimeScale(0.0f);  // the banner's waits are real time
    TavrixAds::CreateBanner();
    Step();
    std::vector<int> waits;
    for (int i = 0; i < 7; ++i) {
        waits.push_back(static_cast<int>(SecondsToNextRequest() + 0.5));
        // Lets the failure of the request just counted arrive, so that the next wait is scheduled
        // before it is measured.
        Step();
    }
    EXPECT_EQ(waits, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    ScriptFill(1.0);
    SecondsToNextRequest();
    Step();
    EXPECT_EQ(Loader().RetryAttempt(), 0);
    ScriptFill(0.0);
    TavrixAds::LoadBanner();
    Step();
    EXPECT_EQ(static_cast<int>(SecondsToNextRequest() + 0.5), 2);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TavrixBannerTest, DestroyingCancelsTheRetryAndTheTimeOut) {
    ScriptFill(0.0);
    TavrixAds::CreateBanner();
    Step();
    ASSERT_TRUE(Loader().HasScheduledRetry());
    TavrixAds::DestroyBanner();
    EXPECT_FALSE(Loader().HasScheduledRetry());
    EXPECT_FALSE(Loader().LoadGate().HasLoadTimeout(Banner().AdUnitId));
    const int requests = network.LoadRequests(Banner().AdUnitId);
    // Outlasts both the longest back-off of 64 s and the load time-out of 30 s.
    Advance(70.0);
    EXPECT_EQ(network.LoadRequests(Banner().AdUnitId), requests);
}

TEST_F(TavrixBannerTest, ALoadWithoutAnswerRecreatesTheBanner) {
    services::SimulatedAdUnit silent;
    silent.NeverAnswers = true;
    network.SetUnit(Banner().AdUnitId, silent);
    TavrixAds::CreateBanner();
    // Just past the 30 s time-out: one request comes from the creation and one from the
    // recreation, which starts a time-out of its own.
    Advance(30.2);
    EXPECT_TRUE(Logged("Banner load timed out for ad unit: " + Banner().AdUnitId));
    EXPECT_TRUE(Logged("Recreating banner after load timeout: " + Banner().AdUnitId));
    EXPECT_EQ(network.LoadRequests(Banner().AdUnitId), 2);
    EXPECT_TRUE(Loader().LoadGate().HasLoadTimeout(Banner().AdUnitId));
}

TEST_F(TavrixBannerTest, WithoutABannerUnitTheFacadeDoesNothingAndATimeOutOnlyLogs) {
    // With the table empty the test names an id itself, because Banner() relies on a configured
    // unit.
    TavrixAds::GetAdUnitService()->SetAdUnitTable({});
    TavrixAds::CreateBanner();
    EXPECT_FALSE(network.IsBannerCreated());
    EXPECT_EQ(TavrixAds::GetBannerLayout(), services::MediationRect{});
    Loader().LoadGate().StartLoadTimeout("gone", [](const std::string&) {});
    Loader().RequestMaxLoad("gone");
    Advance(30.2);
    EXPECT_TRUE(Logged("Banner load timed out for ad unit: gone"));
    EXPECT_FALSE(Logged("Recreating banner"));
}

}  // namespace
