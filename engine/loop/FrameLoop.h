#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"

namespace engine {

namespace platform {
class Backend;
}

// The parts of a frame, in the order they run. Systems that come later (tweens, the renderer)
// hook into a phase with FrameLoop::AddSystem; their callbacks run after the phase's own work.
enum class FramePhase : uint8_t {
    Input = 0,       // Time advances, input state for this frame, application events
    Dispatch = 1,    // callbacks queued from other threads, then the HTTP client's step
    Update = 2,      // Start of new components, then Update of every active component
    Routines = 3,    // routines whose wait is over (all waits but end of frame)
    Tweens = 4,      // tween systems
    LateUpdate = 5,  // LateUpdate of every active component
    Render = 6,      // render systems, then the backend presents
    EndOfFrame = 7,  // routines waiting for the end of the frame
    Destroy = 8,     // objects marked by Destroy are removed
};

// Drives one frame at a time. This is the only place that knows the frame order:
//
//   1 Input       Time::BeginFrame(backend delta); Input::BeginFrame; backend events
//   2 Dispatch    MainThreadDispatcher::RunPending(); net::Http::Step()
//   3 Update      Scene::RunStarts(); Scene::RunUpdates()
//   4 Routines    RoutineScheduler::RunFrame()
//   5 Tweens      (hooks)
//   6 LateUpdate  Scene::RunLateUpdates()
//   7 Render      (hooks); backend Present
//   8 EndOfFrame  RoutineScheduler::RunEndOfFrame()
//   9 Destroy     Scene::FlushDestroyed(); RoutineScheduler::Compact()
//
// Nothing escapes a frame: an exception from a component or a hook is logged and the frame goes on.
class FrameLoop {
public:
    static constexpr int64_t PREFS_RETRY_FRAMES = 60;  // about a second between retries of a failed save
    explicit FrameLoop(platform::Backend& backend);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop being driven, or nullptr.
    static FrameLoop* Current();

    void Step();
    // Steps until Application::Quit is requested, the backend asks to quit, or `maxFrames` frames
    // have run (negative: no limit). Returns the frames run.
    int64_t Run(int64_t maxFrames = -1);
    // Tells every component OnApplicationQuit (once) and clears the scene and the routines.
    void Shutdown();

    platform::Backend& GetBackend() const { return _backend; }

    // Registers a per-frame callback in a phase; it stays until the connection dies. Callbacks run
    // in registration order. Usable before any loop exists.
    [[nodiscard]] static Event<>::Connection AddSystem(FramePhase phase, std::function<void()> callback);

private:
    void RunPhaseHooks(FramePhase phase);

    platform::Backend& _backend;
    bool _shutDown = false;
};

}  // namespace engine
