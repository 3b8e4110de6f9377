#include "engine/platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineLog.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WindowModule.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlFontMetrics.h"
#include "engine/platform/sdl/SdlImageLibrary.h"
#include "engine/platform/sdl/SdlMemory.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlScreenshot.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RenderSystem.h"

namespace engine::platform::sdl {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PAUSED_FRAME_RATE = 15;

std::optional<KeyCode> MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_F1: return KeyCode::F1;
        default: return std::nullopt;
    }
}

// Maps a range's pages writable without touching what they hold (Linux 5.14 and later); elsewhere
// the pages fault in as they are first drawn, as before. It changes no byte, so it may run while
// the range is drawn into, and is harmless on a range unmapped meanwhile.
void MapForWriting(void* begin, size_t length) {
#ifdef __linux__
    constexpr int POPULATE_WRITE = 23;  // MADV_POPULATE_WRITE, older headers lack its name
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(begin) + length;
    ::madvise(reinterpret_cast<void*>(first), end - first, POPULATE_WRITE);
#else
    (void)begin;
    (void)length;
#endif
}

// Without a GPU device node any OpenGL there is a software rasteriser: it draws no faster than
// SDL's own software renderer and loads a shader compiler of some 50 MB. Then the window takes
// the software framebuffer. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still decide
// when set, as SDL's environment variables beat default-priority hints.
bool HasGpuDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

}  // namespace

bool SdlBackend::DisplayAvailable(std::string* reason) { return WindowModule::DisplayAvailable(reason); }

bool SdlBackend::InitVideo(std::string* error) {
    constexpr Uint32 VIDEO = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (SDL_WasInit(VIDEO) == VIDEO) return true;
    SdlMemory::Install();                           // before SDL takes any memory
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is the one touch; no fake fingers
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // a real touch screen drives it too
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!HasGpuDevice()) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    }
    if (SDL_Init(VIDEO) == 0) return true;
    if (error != nullptr) *error = fmt::format("no display ({0})", SDL_GetError());
    return false;
}

std::unique_ptr<SdlBackend> SdlBackend::Create(SdlConfig config, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlBackend> {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    std::string reason;
    if (!DisplayAvailable(&reason)) return fail(reason);
    if (config.screenWidth <= 0 || config.screenHeight <= 0) return fail("the screen size must be positive");
    if (!InitVideo(error)) return nullptr;

    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    SdlBackend& b = *backend;
    b._config = std::move(config);

    // A phone standing on the desktop: most of the usable height, the screen's own shape.
    SDL_Rect usable{0, 0, 1280, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const double aspect = static_cast<double>(b._config.screenWidth) / b._config.screenHeight;
    double height = std::max(200.0, usable.h * static_cast<double>(std::clamp(b._config.windowHeightShare, 0.1f, 1.0f)));
    double width = height * aspect;
    if (width > usable.w * 0.95) {
        width = usable.w * 0.95;
        height = width / aspect;
    }
    b._window = SDL_CreateWindow(b._config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)),
                                 SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (b._window == nullptr) return fail(fmt::format("cannot open a window: {0}", SDL_GetError()));
    SDL_SetWindowMinimumSize(b._window, 120, static_cast<int>(120 / aspect));

    const Uint32 vsyncFlag = b._config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    b._renderer = SDL_CreateRenderer(b._window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (b._renderer == nullptr) b._renderer = SDL_CreateRenderer(b._window, -1, SDL_RENDERER_SOFTWARE);
    if (b._renderer == nullptr) return fail(fmt::format("cannot create a renderer: {0}", SDL_GetError()));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b._renderer, &info) == 0) {
        b._rendererName = info.name != nullptr ? info.name : "";
        // The software renderer claims vsync but cannot wait for it.
        b._vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
                   b._rendererName != "software";
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) b._refreshRate = mode.refresh_rate;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    b._drawer = std::make_unique<SdlRenderer>(b._renderer, SDL_GetWindowPixelFormat(b._window));
    b.StartMappingWindowPixels();

    if (b._config.screenWidth == 1170 && b._config.screenHeight == 2532) {
        Screen::Reset();
    } else {
        Screen::SetSize(b._config.screenWidth, b._config.screenHeight);
    }
    Screen::SetOrientation(ScreenOrientation::Portrait);

    if (auto metrics = SdlFontMetrics::Create()) {
        ui::FontMetrics::Install(std::move(metrics));
        b._installedMetrics = true;
    } else {
        EngineWarning("DejaVu Sans not found; text is measured with the stand-in metrics");
    }

    // SDL hands the link to the desktop's opener as one argument of its own, never through a shell.
    UrlOpener::SetHandler([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });

    b._start = Clock::now();
    Time::SetRealtimeSource([start = b._start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
    return backend;
}

void SdlBackend::StartMappingWindowPixels() {
    if (!_drawer->KeepsPixels()) return;  // a GPU renderer draws into memory of its own
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (surface == nullptr || surface->pixels == nullptr || surface->h <= 0 || surface->pitch <= 0) return;
    // The opening's variables go back first: they are changed only while no other thread runs.
    WindowModule::RestoreEnvironment();
    void* pixels = surface->pixels;
    const size_t length = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    try {
        _pixelsMapping = std::async(std::launch::async, [pixels, length] { MapForWriting(pixels, length); });
    } catch (const std::system_error&) {
        // No thread to spare: the first frame faults the pages in itself.
    }
}

// Before the window's pixels are replaced (a resize) or freed.
void SdlBackend::WaitForWindowPixels() {
    if (_pixelsMapping.valid()) _pixelsMapping.get();
}

void SdlBackend::TakeOpenedAudio(bool wait) {
    if (!_audioOpening.valid()) return;
    if (!wait && _audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    _audio = _audioOpening.get();
    if (_audio) {
        AudioMixer::SetOutput(_audio.get());  // what already plays starts on it now
    } else {
        EngineWarning(fmt::format("No sound: {0}", _audioError));
    }
}

SdlBackend::~SdlBackend() {
    WaitForWindowPixels();
    if (_presentedFrames >= 1) SdlMemory::StartReserve(0);  // the reserve was for this window's frames
    TakeOpenedAudio(true);
    UrlOpener::SetHandler(nullptr);
    if (_audio && AudioMixer::Output() == _audio.get()) AudioMixer::SetOutput(nullptr);
    _audio.reset();
    if (_installedMetrics) ui::FontMetrics::Install(nullptr);
    _drawer.reset();
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_window != nullptr) SDL_DestroyWindow(_window);
    Time::SetRealtimeSource({});
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

uint32_t SdlBackend::WindowId() const { return SDL_GetWindowID(_window); }

int SdlBackend::WindowWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlBackend::WindowHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

const SdlDrawStats& SdlBackend::Stats() const { return _drawer->Stats(); }

double SdlBackend::BeginFrame() {
    TakeOpenedAudio(false);
    int target = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
    // A paused game (window in the background) keeps ticking, but gently.
    if (Application::IsPaused()) target = std::min(target, PAUSED_FRAME_RATE);
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    auto now = Clock::now();
    if (_firstFrame) {
        _firstFrame = false;
        _lastFrame = now - period;
        _nextFrame = now;
    }
    // With vsync the present already waits; sleep only to run slower than the display.
    const bool pace = !_vsync || target < _refreshRate - 1;
    if (pace) {
        if (_nextFrame > now) {
            std::this_thread::sleep_until(_nextFrame);
            now = Clock::now();
        }
        _nextFrame += period;
        if (_nextFrame < now - period) _nextFrame = now;  // fell behind (a breakpoint, a slow frame): no catching up
    }
    const double delta = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    // Some drivers accept vsync and never wait (virtual displays); frames far shorter than the
    // display's give that away, and the sleep takes over.
    if (_vsync) {
        _shortFrames = delta < 0.5 / _refreshRate ? _shortFrames + 1 : 0;
        if (_shortFrames >= 10) {
            _vsync = false;
            EngineLog(EngineLogLevel::Info, "vsync does not wait here; pacing frames by sleeping");
        }
    }
    return std::clamp(delta, 0.0, 1.0);
}

void SdlBackend::HandleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!_focused) break;
            _focused = false;
            Application::NotifyFocus(false);
            Application::NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (_focused) break;
            _focused = true;
            if (!_minimized) Application::NotifyPause(false);
            Application::NotifyFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimized = true;
            Application::NotifyPause(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            _minimized = false;
            _exposed = true;
            if (_focused) Application::NotifyPause(false);
            break;
        case SDL_WINDOWEVENT_CLOSE: _quitRequested = true; break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: _exposed = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            WaitForWindowPixels();
            _drawer->Invalidate();
            break;
        default: break;
    }
}

void SdlBackend::PollEvents() {
    const float h = static_cast<float>(_config.screenHeight);
    const float w = static_cast<float>(_config.screenWidth);
    // Mouse coordinates arrive in window points, y down (fewer than output pixels on a HiDPI
    // display); the engine's screen is the fitted phone screen, y up.
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
    const float pointsToPixelsX = windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1.0f;
    const float pointsToPixelsY = windowH > 0 ? static_cast<float>(outputH) / static_cast<float>(windowH) : 1.0f;
    const SdlViewport view = SdlViewport::Fit(_config.screenWidth, _config.screenHeight, outputW, outputH);
    auto toScreen = [&](int x, int y) {
        const Vector2 p =
            view.ToScreen((static_cast<float>(x) + 0.5f) * pointsToPixelsX, (static_cast<float>(y) + 0.5f) * pointsToPixelsY);
        return Vector2{std::clamp(p.x, 0.0f, w), std::clamp(h - p.y, 0.0f, h)};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT: _quitRequested = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window.event); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !_pointerDown) {
                    _pointerDown = true;
                    Input::PointerDown(0, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (_pointerDown) Input::PointerMove(0, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && _pointerDown) {
                    _pointerDown = false;
                    Input::PointerUp(0, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat != 0) break;
                if (auto key = MapKey(e.key.keysym.sym)) {
                    Input::KeyDown(*key);
                    if (*key == KeyCode::Escape && Application::BackKeyQuits()) _quitRequested = true;
                }
                break;
            case SDL_KEYUP:
                if (auto key = MapKey(e.key.keysym.sym)) Input::KeyUp(*key);
                break;
            case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
            default: break;
        }
    }
}

void SdlBackend::Present() {
    // On the software renderer an unchanged frame leaves the window as it is: nothing is
    // drawn and nothing sent to the display, unless the window was uncovered.
    const bool drew = _drawer->Draw(ui::RenderSystem::CurrentDrawList());
    ++_presentedFrames;
    if (!_config.screenshotPath.empty() && !_screenshotTried) {
        const bool quitting = _quitRequested || Application::IsQuitRequested();
        if ((_config.screenshotFrame > 0 && _presentedFrames == _config.screenshotFrame) ||
            (_config.screenshotFrame <= 0 && quitting)) {
            TakeScreenshot();
        }
    }
    if (drew || _exposed || !_drawer->KeepsPixels()) SDL_RenderPresent(_renderer);
    _exposed = false;
    int outputW = 0;
    int outputH = 0;
    if (_presentedFrames == 1 && SDL_GetRendererOutputSize(_renderer, &outputW, &outputH) == 0) {
        // Touched while the menu shows, after the first frame so the start does not share its work.
        SdlMemory::StartReserve(SdlMemory::ReserveFor(outputW, outputH));
    }
    if (_presentedFrames == 1) SdlImageLibrary::LoadAhead();  // for the first picture file shown
    if (_presentedFrames == 1 && _config.audio) {
        // Only once the first frame shows: loading SDL_mixer's libraries holds the loader's
        // lock, which the first frame's own loading would wait for.
        _audioOpening = std::async(std::launch::async, [&error = _audioError] { return SdlAudioOutput::Open(&error); });
    }
}

void SdlBackend::TakeScreenshot() {
    std::string error;
    _screenshotTried = true;  // one attempt only
    _screenshotWritten = SdlScreenshot::Save(_renderer, _config.screenshotPath, &error);
    if (!_screenshotWritten) {
        EngineError(fmt::format("Screenshot {0} not written: {1}", _config.screenshotPath.string(), error));
    }
}

}  // namespace engine::platform::sdl
