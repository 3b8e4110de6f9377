/*
 * Plays input written ahead of time into the engine, one batch per frame, and gives frames a
 * length that does not come from the wall clock. The scripting calls go through Push into the last
 * batch of _script, NextFrame opens another, and PollEvents takes the first and passes it on to
 * Input and Application. The constructor sets Screen and Time through static calls, so the backend
 * built last decides them.
 */
#include "engine/platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine::platform {

HeadlessBackend::HeadlessBackend(HeadlessConfig config) : _config(std::move(config)) {
    Screen::SetSize(_config.screenWidth, _config.screenHeight);
    Screen::SetDpi(_config.dpi);
    if (_config.safeArea) {
        Screen::SetSafeArea(*_config.safeArea);
    } else if (_config.screenWidth == 1170 && _config.screenHeight == 2532) {
        Screen::Reset();
    } else {
        // Same proportions as the default phone: 5.6% on top, 4% below.
        const float h = static_cast<float>(_config.screenHeight);
        // The 4% goes into y, so y counts up from the bottom edge: at a height of 1000 the area
        // starts at 40.3 and is 904 high.
        Screen::SetSafeArea(Rect(0.0f, h * 0.0403f, static_cast<float>(_config.screenWidth), h * (1.0f - 0.0403f - 0.0557f)));
    }
    if (_config.useMonotonicClock) {
        _start = std::chrono::steady_clock::now();
        // The lambda holds its own copy of the start, not this, so the source may outlive the
        // backend.
        Time::SetRealtimeSource(
            [start = _start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); });
    } else {
        Time::SetRealtimeSource({});
    }
}

double HeadlessBackend::BeginFrame() {
    // On the fixed-step clock a frame lasts no wall time, so a reply another thread gives at once
    // could come any number of frames late on a loaded machine: the frame waits for it instead.
    if (!_config.useMonotonicClock) MainThreadDispatcher::AwaitPromised(PROMISE_OVERDUE);
    if (_config.fixedStep > 0.0) return _config.fixedStep;
    const int target = Time::TargetFrameRate();
    return 1.0 / (target > 0 ? target : 60);
}

void HeadlessBackend::PollEvents() {
    // Runs even when the script is used up, and before new events, so a key pressed in two
    // successive frames gets its up between the two downs.
    for (KeyCode key : _keysToRelease) Input::KeyUp(key);
    _keysToRelease.clear();
    if (_script.empty()) return;
    // The batch leaves the queue before it is played, so a handler that scripts more input cannot
    // change the vector being walked.
    std::vector<ScriptedEvent> batch = std::move(_script.front());
    _script.pop_front();
    for (const ScriptedEvent& e : batch) {
        switch (e.kind) {
            case EventKind::Down: Input::PointerDown(e.pointerId, e.point); break;
            case EventKind::Move: Input::PointerMove(e.pointerId, e.point); break;
            case EventKind::Up: Input::PointerUp(e.pointerId, e.point); break;
            case EventKind::KeyDown:
                Input::KeyDown(e.key);
                _keysToRelease.push_back(e.key);
                break;
            case EventKind::KeyUp: Input::KeyUp(e.key); break;
            case EventKind::Pause: Application::NotifyPause(e.flag); break;
            case EventKind::Focus: Application::NotifyFocus(e.flag); break;
            case EventKind::Quit: _quitRequested = true; break;
            case EventKind::Text: Input::TypeText(e.text); break;
        }
    }
}

void HeadlessBackend::Push(ScriptedEvent event) {
    if (_script.empty()) _script.emplace_back();
    _script.back().push_back(event);
}

void HeadlessBackend::PointerDown(Vector2 p, int id) { Push({EventKind::Down, p, id}); }
void HeadlessBackend::PointerMove(Vector2 p, int id) { Push({EventKind::Move, p, id}); }
void HeadlessBackend::PointerUp(Vector2 p, int id) { Push({EventKind::Up, p, id}); }
void HeadlessBackend::KeyPress(KeyCode key) { Push({EventKind::KeyDown, {}, 0, key}); }
void HeadlessBackend::Type(std::string utf8) {
    ScriptedEvent e{EventKind::Text, {}, 0};
    e.text = std::move(utf8);
    Push(std::move(e));
}

void HeadlessBackend::Pause(bool paused) { Push({EventKind::Pause, {}, 0, KeyCode::None, paused}); }
void HeadlessBackend::Focus(bool focused) { Push({EventKind::Focus, {}, 0, KeyCode::None, focused}); }
void HeadlessBackend::RequestQuit() { Push({EventKind::Quit, {}, 0}); }

void HeadlessBackend::NextFrame() {
    if (_script.empty()) _script.emplace_back();  // the current frame stays empty
    _script.emplace_back();
}

// With 4 steps from x = 0 to x = 100 the moves land on 25, 50, 75 and 100, and the up has a frame
// of its own. Zero or negative steps count as one, which also keeps the divisor above zero.
void HeadlessBackend::Drag(Vector2 from, Vector2 to, int steps) {
    PointerDown(from);
    const int n = std::max(1, steps);
    for (int i = 1; i <= n; ++i) {
        NextFrame();
        PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(n)));
    }
    NextFrame();
    PointerUp(to);
}

}  // namespace engine::platform
