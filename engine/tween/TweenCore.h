#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

// The state of one tween behind its handles; owned by TweenManager. Time runs from 0 (delay
// included) to Delay + Duration x Loops. GotoTime moves there and fires what lies on the way;
// subclasses apply values (leaf tweens) or drive their children (sequences).
class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- settings -----------------------------------------------------------------------------
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    float period = 0.0f;
    std::unique_ptr<AnimationCurve> curve;  // set: used instead of `ease`
    float delay = 0.0f;
    float duration = 0.0f;  // one loop
    int loops = 1;          // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    WeakRef<Object> target;              // dying kills the tween
    const Object* targetKey = nullptr;   // identity of the target for KillTweensOf; null: none
    std::vector<WeakRef<Object>> links;  // as the target, but not found by KillTweensOf

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // ---- state --------------------------------------------------------------------------------
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint64_t serial = 0;          // creation order: the manager keeps each target's tweens in it
    uint64_t heldStep = 0;        // the step that passes it over (0: none; see HoldNewTweens)
    TweenCore* parent = nullptr;  // the sequence it belongs to
    bool active = true;           // false once killed
    bool playing = true;
    bool started = false;  // start values read, OnStart fired
    bool complete = false;
    double time = 0.0;  // delay included
    int completedLoops = 0;

    // ---- operations ---------------------------------------------------------------------------
    bool IsNested() const { return parent != nullptr; }
    double LoopsDuration() const;  // infinity for endless loops
    double FullDuration() const { return delay + LoopsDuration(); }
    float EaseValue(float t) const;
    bool TargetsAlive() const;
    virtual bool AnyTargetDead() const { return !TargetsAlive(); }
    virtual bool IsSequence() const { return false; }

    // Moves to `newTime` (clamped), running callbacks; a top-level tween that completes with
    // autoKill is killed.
    void GotoTime(double newTime);
    // Back to time 0: values at their start, callbacks to fire again. Fires nothing.
    virtual void Rewind();
    // Ends the tween: OnKill (unless silent), children too. Memory stays until the manager frees it.
    virtual void MarkKilled(bool silent);

protected:
    virtual void Startup() {}
    // Show loop `loop` at `position` seconds into it (0..duration).
    virtual void MoveTo(int loop, double position) = 0;

    bool Fire(const std::function<void()>& callback);  // false when the tween died in it
};

}  // namespace engine
