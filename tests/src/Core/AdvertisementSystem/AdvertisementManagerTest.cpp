// The advertisement gates by level, cool-down and removal of ads, the remote floor settings,
// the daily first-interstitial reward and the revenue totals.
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/LODManager.h"
#include "ApplicationScope/Managers/MaxSdkManager.h"
#include "Core/TimeSystem/TimeManager.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"
#include "support/ScopedOverride.h"
#include "tests/support/AdsTestSupport.h"

namespace {

class AdvertisementManagerTest : public testsupport::AdvertisementTest {};

TEST_F(AdvertisementManagerTest, TheLevelCoolDownTakesTheFirstEntryAboveTheLevelOrTheWidestOne) {
    struct Case {
        const char* table;
        int level;
        int secondsSinceLastAd;
        bool ended;
    };
    const Case cases[] = {
        {"1-22=3,23-10000=3", 21, 3, true},
        {"1-22=3,23-10000=3", 22, 2, false},
        // A row's limit is exclusive: level 22 already takes the next row.
        {"1-22=3,23-10000=60", 21, 3, true},
        {"1-22=3,23-10000=60", 22, 3, false},
        {"1-22=3,23-10000=60", 22, 60, true},
        {"1-22=0,23-10000=60", 5, 59, false},  // interval 0 falls back to the widest entry
        {"1-22=0,23-10000=60", 5, 60, true},
        {"5-10=30", 12, 29, false},  // no entry above the level: the widest one
        {"5-10=30", 12, 30, true},
        {"5-10=30", 7, 30, true},
    };
    const int64_t now = TimeManager::GetTimeStatic();
    for (const Case& c : cases) {
        RemoteValues::InterstitialLevelIntervals = *RemoteConfigService::ParseInterstitialLevelIntervals(c.table);
        SetLastAdShown(now - c.secondsSinceLastAd);
        EXPECT_EQ(AdvertisementManager::IsInterstitialIntervalEnded(c.level), c.ended) << c.table << " level " << c.level;
    }
    for (const char* bad : {"1-22=3,23-10000=3,", "1-22=3;23-10000=3", ""}) {
        EXPECT_FALSE(RemoteConfigService::ParseInterstitialLevelIntervals(bad).has_value()) << bad;
    }
    // A stamp in the future (the clock went back) blocks until now catches up; 0 never blocks.
    RemoteValues::InterstitialLevelIntervals = *RemoteConfigService::ParseInterstitialLevelIntervals("1-22=3");
    SetLastAdShown(now + 100);
    EXPECT_FALSE(AdvertisementManager::IsInterstitialIntervalEnded(5));
    SetLastAdShown(0);
    EXPECT_TRUE(AdvertisementManager::IsInterstitialIntervalEnded(5));
}

TEST_F(AdvertisementManagerTest, GatesFollowTheLevelTheRemoteRecordsRemovalOfAdsAndTheDebugSwitches) {
    LoadAds();
    SetLastAdShown(0);
    EXPECT_TRUE(AdvertisementManager::IsInterstitialReady(false));
    EXPECT_TRUE(AdvertisementManager::IsRewardedAdAvailable());
    EXPECT_TRUE(AdvertisementManager::IsRewardedAdReady());
    EXPECT_TRUE(AdvertisementManager::IsBannerAvailable());

    dataScope->SetCurrentLevel(14);
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady(false));
    EXPECT_FALSE(AdvertisementManager::IsRewardedAdAvailable());
    EXPECT_FALSE(AdvertisementManager::IsBannerAvailable());
    AdvertisementManager::ToggleBanner(true);
    EXPECT_FALSE(AdvertisementManager::IsBannerShown()) << "the banner showed below its first level";
    EXPECT_FALSE(network.IsBannerCreated());
    // Each first level itself already shows its ad.
    dataScope->SetCurrentLevel(RemoteValues::InterstitialAdData.FirstLevel);
    EXPECT_TRUE(AdvertisementManager::IsInterstitialReady(false));
    dataScope->SetCurrentLevel(RemoteValues::RewardedAdData.FirstLevel);
    EXPECT_TRUE(AdvertisementManager::IsRewardedAdAvailable());
    dataScope->SetCurrentLevel(RemoteValues::BannerAdData.FirstLevel);
    EXPECT_TRUE(AdvertisementManager::IsBannerAvailable());
    dataScope->SetCurrentLevel(20);

    // Removal of ads closes interstitials and the banner, never rewarded ads.
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, 1);
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady(false));
    EXPECT_FALSE(AdvertisementManager::IsBannerAvailable());
    EXPECT_TRUE(AdvertisementManager::IsRewardedAdReady());
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, 0);

    // The background kind waits for its own timer.
    SetLastAdShown(TimeManager::GetTimeStatic() - 4);
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady(true));
    SetLastAdShown(TimeManager::GetTimeStatic() - 5);
    EXPECT_TRUE(AdvertisementManager::IsInterstitialReady(true));

    AdvertisementManager::DebuggerInterActive = false;
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady(false));
    AdvertisementManager::DebuggerInterActive = true;

    // The rewarded skip of development builds completes every show at once, without an ad.
    AdvertisementManager::DebuggerRewardedSkipActive = true;
    int completed = 0;
    int failed = 0;
    AdvertisementManager::ShowRewardedAd(
        "rewarded_hint", [&] { ++completed; }, [&] { ++failed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(network.ShowCount(), 0);
    AdvertisementManager::DebuggerRewardedSkipActive = false;

    // Before the start every gate is closed and nothing is shown.
    AdvertisementManager::Reset();
    EXPECT_FALSE(AdvertisementManager::IsInterstitialReady(false));
    EXPECT_FALSE(AdvertisementManager::IsRewardedAdAvailable());
    EXPECT_FALSE(AdvertisementManager::IsBannerAvailable());
    EXPECT_FALSE(AdvertisementManager::TryConsumeDailyInterstitialReward());
    AdvertisementManager::ShowInterstitial(
        false, [&] { ++completed; }, [&] { ++failed; });
    EXPECT_EQ(network.ShowCount(), 0);
}

// No silent button: below each gate the ads monitor's buttons say which gate is closed; with
// the gates open they show the ad, and its end replaces the line.
TEST_F(AdvertisementManagerTest, TheAdsMonitorButtonsSayWhichGateIsClosedAndReportTheShownAdsEnd) {
    AdUnitStateDebugger monitor;
    monitor.Initialize();
    AdUnitStateDebuggerOverlay& overlay = *monitor.GetOverlay();
    overlay.ClickShowInterstitial();
    EXPECT_EQ(overlay.StatusText(), "Show Interstitial: nothing is connected to it.");
    MaxSdkManager::ConnectAdsMonitorButtons(overlay);

    SetLastAdShown(0);
    struct Case {
        const char* name;
        std::function<void()> close;
        std::function<void()> reopen;
        const char* interstitial;
        const char* rewarded;  // nullptr: the rewarded gate stays open
    };
    const Case cases[] = {
        {"nothing loaded", [] {}, [] {}, "Interstitial not shown: no interstitial is loaded yet.",
         "Rewarded not shown: no rewarded ad is loaded yet."},
        {"below the first level", [&] { dataScope->SetCurrentLevel(14); }, [&] { dataScope->SetCurrentLevel(20); },
         "Interstitial not shown: level 14 is below the first interstitial level 15.", nullptr},
        {"ads removed", [&] { dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, 1); },
         [&] { dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, 0); },
         "Interstitial not shown: the player has removed ads.", nullptr},
        {"interval", [&] { SetLastAdShown(TimeManager::GetTimeStatic() - 1); }, [&] { SetLastAdShown(0); },
         "Interstitial not shown: the interval since the last interstitial has not passed.", nullptr},
        {"debug switch", [] { AdvertisementManager::DebuggerInterActive = false; },
         [] { AdvertisementManager::DebuggerInterActive = true; },
         "Interstitial not shown: interstitials are off in the debug options.", nullptr},
        {"remote records off",
         [] {
             RemoteValues::InterstitialAdData.IsActive = false;
             RemoteValues::RewardedAdData.IsActive = false;
         },
         [] {
             RemoteValues::InterstitialAdData.IsActive = true;
             RemoteValues::RewardedAdData.IsActive = true;
         },
         "Interstitial not shown: interstitials are off in the remote values.",
         "Rewarded not shown: rewarded ads are off in the remote values."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "nothing loaded") LoadAds();
        c.close();
        overlay.ClickShowInterstitial();
        EXPECT_EQ(overlay.StatusText(), c.interstitial);
        if (c.rewarded != nullptr) {
            overlay.ClickShowRewarded();
            EXPECT_EQ(overlay.StatusText(), c.rewarded);
        }
        c.reopen();
        EXPECT_EQ(network.ShowCount(), 0);
    }

    // Open gates: the ad shows and its end is reported.
    LoadAds();
    overlay.ClickShowInterstitial();
    EXPECT_EQ(overlay.StatusText(), "Showing an interstitial...");
    EXPECT_EQ(network.ShowCount(), 1);
    network.CloseShowing(true);
    Advance(0.2);
    EXPECT_EQ(overlay.StatusText(), "Interstitial closed.");
    overlay.ClickShowRewarded();
    EXPECT_EQ(overlay.StatusText(), "Showing a rewarded ad...");
    network.CloseShowing(true);
    Advance(0.2);
    EXPECT_EQ(overlay.StatusText(), "Rewarded ad done: the reward is due.");
    // An ad that ends within the press is the press's answer.
    AdvertisementManager::DebuggerRewardedSkipActive = true;
    overlay.ClickShowRewarded();
    EXPECT_EQ(overlay.StatusText(), "Rewarded ad done: the reward is due.");
    AdvertisementManager::DebuggerRewardedSkipActive = false;

    // Before the advertisements start (consent not settled).
    AdvertisementManager::Reset();
    overlay.ClickShowInterstitial();
    EXPECT_EQ(overlay.StatusText(), "Interstitial not shown: the advertisements have not started (consent is not settled).");
    monitor.Reset();
}

TEST_F(AdvertisementManagerTest, RewardedAvailabilityFollowsTheRemoteRecordAndThePurchaserRule) {
    struct Case {
        const char* name;
        RewardedAdData record;
        int level;
        int purchaserOff;
        bool available;
    };
    const Case cases[] = {
        {"active from its first level", {true, 5, false}, 5, 0, true},
        {"below the first level", {true, 5, false}, 4, 0, false},
        {"inactive", {false, 1, false}, 9, 0, false},
        {"purchaser switched off", {true, 1, true}, 9, 1, false},
        {"purchaser flag without the rule", {true, 1, false}, 9, 1, true},
        {"rule on, not a purchaser", {true, 1, true}, 9, 0, true},
    };
    for (const auto& c : cases) {
        RemoteValues::RewardedAdData = c.record;
        dataScope->SetCurrentLevel(c.level);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::PURCHASER_REWARDED_OFF_KEY, c.purchaserOff);
        EXPECT_EQ(AdvertisementManager::IsRewardedAdAvailable(), c.available) << c.name;
    }
    RemoteValues::RewardedAdData = {false, 1, false};
    EXPECT_FALSE(AdvertisementManager::IsRewardedAdReady()) << "an inactive record shows nothing";
    int failed = 0;
    AdvertisementManager::ShowRewardedAd("extra_word", {}, [&failed] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(network.ShowCount(), 0);
}

TEST_F(AdvertisementManagerTest, TheFirstInterstitialRewardIsGrantedOncePerLocalDay) {
    EXPECT_TRUE(AdvertisementManager::TryConsumeDailyInterstitialReward());
    EXPECT_FALSE(AdvertisementManager::TryConsumeDailyInterstitialReward());
    EXPECT_EQ(dataScope->GetPlayerConfig(PlayerConfigKeyConstants::INTERSTITIAL_REWARD_LAST_CLAIM_DATE_KEY), 20261220);
    clock.SetLocal({2026, 12, 20, 23, 59, 59, 0});
    EXPECT_FALSE(AdvertisementManager::TryConsumeDailyInterstitialReward());
    clock.SetLocal({2026, 12, 21, 0, 0, 1, 0});
    EXPECT_TRUE(AdvertisementManager::TryConsumeDailyInterstitialReward());
}

TEST_F(AdvertisementManagerTest, WeakAndroidDevicesRunSingleWithAThousandRetries) {
    struct Case {
        int lodScore;
        AdFloorLogicType expected;
        int retries;
    };
    RemoteValues::InterstitialAdFloorLogicData = {2, 4, 1, 29};
    RemoteValues::RewardedAdFloorLogicData = {3, 2, 2, 29};
    const Case cases[] = {
        {0, AdFloorLogicType::Single, 1000}, {29, AdFloorLogicType::Single, 1000}, {30, AdFloorLogicType::Multiple, 1}};
    ScopedOverride<int> keepLodScore(LODManager::LodScore, LODManager::LodScore);
    for (const Case& c : cases) {
        LODManager::LodScore = c.lodScore;
        AdvertisementManager::OnRemoteConfigFetched();
        EXPECT_EQ(TavrixAds::InterstitialFloorLogicType(), c.expected) << c.lodScore;
        EXPECT_EQ(TavrixAds::InterstitialIncrementalRetryCount(), c.retries) << c.lodScore;
        EXPECT_EQ(TavrixAds::GetInterstitialStartFloor(), 3) << "the start floor always comes from the record";
    }
    EXPECT_EQ(TavrixAds::RewardedFloorLogicType, AdFloorLogicType::Incremental);
    EXPECT_EQ(TavrixAds::GetRewardedStartFloor(), 1);
}

TEST_F(AdvertisementManagerTest, RevenueIsBookedInCentsAndCrossesItsMilestonesOnceButUnusableRevenueIsNot) {
    AdvertisementManager::UpdateAdRevenueValue(PlayerConfigKeyConstants::INTERSTITIAL_REVENUE_KEY, 0.40);
    ClearCaptured();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), -2.0, std::numeric_limits<double>::infinity()}) {
        AdvertisementManager::UpdateAdRevenueValue(PlayerConfigKeyConstants::REWARDED_REVENUE_KEY, bad);
    }
    EXPECT_EQ(dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::REWARDED_REVENUE_KEY), "");
    AdvertisementManager::UpdateAdRevenueValue(PlayerConfigKeyConstants::BANNER_REVENUE_KEY, 1.20);
    EXPECT_TRUE(Logged("Previous revenue: 40, Current revenue: 160"));
}

}  // namespace
