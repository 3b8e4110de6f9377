// The full-screen loader machine (interstitial, and the rewarded differences) on the scripted
// network: back-off and give-up, refused loads, time-outs and their recovery, the choice of the
// unit to show, learning from closed ads, and revenue that cannot be booked.
#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Ads/Services/TavrixAdsPrefs.h"
#include "TavrixSDK/Ads/Services/TavrixInterstitial.h"
#include "TavrixSDK/Ads/Services/TavrixRewarded.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// Takes the full-screen loaders through loading, failing, showing and closing on a scripted
// network, and checks the requests, the captured events and the stored index. A test scripts the
// units and sets the floor logic before it loads, then advances the clock past the scripted
// latency to let the answers in. What is learnt from a closed or given-up ad goes into the
// preference store, from where later loads take their rung.
class TavrixInterstitialTest : public testsupport::AdsTest {
protected:
    AdUnitService& Units() { return *TavrixAds::GetAdUnitService(); }
    TavrixInterstitial& Loader() { return *TavrixAds::GetInterstitialLoader(); }
    const AdUnit& NoFloor() { return *Units().GetInterstitialNoFloorAdUnit(); }
    const AdUnit& HighFloor() { return *Units().GetInterstitialHighFloorAdUnit(); }
    const AdUnit& Rung(size_t index) { return *Units().IncrementalList(AdType::Interstitial).at(index); }
    // A fill of 0 fails each load and 1 fills it, after the given latency; with the default 0.5 s,
    // advancing by 0.7 s takes in one answer but no retry.
    void Script(const AdUnit& unit, double fill, double cpm, double latency = 0.5) {
        services::SimulatedAdUnit simulated;
        simulated.FillProbability = fill;
        simulated.Cpm = cpm;
        simulated.LoadLatencySeconds = latency;
        network.SetUnit(unit.AdUnitId, simulated);
    }
    std::vector<double> RetryDelays() const {
        std::vector<double> delays;
        for (const auto& event : events) {
            if (event.name == "interstitial_load_failed") delays.push_back(std::get<double>(*event.Find("retry_delay")));
        }
        return delays;
    }
};

TEST_F(TavrixInterstitialTest, ANoFloorUnitBacksOffUpTo32SecondsAndIsNeverGivenUp) {
    Script(NoFloor(), 0.0, 12.0);
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Single, 1, 1);
    TavrixAds::LoadInterstitial();
    // The failures come at 0.5, 3, 7.5, 16, 32.5 and 65 s, and the span ends at 66 s, inside the
    // sixth wait, whose delay stays at 32 s instead of doubling to 64.
    Advance(2.0 + 4 + 8 + 16 + 32 + 6 * 0.5 + 1);  // each answer comes 0.5 s after its request
    EXPECT_EQ(RetryDelays(), (std::vector<double>{2, 4, 8, 16, 32, 32}));
    // A unit waiting for its retry still counts as loading, which keeps another call from
    // requesting it meanwhile.
    EXPECT_TRUE(Loader().IsLoading(NoFloor().AdUnitId));
    EXPECT_EQ(CountEvents("interstitial_load_request"), 1) << "retries pass neither the gate nor the request checks";
}

TEST_F(TavrixInterstitialTest, RetriesWaitOnGameTimeWhileAnAdHoldsTheGame) {
    Script(NoFloor(), 0.0, 12.0);
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Single, 1, 1);
    TavrixAds::LoadInterstitial();
    Advance(0.7);  // the first failure: a retry in 2 s of game time
    ASSERT_EQ(network.LoadRequests(NoFloor().AdUnitId), 1);
    engine::Time::SetTimeScale(0.0f);
    // Ten seconds of real time would cover the 2 s wait five times over; with the scale at 0 none
    // of it counts.
    Advance(10.0);
    EXPECT_EQ(network.LoadRequests(NoFloor().AdUnitId), 1);
    engine::Time::SetTimeScale(1.0f);
    Advance(2.1);
    EXPECT_EQ(network.LoadRequests(NoFloor().AdUnitId), 2);
}

TEST_F(TavrixInterstitialTest, AFlooredUnitIsGivenUpAfterItsRetryCountAndTheIncrementalKindRestarts) {
    // Multiple: the high-floor unit fails and is dropped at its second failure; no-floor fills.
    Script(HighFloor(), 0.0, 80.0);
    Script(NoFloor(), 1.0, 12.0);
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Multiple, 1, 1);
    TavrixAds::LoadInterstitial();
    // One retry is allowed here: the first failure comes at 0.5 s, the second request at 2.5 s and
    // the second failure at 3 s, all within these 3.3 s.
    Advance(0.7 + 2 + 0.6);
    EXPECT_EQ(network.LoadRequests(HighFloor().AdUnitId), 2);
    EXPECT_FALSE(Loader().IsLoading(HighFloor().AdUnitId));
    // Longer than 32 s, the longest delay of the back-off, so a retry still pending would show up.
    Advance(40.0);
    EXPECT_EQ(network.LoadRequests(HighFloor().AdUnitId), 2) << "a given-up unit was retried under Multiple";
    EXPECT_TRUE(Loader().IsCached(NoFloor().AdUnitId));

    // Incremental: the rung is given up, the index learns from the best cached unit (no floor at
    // CPM 12 -> the rung of 15) and the kind's load starts again after the delay.
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Incremental, 4, 1);
    Script(Rung(3), 0.0, 30.0);
    const int before = network.LoadRequests(Rung(3).AdUnitId);
    Loader().LoadInterstitial(&Rung(3));
    Advance(0.7 + 2 + 0.6);
    EXPECT_EQ(network.LoadRequests(Rung(3).AdUnitId), before + 2);
    EXPECT_EQ(TavrixAds::GetPrefs()->GetIncrementalAdUnitIndex(AdType::Interstitial), 1);
    // The stored index 1 now takes precedence over the start floor of 4, so the restart asks for
    // the rung of 15.
    Advance(4.5);
    EXPECT_TRUE(Logged("Starting new interstitial load process. Loading interstitial ad unit: " + Rung(3).AdUnitId));
    EXPECT_GE(network.LoadRequests(Rung(1).AdUnitId), 1) << "the restart did not load the learnt rung";
}

TEST_F(TavrixInterstitialTest, ALoadingUnitOrASecondIncrementalUnitIsNotRequestedAgain) {
    // The latency of 5 s keeps the first rung loading while the refused calls are made. One
    // incremental unit at a time may be loading or cached, so a different rung is turned away in
    // both states.
    Script(Rung(2), 1.0, 20.0, 5.0);
    Script(Rung(4), 1.0, 45.0, 5.0);
    Loader().LoadInterstitial(&Rung(2));
    // Drops the event of the accepted request, so that the count of 0 covers just the two refused
    // calls.
    ClearCaptured();
    Loader().LoadInterstitial(&Rung(2));
    Loader().LoadInterstitial(&Rung(4));
    EXPECT_EQ(CountEvents("interstitial_load_request"), 0);
    EXPECT_FALSE(Loader().IsLoading(Rung(4).AdUnitId));
    EXPECT_TRUE(Logged("An incremental floor ad unit is already loading: " + Rung(2).AdUnitId));
    Advance(5.5);
    ASSERT_TRUE(Loader().IsCached(Rung(2).AdUnitId));
    Loader().LoadInterstitial(&Rung(4));
    EXPECT_TRUE(Logged("An incremental floor ad unit is already loaded: " + Rung(2).AdUnitId));
}

TEST_F(TavrixInterstitialTest, ATimedOutRequestRecoversAfterTwoSecondsAndIgnoresItsLateFailures) {
    services::SimulatedAdUnit silent;
    silent.NeverAnswers = true;
    network.SetUnit(NoFloor().AdUnitId, silent);
    Loader().LoadInterstitial(&NoFloor());
    // Past the time-out at 30 s but before the recovery at 32 s, the window in which a late
    // failure has to be ignored.
    Advance(30.05);
    ASSERT_EQ(CountEvents("interstitial_load_timeout"), 1);
    EXPECT_TRUE(Loader().IsRecoverPending(NoFloor().AdUnitId));
    const services::MediationErrorInfo error{"NoFill", "late", "", ""};
    // Invoked on the test's own thread, the handler runs at once, so its effect can be checked
    // without a step.
    network.InterstitialEvents.OnLoadFailed.Invoke(NoFloor().AdUnitId, &error);
    EXPECT_TRUE(Logged("Ignoring late interstitial load failure after timeout: " + NoFloor().AdUnitId));
    EXPECT_EQ(CountEvents("interstitial_load_failed"), 0);
    Advance(2.1);
    EXPECT_EQ(network.LoadRequests(NoFloor().AdUnitId), 2) << "the recovery did not request anew";
    EXPECT_EQ(Loader().Generation(NoFloor().AdUnitId), 2);

    // A failure within 2 s of the new request is the old request's stale answer.
    ClearCaptured();
    // The new request is a fraction of a second old; accepting this failure would end a load that
    // is still open.
    network.InterstitialEvents.OnLoadFailed.Invoke(NoFloor().AdUnitId, &error);
    EXPECT_TRUE(Logged("Ignoring late interstitial load failure after timeout"));
    EXPECT_TRUE(Loader().IsLoading(NoFloor().AdUnitId));
    Loader().LoadInterstitial(&NoFloor());
    EXPECT_EQ(CountEvents("interstitial_load_request"), 0) << "a unit still loading was requested again";
}

TEST_F(TavrixInterstitialTest, MultipleShowsAReadyHighFloorAdWithoutKnownRevenueFirst) {
    // By CPM alone the no-floor ad at 20 would beat the high-floor one at 0; under Multiple it is
    // enough that the high-floor unit is ready.
    Script(HighFloor(), 1.0, 0.0);
    Script(NoFloor(), 1.0, 20.0);
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Multiple, 1, 1);
    TavrixAds::LoadInterstitial();
    Advance(0.7);
    ASSERT_TRUE(TavrixAds::IsInterstitialReady());
    TavrixAds::ShowInterstitial();
    EXPECT_EQ(network.ShowingAdUnitId(), HighFloor().AdUnitId);
    network.CloseShowing(true);
    Step();

    // With nothing ready the no-floor unit is still asked to show, and fails to display.
    ClearCaptured();
    TavrixAds::ShowInterstitial();
    Step();
    EXPECT_EQ(CountEvents("interstitial_request"), 1);
    EXPECT_EQ(std::get<std::string>(*LastEvent("interstitial_request")->Find("ad_unit_id")), NoFloor().AdUnitId);
}

TEST_F(TavrixInterstitialTest, AfterANoFloorAdACachedIncrementalUnitIsChosenOverABetterPayer) {
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Incremental, 1, 1);
    Script(NoFloor(), 1.0, 90.0);
    Script(Rung(0), 1.0, 11.0);
    Loader().LoadInterstitial(&NoFloor());
    Advance(0.7);
    // Showing a no-floor ad sets up the condition under test, since the choice depends on the kind
    // of ad shown last.
    Loader().ShowInterstitial(&NoFloor());
    network.CloseShowing(true);
    Step();
    // The shown ad is used up, so the no-floor unit has to load again to stand as a rival, at 90
    // against 11.
    Loader().LoadInterstitial(&NoFloor());
    Loader().LoadInterstitial(&Rung(0));
    Advance(0.7);
    EXPECT_EQ(Loader().GetHighValueAdUnitIdOnIncrementalLogic(&Rung(0)), &Rung(0));
}

TEST_F(TavrixInterstitialTest, AClosedIncrementalAdLearnsFromTheBestPairAndAnUnusableRevenueTeachesNothing) {
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Incremental, 1, 1);
    Script(Rung(3), 1.0, 35.0);
    Script(NoFloor(), 1.0, 50.0);
    Loader().LoadInterstitial(&Rung(3));
    Loader().LoadInterstitial(&NoFloor());
    Advance(0.7);
    // Both units must be cached before this show, because the index learns from the no-floor pair
    // left in the cache: its 50 leads to 65 at index 5, while the shown ad's 35 alone would give
    // 30 at index 3. The history and the last seen value take the shown ad's 35.
    Loader().ShowInterstitial(&Rung(3));
    network.CloseShowing(true);
    Step();
    TavrixAdsPrefs& prefs = *TavrixAds::GetPrefs();
    EXPECT_EQ(prefs.GetLastFiveCpmValues(AdType::Interstitial), std::vector<double>{35});
    EXPECT_DOUBLE_EQ(prefs.GetLastSeenIncrementalCpm(AdType::Interstitial), 35);
    EXPECT_EQ(prefs.GetIncrementalAdUnitIndex(AdType::Interstitial), 5) << "the no-floor pair at CPM 50 sets the ceiling 65";

    // A close whose revenue is not a number stores nothing.
    Script(Rung(3), 1.0, std::numeric_limits<double>::quiet_NaN());
    Loader().LoadInterstitial(&Rung(3));
    Advance(0.7);
    Loader().ShowInterstitial(&Rung(3));
    network.CloseShowing(true);
    Step();
    EXPECT_EQ(prefs.GetLastFiveCpmValues(AdType::Interstitial), std::vector<double>{35});

    // Under Multiple nothing is learnt.
    TavrixAds::SetInterstitialRemoteValues(AdFloorLogicType::Multiple, 1, 1);
    Script(Rung(3), 1.0, 35.0);
    Loader().LoadInterstitial(&Rung(3));
    Advance(0.7);
    Loader().ShowInterstitial(&Rung(3));
    network.CloseShowing(true);
    Step();
    EXPECT_EQ(prefs.GetLastFiveCpmValues(AdType::Interstitial), std::vector<double>{35});
}

TEST_F(TavrixInterstitialTest, RevenueIsRelayedFromAnyThreadOnceAndUnusableRevenueNotAtAll) {
    int paid = 0;
    auto connection = TavrixAds::InterstitialCallbacks()->OnAdRevenuePaidEvent.Subscribe(
        [&paid](const std::string&, const AdInfo&) { ++paid; });
    services::MediationAdInfo info;
    info.AdUnitId = NoFloor().AdUnitId;
    info.Revenue = 0.02;
    // The lambda borrows info by reference, which holds because the join comes before info changes
    // or goes away. The event waits until the next step, so the plain counter is raised on the
    // test's thread and needs no lock.
    std::thread worker([&] { network.InterstitialEvents.OnRevenuePaid.Invoke(info.AdUnitId, info); });
    worker.join();
    EXPECT_EQ(paid, 0) << "handled on the network's thread";
    Step();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(CountEvents("interstitial_ad_revenue_paid"), 1);

    for (double revenue : {std::numeric_limits<double>::quiet_NaN(), -0.5}) {
        info.Revenue = revenue;
        network.InterstitialEvents.OnRevenuePaid.Invoke(info.AdUnitId, info);
    }
    // Without this step the two events could still be waiting, and the unchanged counts would
    // prove nothing.
    Step();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(CountEvents("interstitial_ad_revenue_paid"), 1);
}

TEST_F(TavrixInterstitialTest, TheRewardedLoaderPassesOnTheRewardBeforeTheClose) {
    const AdUnit& rewardedNoFloor = *Units().GetRewardedNoFloorAdUnit();
    // Both handlers append to this one list, which makes the order of two separate events
    // comparable.
    std::vector<std::string> order;
    auto reward = TavrixAds::RewardedCallbacks()->OnAdReceivedRewardEvent.Subscribe(
        [&](const std::string&, const AdReward&, const AdInfo&) { order.push_back("reward"); });
    auto hidden = TavrixAds::RewardedCallbacks()->OnAdHiddenEvent.Subscribe(
        [&](const std::string&, const AdInfo&) { order.push_back("hidden"); });
    TavrixAds::LoadRewarded();
    Advance(1.1);
    ASSERT_TRUE(TavrixAds::IsRewardedReady());
    TavrixAds::ShowRewarded();
    Advance(5.5);  // the stand-in card counts down and closes by itself
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "hidden"}));
    EXPECT_EQ(CountEvents("rewarded_received_reward"), 1);
    EXPECT_EQ(CountEvents("rewarded_hidden"), 1);

    // An empty unit shows nothing and sends nothing.
    ClearCaptured();
    // A copy, so clearing the id leaves the service's own unit as it was.
    AdUnit empty = rewardedNoFloor;
    empty.AdUnitId.clear();
    TavrixAds::GetRewardedLoader()->ShowRewarded(&empty);
    EXPECT_EQ(CountEvents("rewarded_request"), 0);
}

}  // namespace
