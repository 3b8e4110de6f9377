// Opt-in check for tests that share a process: with LETTERBREAK_TEST_STATE_CHECK=1 set, every
// test program prints "[LEAK] Suite.Test key: before -> after" for each process-wide value a test
// left changed from what the program started with. Files.Persistent, Analytics.Cached and
// Ads.Applied move in many tests without harm (a temporary folder, counters); the rest should not.
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "ApplicationScope/DebugOptions/SROptions.h"
#include "ApplicationScope/Managers/HapticConstants.h"
#include "ApplicationScope/Managers/LODManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/DeviceQuality.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Haptics.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "services/DebugPanel/DebugPanel.h"

namespace {

using State = std::map<std::string, std::string>;

// Turns a value into the text that snapshots compare. A bool prints as 0 or 1, and a floating
// value keeps six significant digits, so 0.5 and 0.5000001 both read 0.5 and such a small change
// goes unnoticed.
template <class T>
std::string S(const T& v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Reads the watched values into a map from key to text. The same keys are written on each call,
// whatever the state, so two snapshots can be compared key by key. To watch another value, add one
// line here; the listener needs no change.
State Snapshot() {
    State s;
    // Counts are compared as numbers only: a test that removes one object and leaves another
    // behind shows no difference.
    s["Scene.ObjectCount"] = S(engine::Scene::ObjectCount());
    s["Time.TimeScale"] = S(engine::Time::TimeScale());
    s["Time.TargetFrameRate"] = S(engine::Time::TargetFrameRate());
    s["Tween.Active"] = S(engine::TweenManager::ActiveCount());
    s["Routines.Running"] = S(engine::RoutineScheduler::RunningCount());
    s["Dispatcher.Pending"] = S(engine::MainThreadDispatcher::PendingCount());
    // Pointers are reduced to present (1) or absent (0). An address would say nothing in a report,
    // but one live object replaced by another stays unseen. The camera, the audio output and the
    // scope instances below are treated alike.
    s["FrameLoop.Current"] = S(engine::FrameLoop::Current() != nullptr);
    s["Prefs.Open"] = S(engine::io::Prefs::IsOpen());
    s["Prefs.Path"] = engine::io::Prefs::CurrentPath().string();
    s["Files.Persistent"] = engine::io::Files::PersistentDir().string();
    s["Files.Assets"] = engine::io::Files::AssetsDir().string();
    s["Network.Reachable"] = S(engine::net::NetworkStatus::IsReachable());
    s["App.Paused"] = S(engine::Application::IsPaused());
    s["App.Focused"] = S(engine::Application::IsFocused());
    s["App.Quit"] = S(engine::Application::IsQuitRequested());
    s["App.SleepTimeout"] = S(engine::Application::SleepTimeout());
    s["App.BackKeyQuits"] = S(engine::Application::BackKeyQuits());
    s["Input.MultiTouch"] = S(engine::Input::MultiTouchEnabled());
    s["Input.Touches"] = S(engine::Input::TouchCount());
    s["Device.Language"] = engine::Device::Language();
    s["Device.Country"] = engine::Device::Country();
    s["Device.Model"] = engine::Device::Model();
    s["Camera.Main"] = S(engine::ui::Camera::Main() != nullptr);
    s["Canvas.Count"] = S(engine::ui::Canvas::AllCanvases().size());
    s["EventSystem.Enabled"] = S(engine::ui::EventSystem::Enabled());
    s["EventSystem.Drag"] = S(engine::ui::EventSystem::DragThreshold());
    s["Audio.Master"] = S(engine::AudioMixer::MasterVolume());
    s["Audio.Voices"] = S(engine::AudioMixer::VoiceCount());
    s["Audio.Output"] = S(engine::AudioMixer::Output() != nullptr);
    s["GameObject.Caches"] = S(engine::GameObject::CachesEnabled());
    s["Localization.Init"] = S(LocalizationSystem::IsInitialized());
    s["Localization.Keys"] = S(LocalizationSystem::LoadedKeyCount());
    s["AppScope.Instance"] = S(ApplicationScope::Instance() != nullptr);
    s["LoadingManager.Instance"] = S(LoadingManager::Instance() != nullptr);
    // Flags that belong together share one entry, their texts joined without a separator. If they
    // go from 00 to 01, the second one, ShowFirstLetter, was left on.
    s["DebugLevelFlags"] = S(DebugLevelFlags::SaveLevelActive) + S(DebugLevelFlags::ShowFirstLetter);
    s["LevelManager.Test"] = S(LevelManager::TestLevelId) + "/" + S(LevelManager::IsTestLevelMode);
    // The quality is cast to int so that it prints as a number, and the slash keeps it apart from
    // the score.
    s["LOD"] = S(int(LODManager::CurrentQualityType)) + "/" + S(DeviceQuality::LodScore);
    s["TimeManager.DebugDays"] = S(TimeManager::AddDebugDaysToCurrentDate);
    s["Banner.Active"] = S(BannerService::BannerActive);
    s["Ads.Debugger"] = S(AdvertisementManager::DebuggerInterActive) + S(AdvertisementManager::DebuggerRewardedSkipActive);
    s["Ads.Initialized"] = S(AdvertisementManager::IsInitialized());
    s["Ads.Applied"] = S(AdvertisementManager::AppliedCount());
    s["WinFlow.HideText"] = S(LevelWinFlow::HideCelebrationText);
    s["Solver.MaxColumn"] = S(TargetWordTileLayoutSolver::MaxSingleColumnWordCount);
    s["SafeArea.DeviceType"] = S(int(SafeAreaService::DeviceType));
    // All these remote values form one text, so a change in one reports the whole run. The order
    // of the terms here tells which one moved; keep that in mind when adding a term.
    s["Remote"] = S(RemoteValues::ActiveLevelListId) + S(RemoteValues::HapticActive) + S(RemoteValues::RemoveAdsActive) +
                  S(RemoteValues::HardWordCurrencyEventActive) + S(RemoteValues::DynamicFpsActive) +
                  S(RemoteValues::HasSagaJourneyData) + S(RemoteValues::LODLimitScore) + S(RemoteValues::ShadowActive);
    s["Sdk.Initialized"] = S(TavrixSdk::IsInitialized());
    s["Analytics.Initialized"] = S(TavrixAnalytics::IsInitialized());
    s["Analytics.Cached"] = S(TavrixAnalytics::CachedEventCount());
    s["TavrixAds.Initialized"] = S(TavrixAds::IsInitialized());
    s["Log.Display"] = S(TavrixLog::DisplayLoggingActive()) + S(TavrixLog::FileLoggingActive());
    // Three digits: initialised, open, and whether an options object exists. For example, 001
    // means that only the options object is there.
    s["DebugPanel.Init"] =
        S(services::DebugPanel::IsInitialized()) + S(services::DebugPanel::IsOpen()) + S(SROptions::Current() != nullptr);
    s["DebugMenuFlags"] = S(DebugMenuFlags::LevelEndAnimationType);
    return s;
}

// Compares the state around each test. GoogleTest reports a test's start before it constructs the
// fixture and its end after it has destroyed it, so setup, teardown and the fixture's members all
// fall between the two snapshots, and whatever a fixture cleans up properly is not reported.
class ProcessStateCheck : public testing::EmptyTestEventListener {
    State _before;
    State _baseline;
    // Taken once, before the first test and before suite-level setup, as the measure of a fresh
    // process.
    void OnTestProgramStart(const testing::UnitTest&) override { _baseline = Snapshot(); }
    // Taken anew for each test, so a value left by an earlier test is blamed on that test alone
    // and not on those that follow.
    void OnTestStart(const testing::TestInfo&) override { _before = Snapshot(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        const State after = Snapshot();
        for (const auto& [key, value] : after) {
            const auto it = _before.find(key);
            // A value is reported only if this test changed it and it now differs from the
            // program's start. With a time scale of 1 at the start, a test that goes from 1 to 0.5
            // is reported, the next one that leaves 0.5 alone is not, and one that brings it back
            // to 1 is not either.
            if (it != _before.end() && it->second != value && _baseline[key] != value) {
                std::cout << "[LEAK] " << info.test_suite_name() << "." << info.name() << " " << key << ": " << it->second
                          << " -> " << value << std::endl;
            }
        }
    }
};

// The variable exists for its initialiser, which runs during static initialisation, before main
// starts the tests, so the listener is registered in time for the program-start event. No test has
// to call anything.
const bool INSTALLED = [] {
    // Only the variable's presence counts: setting it to 0 switches the check on as well.
    if (std::getenv("LETTERBREAK_TEST_STATE_CHECK") == nullptr) return false;
    // The listener list takes ownership of the object and deletes it, so it must not be freed
    // here.
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck);
    return true;
}();

}  // namespace
