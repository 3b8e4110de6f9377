/*
 * Checks when a rewarded advertisement may be shown and which outcome the caller gets back. The
 * fixture installs its own local provider as the current one, and Show turns the service's two
 * callbacks into entries of one ordered list. With automatic finishing off, an advertisement stays
 * open until the test calls Finish, so the moment of the outcome can be checked too. The provider
 * is a member of the fixture, so TearDown uninstalls it before it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "engine/core/MainThreadDispatcher.h"
#include "services/Ads/LocalRewardedAds.h"
#include "src/DataScope/PersistenceTestSupport.h"

namespace {

class RewardedServiceTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // Active, first level 5, purchaser rule off. The record is static, so tests that change it
        // rely on this line to start afresh.
        RemoteValues::RewardedAdData = {true, 5, false};
        ads.ResetForTests();
        ads.SetAutoFinish(false);
        services::IRewardedAds::SetCurrent(&ads);
    }
    void TearDown() override {
        // Static as well: left on, it would grant rewards without an advertisement in the tests
        // that follow.
        AdvertisementManager::DebuggerRewardedSkipActive = false;
        services::IRewardedAds::SetCurrent(nullptr);
        PersistenceTest::TearDown();
    }
    void Show() {
        RewardedService::ShowRewardedAd("rewarded_hint", [this] { outcomes.push_back("completed"); },
                                        [this] { outcomes.push_back("failed"); });
    }

    services::LocalRewardedAds ads;
    std::vector<std::string> outcomes;
};

}  // namespace

TEST_F(RewardedServiceTest, TheRewardComesOnlyFromTheNetworksRewardCallback) {
    Show();
    EXPECT_TRUE(outcomes.empty()) << "nothing until the advertisement ends";
    ads.Finish(false);  // closed early
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed"}));

    ads.Load();
    Show();
    ads.Finish(true);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"failed", "completed"})) << "exactly one outcome each";

    Show();  // the one advertisement was used up
    EXPECT_EQ(outcomes.back(), "failed");
    // Three Show calls, two advertisements: the third failed at once, with no Finish needed.
    EXPECT_EQ(ads.ShownCount(), 2);

    RemoteValues::RewardedAdData.IsActive = false;
    // Loaded again, so that only the inactive record can explain the refusal.
    ads.Load();
    EXPECT_FALSE(RewardedService::IsRewardedAdReady());
    Show();
    EXPECT_EQ(outcomes.back(), "failed") << "an inactive record shows nothing";
    EXPECT_EQ(ads.ShownCount(), 2);
}

TEST_F(RewardedServiceTest, TheStandInEndsAShownAdWithItsRewardOnTheNextDispatch) {
    ads.SetAutoFinish(true);
    Show();
    EXPECT_TRUE(outcomes.empty());
    engine::MainThreadDispatcher::RunPending();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"completed"}));
}

TEST_F(RewardedServiceTest, TheSkipSwitchOfDevelopmentBuildsGrantsAtOnce) {
    if (!DefineSymbolUtility::IsDevelopmentMode()) GTEST_SKIP() << "release build";
    // With nothing loaded, the reward can come only from the switch.
    ads.SetLoaded(false);
    AdvertisementManager::DebuggerRewardedSkipActive = true;
    EXPECT_TRUE(RewardedService::IsRewardedAdReady());
    Show();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"completed"}));
    EXPECT_EQ(ads.ShownCount(), 0);
}

TEST_F(RewardedServiceTest, AvailabilityFollowsTheRemoteRecordAndThePurchaserRule) {
    auto data = MakeDataScope();
    struct Case {
        const char* name;
        RewardedAdData record;
        int level;
        int purchaserOff;
        bool available;
    };
    // The first level is inclusive: with 5 in the record, level 5 passes and level 4 does not. A
    // purchaser flag of 1 blocks only when the record's third field is true.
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
        data->SetCurrentLevel(c.level);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::PURCHASER_REWARDED_OFF_KEY, c.purchaserOff);
        EXPECT_EQ(RewardedService::IsRewardedAdAvailable(data.get()), c.available) << c.name;
    }
    // The last record is active and allowed level 9, so the null scope alone decides here.
    EXPECT_FALSE(RewardedService::IsRewardedAdAvailable(nullptr));
}
