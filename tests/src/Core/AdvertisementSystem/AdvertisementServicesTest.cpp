// Full-screen ads through the game's services: the game stands still while one shows and runs
// again after it, the cool-down stamps, the reward only after the network granted it, the
// guard against a close that never comes, and the banner's reserved strip.
#include <gtest/gtest.h>

#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/platform/Screen.h"
#include "tests/support/AdsTestSupport.h"

namespace {

class AdvertisementServicesTest : public testsupport::AdvertisementTest {
protected:
    struct Outcome {
        int completed = 0;
        int failed = 0;
    };
    void ShowInterstitial(Outcome& outcome) {
        AdvertisementManager::ShowInterstitial(
            false, [&outcome] { ++outcome.completed; }, [&outcome] { ++outcome.failed; });
    }
    void ShowRewarded(Outcome& outcome) {
        AdvertisementManager::ShowRewardedAd(
            "rewarded_hint", [&outcome] { ++outcome.completed; }, [&outcome] { ++outcome.failed; });
    }
};

TEST_F(AdvertisementServicesTest, AnInterstitialHoldsGameTimeUntilItClosesThenStampsTheCoolDown) {
    LoadAds();
    SetLastAdShown(0);
    Outcome outcome;
    ShowInterstitial(outcome);
    ASSERT_TRUE(network.IsShowing());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(dataScope->GetPlayerConfig(PlayerConfigKeyConstants::FIRST_INTERSTITIAL_SHOWN_KEY), 1);
    const double gameTime = engine::Time::GameTime();
    Advance(3.0);
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), gameTime) << "game time moved under the ad";
    EXPECT_EQ(outcome.completed, 0);
    Advance(2.5);  // the card's countdown ends and it closes
    EXPECT_FALSE(network.IsShowing());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(LastAdShown(), TimeManager::GetTimeStatic());
    EXPECT_EQ(CountEvents("interstitial_ad_revenue_paid"), 1);
    EXPECT_NE(dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::INTERSTITIAL_REVENUE_KEY), "");
    // The next load waits out the quiet time after the close.
    const std::string unit = TavrixAds::GetAdUnitService()->GetInterstitialNoFloorAdUnit()->AdUnitId;
    const int loads = network.LoadRequests(unit);
    Advance(9.0);
    EXPECT_EQ(network.LoadRequests(unit), loads);
    Advance(1.5);
    EXPECT_EQ(network.LoadRequests(unit), loads + 1);
}

TEST_F(AdvertisementServicesTest, AdsPlayMutedOnlyWhenMusicAndSoundAreBothOff) {
    struct Case {
        int music;
        int sound;
        bool muted;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::MUSIC_ENABLED_KEY, c.music);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SOUND_ENABLED_KEY, c.sound);
        LoadAds();
        Outcome outcome;
        ShowRewarded(outcome);
        EXPECT_EQ(network.IsMuted(), c.muted) << c.music << c.sound;
        network.CloseShowing(true);
        Step();
        Advance(11.0);  // past the quiet time, so the next load goes out
    }
}

TEST_F(AdvertisementServicesTest, ARewardedAdGrantsOnlyWhenWatchedToTheEnd) {
    LoadAds();
    Outcome watched;
    ShowRewarded(watched);
    EXPECT_EQ(LastAdShown(), TimeManager::GetTimeStatic()) << "a rewarded show restarts the interstitial cool-down";
    Advance(5.5);
    EXPECT_EQ(watched.completed, 1);
    EXPECT_EQ(watched.failed, 0);

    // Closed early through the card's button: the network grants nothing, so neither does the game.
    Advance(11.0);
    ASSERT_TRUE(AdvertisementManager::IsRewardedAdReady());
    Outcome early;
    ShowRewarded(early);
    Advance(2.0);
    network.CloseShowing(false);
    Step();
    EXPECT_EQ(early.completed, 0);
    EXPECT_EQ(early.failed, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Logged("closed before its reward; nothing is granted."));

    // Without a ready ad the show fails at once; with the timer switch off nothing is stamped.
    RemoteValues::RewardedResetsInterstitialTimer = false;
    SetLastAdShown(7);
    Outcome none;
    ShowRewarded(none);
    EXPECT_EQ(none.failed, 1);
    EXPECT_EQ(LastAdShown(), 7);
}

TEST_F(AdvertisementServicesTest, AnAdWhoseCloseNeverComesCannotFreezeTheGame) {
    const std::string unit = TavrixAds::GetAdUnitService()->GetRewardedNoFloorAdUnit()->AdUnitId;
    services::SimulatedAdUnit lost;
    lost.NeverCloses = true;
    network.SetUnit(unit, lost);
    LoadAds();
    Outcome outcome;
    ShowRewarded(outcome);
    Advance(30.0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    Advance(RewardedService::AD_CLOSE_GUARD_SECONDS - 30.0 + 0.5);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    // The stand-in card granted its reward at the end of its countdown, before the close got lost.
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_TRUE(Logged("Rewarded ad did not close within 120 s; the game resumes without it."));

    // The same for an interstitial that never closes: the show ends as failed.
    const std::string interstitial = TavrixAds::GetAdUnitService()->GetInterstitialNoFloorAdUnit()->AdUnitId;
    network.SetUnit(interstitial, lost);
    SetLastAdShown(0);
    LoadAds();
    Outcome frozen;
    ShowInterstitial(frozen);
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    Advance(InterstitialService::AD_CLOSE_GUARD_SECONDS + 0.5);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(frozen.failed, 1);
    EXPECT_EQ(frozen.completed, 0);
}

// A card whose countdown never ends: once the guard gives up, the card goes too instead of
// staying over the game that resumed under it, and nothing more comes of it.
TEST_F(AdvertisementServicesTest, TheGuardTakesDownACardWhoseCountdownNeverEnds) {
    services::SimulatedAdUnit endless;
    endless.ShowSeconds = 1e9;
    struct Case {
        const char* kind;
        std::string unit;
        double guardSeconds;
        std::function<void(Outcome&)> show;
    };
    const Case cases[] = {
        {"rewarded", TavrixAds::GetAdUnitService()->GetRewardedNoFloorAdUnit()->AdUnitId, RewardedService::AD_CLOSE_GUARD_SECONDS,
         [this](Outcome& outcome) { ShowRewarded(outcome); }},
        {"interstitial", TavrixAds::GetAdUnitService()->GetInterstitialNoFloorAdUnit()->AdUnitId,
         InterstitialService::AD_CLOSE_GUARD_SECONDS, [this](Outcome& outcome) { ShowInterstitial(outcome); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        network.SetUnit(c.unit, endless);
        SetLastAdShown(0);
        LoadAds();
        Outcome outcome;
        c.show(outcome);
        ASSERT_TRUE(network.IsShowing());
        Advance(c.guardSeconds + 0.5);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(network.IsShowing()) << "the card stays over the game";
        EXPECT_EQ(engine::GameObject::Find("StandInAdScreen"), nullptr);
        EXPECT_EQ(outcome.failed, 1);
        Advance(30.0);
        EXPECT_EQ(outcome.completed, 0);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(AdvertisementServicesTest, ADisplayFailureResumesWithoutStampAndALoadFailureEndsAPendingShow) {
    const std::string unit = TavrixAds::GetAdUnitService()->GetInterstitialNoFloorAdUnit()->AdUnitId;
    services::SimulatedAdUnit failing;
    failing.DisplayFailureProbability = 1.0;
    network.SetUnit(unit, failing);
    LoadAds();
    SetLastAdShown(0);
    Outcome outcome;
    ShowInterstitial(outcome);
    Step();
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(LastAdShown(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    Step(3);
    EXPECT_GE(network.LoadRequests(unit), 2) << "no new load after the display failure";

    // Another unit's load failure while one is on screen fails the show at once; the close
    // later restores the game but calls nothing.
    network.SetUnit(unit, {});
    Advance(1.5);
    Outcome pending;
    ShowInterstitial(pending);
    ASSERT_TRUE(network.IsShowing());
    const services::MediationErrorInfo error{"NoFill", "", "", ""};
    network.InterstitialEvents.OnLoadFailed.Invoke("some-other-unit", &error);
    EXPECT_EQ(pending.failed, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    network.CloseShowing(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(pending.completed, 0);
}

TEST_F(AdvertisementServicesTest, AResetDestroysTheBannerItCreatedSoTheNextStartCreatesOneAgain) {
    AdvertisementManager::ToggleBanner(true);
    ASSERT_TRUE(network.IsBannerCreated());
    AdvertisementManager::Reset();
    EXPECT_FALSE(network.IsBannerCreated()) << "the banner outlived the service that made it";
    EXPECT_FALSE(AdvertisementManager::GetBannerService().IsBannerCreated());

    AdvertisementManager::Initialize(dataScope.get(), nullptr, nullptr, scope.get());
    AdvertisementManager::ToggleBanner(true);
    EXPECT_TRUE(network.IsBannerCreated()) << "the next start made no banner";
}

TEST_F(AdvertisementServicesTest, TheBannerReservesItsDefaultStripThenItsMeasuredHeight) {
    SafeAreaService safeArea;
    AdvertisementManager::GetBannerService().SetSafeAreaService(&safeArea);
    AdvertisementManager::ToggleBanner(true);
    ASSERT_TRUE(network.IsBannerCreated());
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), BannerService::DEFAULT_RESERVED_BANNER_HEIGHT);
    Advance(1.2);
    const float measured = AdvertisementManager::GetBannerRect().height;
    EXPECT_GT(measured, 0.0f);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), measured);
    EXPECT_TRUE(network.IsBannerVisible());

    AdvertisementManager::ToggleBanner(false);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), 0.0f);
    EXPECT_FALSE(network.IsBannerVisible());
    AdvertisementManager::ToggleBanner(true);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), measured) << "a banner shown again reserves its last height at once";

    // Hidden for the shop and shown again: the strip stays reserved throughout.
    AdvertisementManager::SetBannerAdVisible(false);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), measured);
    EXPECT_FALSE(network.IsBannerVisible());
    AdvertisementManager::SetBannerAdVisible(true);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), measured);

    // Removal of ads destroys it and gives the strip back.
    AdvertisementManager::TryDestroyBanner();
    EXPECT_FALSE(network.IsBannerCreated());
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), 0.0f);
    AdvertisementManager::GetBannerService().SetSafeAreaService(nullptr);
}

TEST_F(AdvertisementServicesTest, ABannerThatNeverMeasuresKeepsTheDefaultAndThePollEndsAtItsTimeOut) {
    SafeAreaService safeArea;
    AdvertisementManager::GetBannerService().SetSafeAreaService(&safeArea);
    services::SimulatedAdUnit silent;
    silent.NeverAnswers = true;
    network.SetUnit(TavrixAds::GetAdUnitService()->GetBannerAdUnit()->AdUnitId, silent);
    RemoteValues::BannerAdData.BannerSearchTimeoutDuration = 0.0f;
    EXPECT_FLOAT_EQ(BannerService::TimeoutDuration(), 1.0f);
    AdvertisementManager::ToggleBanner(true);
    EXPECT_TRUE(AdvertisementManager::GetBannerService().IsLayoutRefreshRunning());
    Advance(1.2);
    EXPECT_FALSE(AdvertisementManager::GetBannerService().IsLayoutRefreshRunning());
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), BannerService::DEFAULT_RESERVED_BANNER_HEIGHT);

    // With the master switch off nothing is created or shown, but an existing banner is destroyed.
    AdvertisementManager::ToggleBanner(false);
    BannerService::BannerActive = false;
    AdvertisementManager::ToggleBanner(true);
    EXPECT_FALSE(AdvertisementManager::IsBannerShown());
    AdvertisementManager::TryDestroyBanner();
    EXPECT_FALSE(network.IsBannerCreated());
    AdvertisementManager::GetBannerService().SetSafeAreaService(nullptr);
}

TEST_F(AdvertisementServicesTest, TheBannerRectangleScalesTheSafeAreaByTheBannersShare) {
    engine::Screen::SetSize(1170, 2532);
    engine::Screen::SetSafeArea({0, 100, 1170, 2400});
    network.SetBannerHeightFraction(0.1f);  // 253 of 2532 pixels: a tenth of its lower edge
    AdvertisementManager::ToggleBanner(true);
    Advance(1.2);
    const float share = 253.0f / 2532.0f;
    EXPECT_NEAR(AdvertisementManager::GetBannerRect().y, 2400.0f * share + 100.0f, 0.01f);                // about 340
    EXPECT_NEAR(AdvertisementManager::GetBannerRect().height, 0.8f * (2400.0f * share + 100.0f), 0.01f);  // about 272
    engine::Screen::Reset();
}

}  // namespace
