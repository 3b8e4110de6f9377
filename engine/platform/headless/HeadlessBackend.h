#pragma once
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/Input.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"

namespace engine::platform {

struct HeadlessConfig {
    // Seconds per frame; 0 follows Time::TargetFrameRate (60 when it is unset).
    double fixedStep = 0.0;
    // Real time from the monotonic clock instead of the sum of fixed steps (frames stay fixed).
    bool useMonotonicClock = false;
    int screenWidth = 1170;
    int screenHeight = 2532;
    float dpi = 460.0f;
    std::optional<Rect> safeArea;  // default: the screen minus a phone's notch and home bar
};

// The default backend for tests, tools and machines without a display: frames of a fixed length,
// no drawing, and input scripted frame by frame. Deterministic unless told to use the real clock.
class HeadlessBackend final : public Backend {
public:
    // How long a frame on the fixed-step clock waits for a reply another thread promised before
    // it gives up on it (wall time; only a service that broke its promise takes this long).
    static constexpr std::chrono::milliseconds PROMISE_OVERDUE{10000};

    explicit HeadlessBackend(HeadlessConfig config = {});

    std::string_view Name() const override { return "headless"; }
    double BeginFrame() override;
    void PollEvents() override;
    void Present() override { ++_presentedFrames; }
    bool QuitRequested() const override { return _quitRequested; }

    const HeadlessConfig& Config() const { return _config; }
    int64_t PresentedFrames() const { return _presentedFrames; }

    // ---- scripted input ---------------------------------------------------------------------------
    // Scripted events go into the batch of the next frame that has not been polled yet; NextFrame
    // starts a new batch, so `PointerDown(p); NextFrame(); PointerUp(p);` taps over two frames.
    void PointerDown(Vector2 screenPoint, int pointerId = 0);
    void PointerMove(Vector2 screenPoint, int pointerId = 0);
    void PointerUp(Vector2 screenPoint, int pointerId = 0);
    void KeyPress(KeyCode key);   // down in its frame, up in the next
    void Type(std::string utf8);  // typed text delivered in its frame
    void Pause(bool paused);
    void Focus(bool focused);
    void RequestQuit();
    void NextFrame();
    // Down, then `steps` moves towards `to`, then up, one per frame.
    void Drag(Vector2 from, Vector2 to, int steps);
    void Tap(Vector2 screenPoint) {
        PointerDown(screenPoint);
        NextFrame();
        PointerUp(screenPoint);
    }
    size_t PendingFrames() const { return _script.size(); }

private:
    enum class EventKind : uint8_t { Down, Move, Up, KeyDown, KeyUp, Pause, Focus, Quit, Text };
    struct ScriptedEvent {
        EventKind kind;
        Vector2 point;
        int pointerId = 0;
        KeyCode key = KeyCode::None;
        bool flag = false;
        std::string text = {};
    };
    void Push(ScriptedEvent event);

    HeadlessConfig _config;
    std::deque<std::vector<ScriptedEvent>> _script;
    std::vector<KeyCode> _keysToRelease;
    std::chrono::steady_clock::time_point _start;
    bool _quitRequested = false;
    int64_t _presentedFrames = 0;
};

}  // namespace engine::platform
