/*
 * Keeps the application-wide state (pause, focus, quit, sleep time-out, back key) in one record
 * and forwards frame rate, touch and path calls to Time, Input and Files. The Notify methods
 * record a change and broadcast it to the scene's components. Quitting has two separate steps:
 * Quit only raises a flag to be polled, and NotifyQuit tells the components.
 */
#include "engine/platform/Application.h"

#include "engine/io/Files.h"
#include "engine/loop/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct ApplicationData {
    int sleepTimeout = Application::SYSTEM_SETTING;
    bool backKeyQuits = true;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    bool quitDelivered = false;
};

ApplicationData& Data() {
    // Built on first use, so it does not depend on the order in which other statics are
    // initialised.
    static ApplicationData data;
    return data;
}

}  // namespace

int Application::TargetFrameRate() { return Time::TargetFrameRate(); }
void Application::SetTargetFrameRate(int framesPerSecond) { Time::SetTargetFrameRate(framesPerSecond); }
bool Application::MultiTouchEnabled() { return Input::MultiTouchEnabled(); }
void Application::SetMultiTouchEnabled(bool enabled) { Input::SetMultiTouchEnabled(enabled); }
int Application::SleepTimeout() { return Data().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { Data().sleepTimeout = seconds; }
bool Application::BackKeyQuits() { return Data().backKeyQuits; }
void Application::SetBackKeyQuits(bool quits) { Data().backKeyQuits = quits; }

RuntimePlatform Application::Platform() {
#if defined(LETTERBREAK_PLATFORM_IOS)
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::Android;
#endif
}

bool Application::IsMobilePlatform() { return Platform() != RuntimePlatform::LinuxPlayer; }

const std::string& Application::Version() {
    static const std::string version = "1.0.0";
    return version;
}

bool Application::IsPaused() { return Data().paused; }
bool Application::IsFocused() { return Data().focused; }

std::filesystem::path Application::PersistentDataPath() { return io::Files::PersistentDir(); }
std::filesystem::path Application::StreamingAssetsPath() { return io::Files::AssetsDir(); }

void Application::Quit() { Data().quitRequested = true; }
bool Application::IsQuitRequested() { return Data().quitRequested; }

void Application::NotifyPause(bool paused) {
    ApplicationData& d = Data();
    // A repeated notice is dropped, so components hear only real changes.
    if (d.paused == paused) return;
    // Stored before the broadcast, so a component that asks IsPaused in its handler gets the new
    // value.
    d.paused = paused;
    Scene::Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Application::NotifyFocus(bool focused) {
    ApplicationData& d = Data();
    if (d.focused == focused) return;
    d.focused = focused;
    Scene::Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Application::NotifyQuit() {
    ApplicationData& d = Data();
    if (d.quitDelivered) return;
    // Set before the broadcast, so a handler that leads back here does not start a second round.
    // Only Reset clears it.
    d.quitDelivered = true;
    Scene::Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

// Restores this record's defaults without a broadcast; settings held by Time and Input are
// untouched.
void Application::Reset() { Data() = ApplicationData{}; }

}  // namespace engine
