#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;

enum class RoutineWaitKind : uint8_t { None, Frames, GameSeconds, RealSeconds, Until, While, EndOfFrame };

// Book-keeping of one started routine (the outermost one and whatever it awaits).
struct RoutineState {
    uint64_t id = 0;
    Component* owner = nullptr;    // cleared when the owner goes away
    Routine root;                  // owns the coroutine frames
    std::coroutine_handle<> leaf;  // the innermost suspended frame: what resumes next
    RoutineWaitKind wait = RoutineWaitKind::None;
    int64_t resumeFrame = 0;          // Frames: resume once Time::FrameCount() reaches this
    double resumeTime = 0.0;          // GameSeconds / RealSeconds
    std::function<bool()> predicate;  // Until / While
    uint64_t endOfFrameEpoch = 0;     // EndOfFrame: the phase counter when it began waiting
    bool running = false;             // inside resume(): its frames must not be destroyed now
    bool stopped = false;
    bool finished = false;
    std::exception_ptr error;
};

// Runs every started routine. All routines live here, in start order, so each frame resumes them
// in the order they were started. Main thread only.
//
// Safety rules: a routine may stop itself, its owner or any other routine at any time. Frames that
// are being resumed are never destroyed under their own feet: they are marked and destroyed as
// soon as the step returns. Routines started during the routine phase first wait from the next
// frame on.
class RoutineScheduler {
public:
    // Starts `routine` on `owner` and runs its first step before returning. The caller (Component)
    // has checked that the owner's object is active.
    static RoutineHandle Start(Component& owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAll(Component& owner);  // also used when the owner is deactivated or destroyed

    static bool IsRunning(RoutineHandle handle);
    static size_t RunningCount();

    // Frame loop only.
    static void RunFrame();       // the routine phase: every wait except end of frame
    static void RunEndOfFrame();  // the end-of-frame phase
    static void Compact();        // drops finished and stopped entries
    static void Clear();          // stops everything (tests, shutdown)

    // Used by the awaitables in Routine.h.
    static void WaitFrames(Routine::Handle h, int frames);
    static void WaitSeconds(Routine::Handle h, double seconds, bool realtime);
    static void WaitPredicate(Routine::Handle h, std::function<bool()> predicate, bool until);
    static void WaitEndOfFrame(Routine::Handle h);

private:
    static void Resume(RoutineState& state);
    static void AfterStep(RoutineState& state);
    static void Release(RoutineState& state);
    static void DetachOwner(RoutineState& state);
    static bool IsReady(const RoutineState& state);
};

}  // namespace engine
