#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform : uint8_t { LinuxPlayer = 0, Android = 1, IPhonePlayer = 2 };

// The running application: settings the game configures at start-up, quit requests, and the
// application events (pause, focus, quit) that backends report and components receive.
class Application {
public:
    static int TargetFrameRate();  // same as Time::TargetFrameRate
    static void SetTargetFrameRate(int framesPerSecond);
    static bool MultiTouchEnabled();  // same as Input::MultiTouchEnabled
    static void SetMultiTouchEnabled(bool enabled);
    // Seconds before the screen dims; NEVER_SLEEP keeps it on.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
    // Whether the back key leaves the application (it does unless the game says otherwise).
    static bool BackKeyQuits();
    static void SetBackKeyQuits(bool quits);

    // The platform personality the game was built for (the host it runs on is always a desktop).
    static RuntimePlatform Platform();
    static bool IsEditor() { return false; }
    static bool IsMobilePlatform();
    static const std::string& Version();
    static bool IsPaused();
    static bool IsFocused();

    static std::filesystem::path PersistentDataPath();   // engine::io::Files::PersistentDir()
    static std::filesystem::path StreamingAssetsPath();  // engine::io::Files::AssetsDir()

    // Ends the frame loop after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // ---- backends and the frame loop ------------------------------------------------------------
    // Each tells every component on an active object; repeated states are ignored.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();  // once per run
    static void Reset();
};

}  // namespace engine
