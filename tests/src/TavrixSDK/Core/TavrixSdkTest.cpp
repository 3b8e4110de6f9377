/*
 * Starts the SDK on a headless frame loop and checks module order, a start that fails and is
 * repeated, work passed to the main thread, and the relay of analytics events. Registered modules
 * start by ascending order number when Initialize runs; actions from other threads wait in a queue
 * until a frame or a direct Drain runs them. The SDK, its dispatcher, events, analytics and crash
 * reporting keep static state, so the fixture resets them before and after each test. The last
 * test stands apart and checks the time zone and system strings under a replaced clock and device
 * record.
 */
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DeviceInfoManager.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Core/TavrixSdkEvents.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/SdkTestSupport.h"

namespace {

// Modules are handed over to the SDK and cannot reach the fixture, so they write their names
// through this pointer. It is set in SetUp and null after TearDown, so modules may start only
// between the two.
std::vector<std::string>* g_started = nullptr;
// How many more times a throwing module fails. A value of 1 makes the first start fail and the
// next succeed.
int g_throwsLeft = 0;

// The SDK accepts one module per class, so N serves only to make each instantiation a class of its
// own.
template <int N>
class OrderedModule final : public ITavrixSdkAutoInitializeModule {
public:
    OrderedModule(int order, std::string name, bool throws = false) : _order(order), _name(std::move(name)), _throws(throws) {}
    int Order() const override { return _order; }
    void Initialize(const TavrixSdkContext& context) override {
        // The tests pass std::nullopt to Initialize, and the context has to hand it on as an
        // absent user id.
        EXPECT_FALSE(context.UserId.has_value());
        // Throws before recording the name, so a failed start leaves no entry in the list.
        if (_throws && g_throwsLeft > 0) {
            --g_throwsLeft;
            throw std::runtime_error("module failed");
        }
        g_started->push_back(_name);
    }

private:
    int _order;
    std::string _name;
    bool _throws;
};

class TavrixSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The objects of an earlier test go first, before the static state they may rely on is
        // reset.
        engine::Scene::Clear();
        engine::Time::Reset();
        TavrixSdk::ResetForTests();
        TavrixMainThreadDispatcher::ResetForTests();
        TavrixSdkEvents::ClearForTests();
        TavrixAnalytics::ResetForTests();
        TavrixCrashlytics::ResetForTests();
        g_started = &_started;
    }
    void TearDown() override {
        engine::Scene::Clear();
        TavrixSdk::ResetForTests();
        TavrixMainThreadDispatcher::ResetForTests();
        TavrixSdkEvents::ClearForTests();
        TavrixAnalytics::ResetForTests();
        TavrixCrashlytics::ResetForTests();
        g_started = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _loop.Step();
    }
    // A fixed step of 1/60 s makes frame time independent of how fast the machine runs. Static,
    // because it is called while the members are still being built.
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    SdkLogCapture _log;
    std::vector<std::string> _started;
    engine::platform::HeadlessBackend _backend{Config()};
    // Refers to the backend, so it has to stay declared after it: members are built in this order
    // and destroyed in reverse.
    engine::FrameLoop _loop{_backend};
};

TEST_F(TavrixSdkTest, ModulesStartOnceInStableOrderAndEachClassRegistersOnce) {
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<1>>(200, "late"));
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<2>>(50, "first-50"));
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<3>>(50, "second-50"));
    // Has the same class as first-50, so it is refused. Had it been accepted, its order of 10
    // would put it at the front of the list.
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<2>>(10, "duplicate class"));
    TavrixSdk::RegisterAutoInitializeModule(nullptr);

    TavrixSdk::Initialize(true, std::nullopt);
    // The SDK is already started, so this second call must not start a module again.
    TavrixSdk::Initialize(true, std::nullopt);
    // The two modules with order 50 keep the order in which they were registered.
    EXPECT_EQ(_started, (std::vector<std::string>{"first-50", "second-50", "late"}));
    EXPECT_TRUE(TavrixSdk::IsInitialized());
    EXPECT_TRUE(TavrixSdk::IsProductionMode());
    EXPECT_TRUE(TavrixAnalytics::IsInitialized()) << "the built-in analytics module (100) started";
    EXPECT_TRUE(TavrixCrashlytics::IsInitialized()) << "the built-in crash module (110) started";
    EXPECT_TRUE(TavrixRoutineHost::HasOwner());
    engine::GameObject* host = engine::GameObject::Find("TavrixSDK");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsPersistent());
    EXPECT_NE(engine::GameObject::Find("TavrixMainThreadDispatcher"), nullptr);
    EXPECT_TRUE(_log.Contains("[Info][TavrixSDK]: Initializing Tavrix SDK v1.1.0"));
    EXPECT_TRUE(_log.Contains("[Info][TavrixSDK]: Tavrix SDK initialized successfully."));
}

TEST_F(TavrixSdkTest, AModuleThatThrowsStopsTheStartAndALaterCallStartsOver) {
    g_throwsLeft = 1;
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<1>>(1, "fail-once"));
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<2>>(2, "thrower", true));
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<3>>(3, "after"));
    // The exception passes through to the caller, and the module with order 3 is not reached.
    EXPECT_THROW(TavrixSdk::Initialize(false, std::nullopt), std::runtime_error);
    EXPECT_FALSE(TavrixSdk::IsInitialized());
    EXPECT_EQ(_started, (std::vector<std::string>{"fail-once"}));

    _started.clear();
    // The new start runs from the first module again, so fail-once is initialised a second time. A
    // module therefore has to bear a repeated Initialize after a failed start.
    TavrixSdk::Initialize(false, std::nullopt);
    EXPECT_TRUE(TavrixSdk::IsInitialized());
    EXPECT_EQ(_started, (std::vector<std::string>{"fail-once", "thrower", "after"}));
    // The failed start got as far as running modules; the repeated one must not leave a second
    // host object in the scene.
    int hosts = 0;
    for (auto* root : engine::Scene::GetRootObjects()) hosts += root->Name() == "TavrixSDK" ? 1 : 0;
    EXPECT_EQ(hosts, 1);
}

TEST_F(TavrixSdkTest, DispatcherRunsAtOnceOnTheMainThreadAndQueuesOtherThreadsInOrder) {
    std::vector<std::string> ran;
    // Before Initialize the dispatcher treats no thread as the main one, so even this call from
    // the test's thread is queued.
    TavrixMainThreadDispatcher::RunOnMainThread([&] { ran.push_back("queued before the dispatcher exists"); });
    TavrixMainThreadDispatcher::Initialize();
    // Runs inside the call and so overtakes the action queued earlier.
    TavrixMainThreadDispatcher::RunOnMainThread([&] { ran.push_back("main, at once"); });
    TavrixMainThreadDispatcher::RunOnMainThread(nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"main, at once"}));

    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is copied because the action runs after the loop has ended; a reference
            // would dangle.
            TavrixMainThreadDispatcher::RunOnMainThread([&ran, i] {
                ran.push_back("worker " + std::to_string(i));
                if (i == 0) {
                    // Nested on the main thread: runs inside this action.
                    TavrixMainThreadDispatcher::RunOnMainThread([&ran] { ran.push_back("nested"); });
                }
            });
        }
    });
    // The worker has to be finished before ran is read, as the list has no lock. The worker itself
    // only queues, so the size is still 1.
    worker.join();
    EXPECT_EQ(ran.size(), 1u);
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"main, at once", "queued before the dispatcher exists", "worker 0", "nested",
                                             "worker 1", "worker 2"}));
}

TEST_F(TavrixSdkTest, ActionsQueuedDuringTheDrainRunInTheSameDrainAndAThrowEndsIt) {
    TavrixMainThreadDispatcher::Initialize();
    std::vector<std::string> ran;
    // Queued from another thread because on the main thread the action would run at once, leaving
    // nothing to drain.
    std::thread([&] {
        TavrixMainThreadDispatcher::RunOnMainThread([&] {
            // The thread started next is joined inside this action, so the drain must not hold a
            // lock on the queue while an action runs: the new thread would wait for the lock and
            // the drain for the thread.
            ran.push_back("a");
            // Another thread queues while the drain runs.
            std::thread([&] { TavrixMainThreadDispatcher::RunOnMainThread([&] { ran.push_back("late"); }); }).join();
        });
    }).join();
    TavrixMainThreadDispatcher::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "late"}));

    std::thread([&] {
        TavrixMainThreadDispatcher::RunOnMainThread([] { throw std::runtime_error("callback failed"); });
        TavrixMainThreadDispatcher::RunOnMainThread([&] { ran.push_back("after throw"); });
    }).join();
    EXPECT_THROW(TavrixMainThreadDispatcher::Drain(), std::runtime_error);
    // The throwing action left the queue before it ran, so one action is pending and not two, and
    // the next frame does not throw again.
    EXPECT_EQ(TavrixMainThreadDispatcher::PendingCount(), 1u);
    Frames(1);  // the next frame's drain
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "late", "after throw"}));
}

TEST_F(TavrixSdkTest, AnalyticsRequestsReachTheRelayOnlyOnceItsModuleListens) {
    services::LocalAnalyticsService analytics;
    services::IAnalyticsService::SetCurrent(&analytics);
    TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
    TavrixSdkEvents::SendAnalyticsEvent("ad_view", {{"placement", std::string("hint")}});  // no listener: lost
    TavrixSdk::Initialize(false, std::nullopt);
    TavrixSdkEvents::SendAnalyticsEvent("ad_view", {{"placement", std::string("hint")}});
    // Detached before the assertion, which can return early and destroy the local service while it
    // is still the current one.
    services::IAnalyticsService::SetCurrent(nullptr);
    ASSERT_EQ(analytics.Received().size(), 1u);
    EXPECT_EQ(analytics.Received()[0]["name"], "ad_view");
}

TEST_F(TavrixSdkTest, AStartAfterTheAnalyticsWereResetBringsBackTheirSendersOnly) {
    services::LocalAnalyticsService analytics;
    services::IAnalyticsService::SetCurrent(&analytics);
    TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
    TavrixSdk::RegisterAutoInitializeModule(std::make_unique<OrderedModule<1>>(1, "other"));
    TavrixSdk::Initialize(false, std::nullopt);
    TavrixAnalytics::Reset();  // what an application reset does; the SDK stays started
    ASSERT_TRUE(TavrixSdk::IsInitialized());
    ASSERT_FALSE(TavrixAnalytics::IsInitialized());

    // The SDK is still started, so this call does not run the full start again; it only restores
    // the analytics that were reset.
    TavrixSdk::Initialize(false, std::nullopt);  // the next application's start
    EXPECT_TRUE(TavrixAnalytics::IsInitialized());
    EXPECT_EQ(_started, (std::vector<std::string>{"other"})) << "a module that kept its state is not started twice";
    TavrixSdkEvents::SendAnalyticsEvent("ad_view", {{"placement", std::string("hint")}});
    services::IAnalyticsService::SetCurrent(nullptr);
    EXPECT_EQ(analytics.Received().size(), 1u) << "sent at once, not cached for senders that never come";
    EXPECT_EQ(TavrixAnalytics::CachedEventCount(), 0u);
}

TEST(DeviceInfoManagerTest, TimezoneAndOsVersionFormats) {
    struct Case {
        int64_t offsetSeconds;
        const char* expected;
    };
    // Whole hours, half hours and both signs are covered. For -1800 s the hour part is 0 and has
    // no sign, so the minus must come from the full offset to give -00:30.
    const Case cases[] = {{0, "+00:00"}, {3 * 3600, "+03:00"}, {-(5 * 3600 + 30 * 60), "-05:30"}, {-1800, "-00:30"}};
    for (const Case& c : cases) {
        engine::ManualClock clock(1'700'000'000'000, c.offsetSeconds);
        engine::ScopedClock scope(clock);
        EXPECT_EQ(DeviceInfoManager().GetTimezone(), c.expected);
    }
    engine::DeviceRecord record = engine::Device::Current();
    // The result is the part between the Android OS prefix and the slash, here 14; the API level
    // is not included.
    record.operatingSystem = "Android OS 14 / API-34";
    engine::Device::Override(record);
    EXPECT_EQ(DeviceInfoManager().GetOSVersion(), "14");
    // Text without the Android prefix gives Unknown, even though it holds a number that looks like
    // a release.
    record.operatingSystem = "Linux 6.1";
    engine::Device::Override(record);
    EXPECT_EQ(DeviceInfoManager().GetOSVersion(), "Unknown");
    // The replaced record is global and would otherwise stay in place for the tests that follow.
    engine::Device::Reset();
}

}  // namespace
