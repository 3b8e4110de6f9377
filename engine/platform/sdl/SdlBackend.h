#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::platform::sdl {

class SdlAudioOutput;
class SdlRenderer;
struct SdlDrawStats;

struct SdlConfig {
    // The phone screen the game sees (engine::Screen); the window shows it scaled to fit.
    int screenWidth = 1170;
    int screenHeight = 2532;
    // Window height as a share of the display's usable height (width follows the screen's shape).
    float windowHeightShare = 0.9f;
    bool vsync = true;
    bool audio = true;
    std::string title = "Letterbreak";
    // Where to write a PNG of a presented frame, and which one (1 = the first frame); 0 takes
    // the frame in which quitting was asked for.
    std::filesystem::path screenshotPath;
    int64_t screenshotFrame = 0;
};

// The desktop window: a portrait phone-shaped window that draws the frame's DrawList, turns the
// left mouse button into one touch, Escape into the back key, closing the window into quit and
// losing focus (or minimising) into a pause. Frames are paced by vsync when the renderer has it,
// else by sleeping to Application::TargetFrameRate (60 when unset; 15 while paused). Escape also
// quits while Application::BackKeyQuits() holds. Installs the real font metrics and the SDL_mixer
// audio output for its lifetime.
class SdlBackend final : public Backend {
public:
    // nullptr, with a reason to show, when there is no display or SDL cannot open a window.
    static std::unique_ptr<SdlBackend> Create(SdlConfig config, std::string* error = nullptr);
    // SDL's video and events, with the hints the window needs; Create starts them itself when
    // they are not running yet. The window module's preload starts them early on its own thread,
    // the display's slowest step: nothing else may call SDL meanwhile.
    static bool InitVideo(std::string* error = nullptr);
    // Whether a display is there to open a window on; `reason` says why not.
    static bool DisplayAvailable(std::string* reason = nullptr);
    ~SdlBackend() override;

    std::string_view Name() const override { return "sdl"; }
    double BeginFrame() override;
    void PollEvents() override;
    void Present() override;
    bool QuitRequested() const override { return _quitRequested; }
    bool CanDraw() const override { return true; }

    uint32_t WindowId() const;
    int WindowWidth() const;
    int WindowHeight() const;
    int64_t PresentedFrames() const { return _presentedFrames; }
    bool ScreenshotWritten() const { return _screenshotWritten; }
    const SdlDrawStats& Stats() const;
    std::string_view RendererName() const { return _rendererName; }
    bool VsyncActive() const { return _vsync; }

private:
    SdlBackend() = default;
    void HandleWindowEvent(int event);
    void TakeScreenshot();

    SdlConfig _config;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    std::unique_ptr<SdlAudioOutput> _audio;
    // Opening the sound device blocks for a good part of a second on some systems: it runs on
    // its own thread, started once the first frame is shown, and the first frame after it is
    // done hands the output to the mixer.
    std::future<std::unique_ptr<SdlAudioOutput>> _audioOpening;
    std::string _audioError;
    void TakeOpenedAudio(bool wait);
    // The software window's pixels are fresh memory: a thread of their own maps them while the
    // first frame is built and drawn, instead of the drawing faulting them in a page at a time.
    // Mapping changes no pixel, so the drawing does not wait for it; a resize (which replaces
    // the pixels) and the window's end do.
    void StartMappingWindowPixels();
    void WaitForWindowPixels();
    std::future<void> _pixelsMapping;
    bool _installedMetrics = false;
    bool _vsync = false;
    int _refreshRate = 60;
    int _shortFrames = 0;
    std::string _rendererName;
    bool _quitRequested = false;
    bool _pointerDown = false;
    bool _focused = true;
    bool _minimized = false;
    bool _exposed = true;  // the window must be sent to the display again
    bool _screenshotTried = false;
    bool _screenshotWritten = false;
    int64_t _presentedFrames = 0;
    std::chrono::steady_clock::time_point _start;
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::steady_clock::time_point _nextFrame;
    bool _firstFrame = true;
};

}  // namespace engine::platform::sdl
