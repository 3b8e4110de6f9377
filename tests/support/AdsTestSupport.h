/*
 * Runs the ads layer against a local network object, in frames that the test steps by hand, and
 * records the analytics requests and log lines it produces. AdsTest installs the hooks, the frame
 * loop and the network, then starts the SDK; AdvertisementTest puts player data, remote values and
 * the game's advertisement manager on top. Step drives it all: it adds to the real-time counter,
 * which the engine reads through a callback, and then runs the loop. Several hooks point into the
 * fixture, so TearDown has to detach them before its members are destroyed.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Services/AdUnitService.h"
#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "TavrixSDK/Core/TavrixSdkEvents.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/Ads/LocalAdsMediation.h"

namespace testsupport {

// One analytics request of the ads layer.
struct SentEvent {
    // An owned copy, because the listener receives only a view of the name.
    std::string name;
    AnalyticsParameters parameters;
    const AnalyticsValue* Find(const std::string& key) const { return FindAnalyticsParameter(parameters, key); }
};

// The ads layer started on a scripted network: frames of 0.1 s of real (and, at time scale 1,
// game) time, an empty preference store, the layer's analytics requests and log lines captured.
// Every unit fills after 1 s at CPM 12 unless a test scripts it otherwise.
class AdsTest : public ::testing::Test {
protected:
    // Used both for the backend's fixed step and for the real time added by Step, which keeps the
    // two in pace.
    static constexpr double FRAME_SECONDS = 0.1;

    void SetUp() override {
        static std::atomic<int> counter{0};
        // Process id plus a running number gives each test a folder of its own: the first two
        // tests of process 4711 end in 4711-0 and 4711-1.
        _dir = std::filesystem::temp_directory_path() /
               ("letterbreak-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_dir);
        engine::io::Files::SetPersistentDir(_dir);
        engine::io::Prefs::Close();
        engine::io::Prefs::DeleteAll();
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::MainThreadDispatcher::Clear();
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        // The sink captures this fixture, so TearDown must replace it. The lock covers lines
        // logged from other threads while a test searches them.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        // The returned id is kept, as it is what TearDown needs to remove the listener.
        _listener = TavrixSdkEvents::AddAnalyticsEventRequestedListener(
            [this](std::string_view name, const AnalyticsParameters& parameters) {
                std::lock_guard lock(_mutex);
                events.push_back({std::string(name), parameters});
            });
        engine::platform::HeadlessConfig config;
        config.fixedStep = FRAME_SECONDS;
        _backend = std::make_unique<engine::platform::HeadlessBackend>(config);
        // The loop is built on a reference to the backend, so the backend must outlive it;
        // TearDown resets the loop first.
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        // After the loop, which installs a clock of its own.
        engine::Time::SetRealtimeSource([this] { return realtime; });
        TavrixMainThreadDispatcher::ResetForTests();
        TavrixMainThreadDispatcher::Initialize();
        engine::GameObject& host = engine::GameObject::Create("AdsTestHost");
        // Keeps the host, and with it the SDK's routines, through a scene change within a test.
        engine::GameObject::DontDestroyOnLoad(host);
        TavrixRoutineHost::Initialize(host.AddComponent<engine::Component>());

        network.ResetForTests();
        // Must be in place before InitializeSdk, so that the layer starts on this network.
        services::IAdsMediation::SetCurrent(&network);
        TavrixAds::ResetForTests();
        TavrixAds::InitializeSdk();
        Step();  // the network reports its start on the next frame
    }

    void TearDown() override {
        // The ads layer is reset first, while the network, the routine host and the dispatcher it
        // works with are still there.
        TavrixAds::ResetForTests();
        network.ResetForTests();
        services::IAdsMediation::SetCurrent(nullptr);
        TavrixSdkEvents::RemoveAnalyticsEventRequestedListener(_listener);
        TavrixRoutineHost::Detach();
        TavrixMainThreadDispatcher::ResetForTests();
        _loop.reset();
        _backend.reset();
        engine::Scene::Clear();
        engine::MainThreadDispatcher::Clear();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        // The installed source reads a member of this fixture, so an empty one takes its place
        // before the fixture goes.
        engine::Time::SetRealtimeSource({});
        engine::Time::Reset();
        engine::io::Prefs::DeleteAll();
        engine::io::Files::SetPersistentDir({});
        // With an error code, remove_all reports a failed deletion there instead of throwing, so a
        // leftover folder does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    // One frame: real time moves on by a frame, then the loop runs it.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            realtime += FRAME_SECONDS;
            _loop->Step();
        }
    }
    // Adding 0.5 rounds to the nearest frame. 0.3 / 0.1 comes out just below 3 in floating point
    // and would be cut to 2 frames; with the half it gives 3. Less than half a frame runs none.
    void Advance(double seconds) { Step(static_cast<int>(seconds / FRAME_SECONDS + 0.5)); }

    int CountEvents(const std::string& name) const {
        std::lock_guard lock(_mutex);
        int count = 0;
        for (const SentEvent& event : events) count += event.name == name ? 1 : 0;
        return count;
    }
    // Searches from the newest event back and returns null if none has the name. The pointer leads
    // into the events vector, so a later event or ClearCaptured can invalidate it; copy what must
    // last.
    const SentEvent* LastEvent(const std::string& name) const {
        std::lock_guard lock(_mutex);
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    // Matches any part of a line, unlike CountEvents, which compares whole names.
    bool Logged(const std::string& text) const {
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Call it between two phases of a test to count just what the second one sends; the network
    // and the clocks keep their state.
    void ClearCaptured() {
        std::lock_guard lock(_mutex);
        events.clear();
        _lines.clear();
    }

    services::LocalAdsMediation network;
    // Read afresh by the engine's real-time source, so a change made here by a test counts without
    // a frame being run.
    double realtime = 0.0;
    std::vector<SentEvent> events;

private:
    std::filesystem::path _dir;
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    uint64_t _listener = 0;
    // Guards events and _lines; mutable so that the const queries can lock it.
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace testsupport

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/AdvertisementSystem/InterstitialService.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/loop/Clock.h"

namespace testsupport {

// A bare scope that runs the advertisement services' tasks.
class AdsTestScope final : public BaseScope {
public:
    AdsTestScope() : BaseScope(nullptr, "AdsTestScope") {}
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
};

// The ads layer plus the game's side: a data scope at campaign level 20, the built-in remote
// advertisement records, a pinned local clock, and the advertisement system started.
class AdvertisementTest : public AdsTest {
protected:
    void SetUp() override {
        // The base comes first: it empties the preferences and starts the SDK before the game's
        // side is built on them.
        AdsTest::SetUp();
        // Installed before the data scope and the advertisement manager exist, so they find the
        // pinned time from the start.
        engine::Clock::SetCurrent(&clock);
        clock.SetLocal({2026, 12, 20, 10, 0, 0, 0});
        RemoteValues::InterstitialAdData = {true, 15, true, 5};
        RemoteValues::RewardedAdData = {true, 15, false};
        RemoteValues::BannerAdData = {true, 15, false, 20.0f};
        RemoteValues::RewardedResetsInterstitialTimer = true;
        // Level 20 falls in the range 1-22 and gets 3. The range from 23 has the same value, so
        // passing level 22 changes nothing. The result is dereferenced directly, so the text has
        // to be one the parser accepts.
        RemoteValues::InterstitialLevelIntervals = *RemoteConfigService::ParseInterstitialLevelIntervals("1-22=3,23-10000=3");
        dataScope = std::make_unique<DataScope>(nullptr);
        // The provider is set before InitializeManagers, so the language is available while the
        // managers start.
        dataScope->SetSelectedLanguageProvider([] { return std::string("english"); });
        dataScope->InitializeManagers();
        dataScope->SetCurrentLevel(20);
        scope = std::make_unique<AdsTestScope>();
        scope->SetDependencies(dataScope.get(), nullptr);
        AdvertisementManager::Initialize(dataScope.get(), nullptr, nullptr, scope.get());
    }

    void TearDown() override {
        // Undone in reverse: the manager lets go first, then the scope, then the data scope that
        // both were given as a raw pointer.
        AdvertisementManager::Reset();
        // These switches are static, so a value changed by one test would carry over into the
        // next.
        AdvertisementManager::DebuggerInterActive = true;
        AdvertisementManager::DebuggerRewardedSkipActive = false;
        BannerService::BannerActive = true;
        RemoteValues::ResetForTests();
        scope.reset();
        dataScope.reset();
        engine::Clock::SetCurrent(nullptr);
        AdsTest::TearDown();
    }

    int64_t LastAdShown() const { return dataScope->GetPlayerConfigInt64(PlayerConfigKeyConstants::LAST_AD_SHOWN_TIME_KEY); }
    // Writes the stored time directly, which lets a test place the last ad in the past without
    // showing one.
    void SetLastAdShown(int64_t seconds) {
        dataScope->UpdatePlayerConfigInt64(PlayerConfigKeyConstants::LAST_AD_SHOWN_TIME_KEY, seconds);
    }
    // Loads both full-screen kinds on the network and waits for them.
    void LoadAds() {
        AdvertisementManager::LoadInterstitial();
        AdvertisementManager::LoadRewardedAd();
        // Units fill after 1 s, which is ten frames; 1.2 s runs twelve and leaves two to spare.
        Advance(1.2);
    }

    // Separate from realtime: Step adds to that counter and leaves moving this clock to the test.
    engine::ManualClock clock;
    std::unique_ptr<DataScope> dataScope;
    std::unique_ptr<AdsTestScope> scope;
};

}  // namespace testsupport
