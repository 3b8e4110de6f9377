/*
 * Runs a frame as a fixed sequence of phases, each made of the engine's own work and the callbacks
 * hooked to that phase. Every piece goes through a guard that logs exceptions, so a failure costs
 * the rest of that piece but not the frame. The hooks are static and shared by all loops, so they
 * can be registered before a loop exists and outlast it.
 */
#include "engine/loop/FrameLoop.h"

#include <array>
#include <exception>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr size_t PHASE_COUNT = 9;
// Indexed by the numeric value of FramePhase, so the order and count must follow the enum.
constexpr const char* PHASE_NAMES[PHASE_COUNT] = {"Input",      "Dispatch", "Update",     "Routines", "Tweens",
                                                  "LateUpdate", "Render",   "EndOfFrame", "Destroy"};

// A function-local static is built on first use, so a system may register while other statics are
// still being initialised.
std::array<Event<>, PHASE_COUNT>& Hooks() {
    static std::array<Event<>, PHASE_COUNT> hooks;
    return hooks;
}

FrameLoop*& CurrentLoop() {
    static FrameLoop* loop = nullptr;
    return loop;
}

// Runs one piece of the frame; whatever it throws is logged and the frame goes on.
template <typename F>
void Guarded(FramePhase phase, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        EngineLog(EngineLogLevel::Exception, fmt::format("{0} phase: {1}", PHASE_NAMES[static_cast<size_t>(phase)], e.what()));
    } catch (...) {
        EngineLog(EngineLogLevel::Exception,
                  fmt::format("{0} phase: unknown exception", PHASE_NAMES[static_cast<size_t>(phase)]));
    }
}

}  // namespace

FrameLoop::FrameLoop(platform::Backend& backend) : _backend(backend) { CurrentLoop() = this; }

FrameLoop::~FrameLoop() {
    // The newest loop is the current one. Destroying an older loop must leave that pointer alone,
    // hence the test.
    if (CurrentLoop() == this) CurrentLoop() = nullptr;
}

FrameLoop* FrameLoop::Current() { return CurrentLoop(); }

Event<>::Connection FrameLoop::AddSystem(FramePhase phase, std::function<void()> callback) {
    // Each system is guarded on its own, so one that throws does not skip the others.
    return Hooks()[static_cast<size_t>(phase)].Subscribe([phase, fn = std::move(callback)] { Guarded(phase, fn); });
}

void FrameLoop::RunPhaseHooks(FramePhase phase) {
    // This outer guard catches what Invoke itself might throw; the callbacks already have their
    // own.
    Guarded(phase, [phase] { Hooks()[static_cast<size_t>(phase)].Invoke(); });
}

void FrameLoop::Step() {
    {
        // Memory of objects destroyed immediately during the frame is released only after it.
        Scene::WalkGuard guard;

        Guarded(FramePhase::Input, [this] {
            // Time moves first, so handlers run by PollEvents already read this frame's time. The
            // three calls share one guard: if one throws, those after it are skipped.
            Time::BeginFrame(_backend.BeginFrame());
            Input::BeginFrame();
            _backend.PollEvents();
        });
        RunPhaseHooks(FramePhase::Input);

        Guarded(FramePhase::Dispatch, [] { MainThreadDispatcher::RunPending(); });
        // Guarded apart from the dispatcher, so an exception there does not hold up HTTP transfers
        // for a frame.
        Guarded(FramePhase::Dispatch, [] { net::Http::Step(); });
        RunPhaseHooks(FramePhase::Dispatch);

        Guarded(FramePhase::Update, [] {
            Scene::RunStarts();
            Scene::RunUpdates();
        });
        RunPhaseHooks(FramePhase::Update);

        Guarded(FramePhase::Routines, [] { RoutineScheduler::RunFrame(); });
        RunPhaseHooks(FramePhase::Routines);

        RunPhaseHooks(FramePhase::Tweens);

        Guarded(FramePhase::LateUpdate, [] { Scene::RunLateUpdates(); });
        RunPhaseHooks(FramePhase::LateUpdate);

        // Here the hooks come before the built-in work, unlike in the other phases: render systems
        // must have drawn before the backend presents.
        RunPhaseHooks(FramePhase::Render);
        Guarded(FramePhase::Render, [this] { _backend.Present(); });

        Guarded(FramePhase::EndOfFrame, [] { RoutineScheduler::RunEndOfFrame(); });
        RunPhaseHooks(FramePhase::EndOfFrame);
    }
    // This stays outside the block above, so the walk guard has ended before destroyed objects are
    // flushed.
    Guarded(FramePhase::Destroy, [] {
        Scene::FlushDestroyed();
        RoutineScheduler::Compact();
        // Changes a failed save left pending (busy database, full disk) are retried here, never inside a frame.
        if (Time::FrameCount() % PREFS_RETRY_FRAMES == 0) io::Prefs::RetryPendingSave();
    });
    RunPhaseHooks(FramePhase::Destroy);
}

int64_t FrameLoop::Run(int64_t maxFrames) {
    int64_t frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        // Tested between frames, so a quit requested during a step lets that frame finish. A limit
        // of 0 runs nothing.
        if (Application::IsQuitRequested() || _backend.QuitRequested()) break;
        Step();
        ++frames;
    }
    return frames;
}

void FrameLoop::Shutdown() {
    if (_shutDown) return;
    // Set before the work, so a quit handler that calls Shutdown again returns at once.
    _shutDown = true;
    // Components hear of the quit while the scene still exists. The separate guards let the scene
    // be cleared even if this call throws.
    Guarded(FramePhase::Destroy, [] { Application::NotifyQuit(); });
    Guarded(FramePhase::Destroy, [] { Scene::Clear(); });
}

}  // namespace engine
