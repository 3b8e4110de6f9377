// The store review: the build's platform picks its service; a request asks for a flow and then
// launches it, and an error at either step is a warning that ends the request.
#include <gtest/gtest.h>

#include "ApplicationScope/Managers/AndroidRateUsService.h"
#include "ApplicationScope/Managers/RateUsManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Settings.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/StoreReview/LocalStoreReviewService.h"
#include "tests/support/LogCapture.h"

namespace {

class RateUsManagerTest : public ::testing::Test {
protected:
    // The review service and the URL opener are shared by the whole process, so scripted errors,
    // launch counts and requested pages would otherwise leak into the next test.
    void TearDown() override {
        Review().ResetForTests();
        engine::platform::UrlOpener::ResetForTests();
        engine::Scene::Clear();
    }
    // Casting to a reference throws when another service is current, so a wrong setup fails at
    // once.
    static services::LocalStoreReviewService& Review() {
        return dynamic_cast<services::LocalStoreReviewService&>(services::IStoreReviewService::Current());
    }
    // The manager belongs to its game object, which lives until Scene::Clear in TearDown; the
    // returned reference is valid for one test only.
    RateUsManager& Manager() {
        engine::GameObject& object = engine::GameObject::Create("RateUs");
        auto& manager = object.AddComponent<RateUsManager>();
        manager.Initialize();
        return manager;
    }
    bool Logged(const std::string& text) {
        // Flushed first, so that messages still waiting to be written are in the capture before it
        // is searched.
        TavrixLog::Flush();
        return _log.Contains(text);
    }
    LogCapture _log;
};

TEST_F(RateUsManagerTest, TheReviewLogsAsksForAFlowAndLaunchesIt) {
    RateUsManager& manager = Manager();
    ASSERT_NE(dynamic_cast<AndroidRateUsService*>(manager.GetRateUsService()), nullptr) << "the Android build's service";
    manager.RequestStoreReview();
    EXPECT_TRUE(Logged("Requesting store review"));
    EXPECT_TRUE(Logged("Request Google Play Store Review"));
    EXPECT_TRUE(Logged("Get result"));
    EXPECT_EQ(Review().LaunchCount(), 1);
    // The desktop's stand-in shows the store's page of the game.
    const std::string page = engine::io::Settings::Get(services::LocalStoreReviewService::STORE_PAGE_SETTING);
    // An empty setting would make the comparison of pages say nothing, and back() needs at least
    // one request.
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(engine::platform::UrlOpener::Requested().empty());
    EXPECT_EQ(engine::platform::UrlOpener::Requested().back(), page);
    EXPECT_FALSE(dynamic_cast<AndroidRateUsService*>(manager.GetRateUsService())->HasReviewInfo()) << "kept after the request";
    EXPECT_FALSE(Logged("error"));
}

TEST_F(RateUsManagerTest, AnErrorAtEitherStepIsAWarningThatEndsTheRequest) {
    RateUsManager& manager = Manager();
    Review().SetRequestError(services::ReviewErrorCode::PlayStoreNotFound);
    manager.RequestStoreReview();
    EXPECT_TRUE(Logged("RequestReviewFlow error: PlayStoreNotFound"));
    // The two steps run in sequence, so a failed request must stop before the launch.
    EXPECT_EQ(Review().LaunchCount(), 0) << "launched after a failed request";

    // The request error is cleared so that the second attempt gets as far as the launch, where it
    // then fails.
    Review().SetRequestError(services::ReviewErrorCode::NoError);
    Review().SetLaunchError(services::ReviewErrorCode::InternalError);
    manager.RequestStoreReview();
    EXPECT_TRUE(Logged("LaunchReviewFlow error: InternalError"));
    // The opener is not reset between the two attempts, so this covers both failures.
    EXPECT_TRUE(engine::platform::UrlOpener::Requested().empty()) << "a failed launch opened the store page";
}

TEST_F(RateUsManagerTest, TheLevelsThatOfferARatingAreSixFiftyApartFromFourteen) {
    // The fixed size keeps the loop from passing on an empty list. The expected levels are 14, 64,
    // 114, 164, 214 and 264.
    ASSERT_EQ(RateUsManager::RateUsShowLevels.size(), 6u);
    for (size_t i = 0; i < RateUsManager::RateUsShowLevels.size(); ++i)
        EXPECT_EQ(RateUsManager::RateUsShowLevels[i], 14 + 50 * static_cast<int>(i));
}

}  // namespace
