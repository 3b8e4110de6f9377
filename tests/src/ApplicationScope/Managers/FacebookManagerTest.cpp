/*
 * Checks how the Facebook manager starts the social service, what it sends to analytics and how it
 * stops game time. The fixture makes its own local social and analytics services the current ones,
 * starts the analytics layer and only then creates the manager. Each test calls Initialize and
 * reads the outcome from the services' records, the log and the time scale.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Managers/FacebookManager.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "services/Social/LocalSocialService.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

class FacebookManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The current service is set as a plain pointer to a fixture member, so TearDown clears it
        // before that member is destroyed.
        services::ISocialService::SetCurrent(&social);
        services::IAnalyticsService::SetCurrent(&analytics);
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();
        scope->CreateManager(facebook, engine::GameObject::Create("Managers"));
    }
    void TearDown() override {
        // The time scale outlives the fixture; a test that ended with the game covered would
        // otherwise pass a scale of 0 on to the next one.
        engine::Time::SetTimeScale(1.0f);
        services::ISocialService::SetCurrent(nullptr);
        services::IAnalyticsService::SetCurrent(nullptr);
        ServicesTest::TearDown();
    }
    // Counts what the analytics service received, so an event held back on the way does not count.
    int StartEvents() const {
        int count = 0;
        for (const auto& record : analytics.Received()) count += record["name"] == "facebook_sdk_initialized" ? 1 : 0;
        return count;
    }

    services::LocalSocialService social;
    services::LocalAnalyticsService analytics;
    FacebookManager* facebook = nullptr;
};

TEST_F(FacebookManagerTest, AStartedServiceActivatesTheAppSendsItsStartEventAndStopsGameTimeWhileItCoversTheGame) {
    facebook->Initialize();
    EXPECT_EQ(social.ActivationCount(), 1);
    EXPECT_EQ(StartEvents(), 1);
    EXPECT_TRUE(Logged("[Info][SDK]: Facebook SDK Initialized Successfully"));
    social.SimulateGameVisibility(false);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    social.SimulateGameVisibility(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // Started already: activated again, no second start event.
    facebook->Initialize();
    EXPECT_EQ(social.ActivationCount(), 2);
    EXPECT_EQ(StartEvents(), 1);
}

TEST_F(FacebookManagerTest, AServiceThatFailsToStartIsLoggedAndNotActivated) {
    // Must come before Initialize, which is where the start is tried and its outcome decided.
    social.SetInitFails(true);
    facebook->Initialize();
    EXPECT_EQ(social.ActivationCount(), 0);
    EXPECT_EQ(StartEvents(), 0);
    EXPECT_TRUE(LoggedContaining("[Error][SDK]: Failed to Initialize the Facebook SDK"));
}

}  // namespace
