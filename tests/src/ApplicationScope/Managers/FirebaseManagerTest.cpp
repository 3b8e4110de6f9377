/*
 * Checks the Firebase manager's start, its user properties, the OS version text and the remote
 * config fetch. The fixture scripts a dependency check that stays held, so a test can act before
 * the service is available and then release it. Routines advance only when a test calls Frame, and
 * results are read from the analytics records, the log and the remote config values. Manager state
 * is static, so it is reset on both sides of each test.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/FirebaseManager.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

class FirebaseManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // FirebaseInitialized is read without an instance, so its state would carry over from an
        // earlier test; it is cleared before the manager is created.
        FirebaseManager::ResetForTests();
        analytics.ScriptDependencyCheck(services::DependencyStatus::Available,
                                        services::LocalAnalyticsService::CheckDelivery::Held);
        services::IAnalyticsService::SetCurrent(&analytics);
        scope->CreateManager(firebase, engine::GameObject::Create("Managers"));
    }
    void TearDown() override {
        services::IAnalyticsService::SetCurrent(nullptr);
        FirebaseManager::ResetForTests();
        ServicesTest::TearDown();
    }
    // Runs one frame of 1/60 s by hand. Queued main-thread work goes first, so a routine waiting
    // for it can go on in the same frame.
    void Frame() {
        engine::MainThreadDispatcher::RunPending();
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::RoutineScheduler::RunFrame();
        engine::RoutineScheduler::RunEndOfFrame();
        engine::RoutineScheduler::Compact();
    }

    services::LocalAnalyticsService analytics;
    FirebaseManager* firebase = nullptr;
};

TEST_F(FirebaseManagerTest, PropertiesSetBeforeTheServiceIsAvailableFollowTheUserIdInTheirOrder) {
    // Both calls come while the check is held: each property is kept for later although the error
    // is logged.
    firebase->SetUserProperty("adjust_id", "abc");
    firebase->SetUserProperty("first", "1");
    EXPECT_TRUE(LoggedContaining("[Error][Firebase]: Firebase is not initialized. Cannot set user property."));
    bool ended = false;
    // The manager and the flag are parameters, not captures: the coroutine keeps its parameters,
    // while captures would die with the temporary lambda at the end of this statement. Both are
    // references, so the objects must outlive the routine.
    firebase->StartRoutine([](FirebaseManager& manager, bool& done) -> engine::Routine {
        co_await manager.InitializeRoutine();
        done = true;
    }(*firebase, ended));
    analytics.CompleteHeldCheck();
    // The limit of five frames turns a start that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 5 && !ended; ++i) Frame();
    ASSERT_TRUE(ended);
    ASSERT_TRUE(FirebaseManager::FirebaseInitialized());
    firebase->SetUserProperty("later", "2");

    std::vector<std::string> calls;
    for (const auto& record : analytics.Received()) {
        if (record["call"] == "set_user_id") calls.push_back("user id");
        if (record["call"] == "set_user_property")
            calls.push_back(record["name"].get<std::string>() + "=" + record["value"].get<std::string>());
    }
    // Four is the user id plus the three properties set here. More are allowed, since the start
    // may send properties of its own. The assertion also guards the read of calls[0].
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "user id");
    // Gives the position of the first match, or calls.size() when there is none, so an entry
    // missing on the left of a comparison fails it.
    const auto at = [&calls](const std::string& entry) { return std::find(calls.begin(), calls.end(), entry) - calls.begin(); };
    EXPECT_LT(at("adjust_id=abc"), at("first=1"));
    EXPECT_LT(at("first=1"), at("later=2"));
    EXPECT_EQ(firebase->PlayerFirebaseId().size(), 36u);
}

TEST_F(FirebaseManagerTest, TheOsVersionDropsTheFirstWordOfTheDeviceDescription) {
    // A description of one word is kept whole, as there is nothing after it to return; extra
    // spaces around the remainder go, so "Windows   11  " gives "11".
    const std::pair<const char*, const char*> cases[] = {
        {"Android OS 13 / API-33 (TP1A.220624)", "OS 13 / API-33 (TP1A.220624)"},
        {"Linux 6.1.0 x86_64", "6.1.0 x86_64"},
        {"iPadOS", "iPadOS"},
        {"Windows   11  ", "11"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FirebaseManager::OsVersionFrom(in), out) << in;
}

TEST_F(FirebaseManagerTest, AFailedFetchOrActivationIsLoggedAndKeepsTheValuesHeld) {
    struct Case {
        bool fetchFails, activateFails;
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {false, false, "[Info][RemoteConfig]: Remote data fetched and activated", "new"},
        {true, false, "[Error][RemoteConfig]: Remote data fetch failed: ", "old"},
        {false, true, "[Error][RemoteConfig]: Remote data activate failed: ", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        services::LocalRemoteConfig& remote = firebase->RemoteConfig();
        // Both sets are staged anew for each case, or the "new" activated by the first would still
        // be held in the second and hide a lost "old".
        remote.SetActivatedValues({{"k", "old"}});
        remote.StageFetchedValues({{"k", "new"}});
        remote.SetFetchFails(c.fetchFails);
        remote.SetActivateFails(c.activateFails);
        firebase->FetchRemoteConfig();
        EXPECT_TRUE(LoggedContaining(c.line));
        // An assertion, because the next line dereferences the value.
        ASSERT_TRUE(remote.GetValue("k").has_value());
        EXPECT_EQ(remote.GetValue("k")->StringValue(), c.value);
        EXPECT_TRUE(LoggedContaining("[Info][Firebase]: Os Version: ")) << "read after the fetch, whatever its outcome";
    }
}

}  // namespace
