#pragma once
#include <cstdint>
#include <functional>

#include "engine/routine/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;
class TweenCore;

// How a tween with several loops runs each repeat: from the start again, back and forth, or on
// from where the last loop ended (the change is added up).
enum class LoopType : uint8_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// A handle to a running tween or sequence (Tweens creates them). Copy it freely and keep it in a
// field: once the tween has completed or been killed the handle reads inactive and every command
// on it does nothing, so there is never a dangling tween. A default handle refers to no tween.
//
// A new tween plays from the next tween phase of the frame loop; its start value is read when it
// starts (after its delay), so a tween made now and a move made later in this frame agree.
// Tweens ease with OutQuad unless told otherwise (sequences: Linear). Setters return the handle
// so calls chain:
//   _fadeTween = Tweens::Fade(image, 0, 0.25f).SetEase(Ease::InSine).OnComplete([this] { ... });
// Main thread only.
class Tween {
public:
    Tween() = default;

    // ---- settings (before the tween starts, except the callbacks) -------------------------------
    Tween& SetEase(Ease ease, float overshoot = Easing::DEFAULT_OVERSHOOT, float period = 0.0f);
    Tween& SetEase(const AnimationCurve& curve);  // the curve is copied; its time 0..1 is progress
    Tween& SetDelay(float seconds);               // once, before the first loop
    // `loops` counts every run (1: play once); -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is taken as an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);
    // Advance on unscaled (real) time, so the tween runs on while the time scale is 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Kill the tween at once when `target` is destroyed. Tweens made by the Tweens helpers are
    // tied to the object they animate already.
    Tween& SetTarget(Object& target);
    // Kill the tween at once also when `object` is destroyed (say, the view whose callbacks the
    // tween runs). Any number of links.
    Tween& SetLink(Object& object);
    // Keep the tween after it completes (it can then be restarted); kill it yourself.
    Tween& SetAutoKill(bool autoKill);

    // ---- callbacks (each replaces an earlier one) ------------------------------------------------
    // Order within a step: OnStart, value applied, OnUpdate, OnComplete, OnKill.
    Tween& OnStart(std::function<void()> callback);     // once, when the first loop begins
    Tween& OnUpdate(std::function<void()> callback);    // every step that moved the tween
    Tween& OnComplete(std::function<void()> callback);  // reached the end, or Complete / Kill(true)
    Tween& OnKill(std::function<void()> callback);      // always, last, however the tween ends

    // ---- queries ----------------------------------------------------------------------------------
    // Alive: not yet completed-and-killed, not killed, target not destroyed.
    bool IsActive() const;
    bool IsPlaying() const;   // active, not paused, not complete
    bool IsComplete() const;  // reached its end (only readable while active: see SetAutoKill)
    bool IsNested() const;    // part of a sequence: the sequence drives it
    // Seconds played, without the delay; with includeLoops the earlier loops count too.
    float Elapsed(bool includeLoops = true) const;
    // One loop's length, or all loops (-1 for endless loops) with includeLoops. Delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    bool IsValid() const { return _slot != 0; }
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

    // ---- commands ---------------------------------------------------------------------------------
    // Ends the tween. complete = true first jumps it to its end as Complete does. OnKill runs in
    // both cases. Nested tweens cannot be killed on their own (kill the sequence).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop and runs OnComplete (a sequence runs the callbacks and
    // completions it passes on the way). Does nothing for endless loops: kill those instead.
    void Complete();
    void Pause();
    void Play();  // resumes after Pause
    // Back to the start (delay included) and playing; start values are kept.
    void Restart();
    // Moves to `seconds` of played time (without the delay), firing what lies on the way.
    void Goto(float seconds, bool andPlay = false);

    // For routines: `co_await tween.AwaitCompletion();` resumes once the tween is no longer
    // active (completed or killed), checked in the routine phase.
    WaitWhile AwaitCompletion() const;

protected:
    friend class TweenManager;
    friend class Sequence;
    friend class Tweens;
    Tween(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}
    TweenCore* Core() const;

    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
