/*
 * Commands, settings and queries on tween handles. Each access goes through Core, which looks the
 * state up afresh by slot and generation, so a handle that outlives its tween reads defaults and
 * changes nothing. The real work happens in TweenCore: Complete and Goto move its time with
 * GotoTime, Kill ends it with MarkKilled, and TweenManager frees the memory later. Commands on a
 * nested tween are refused, since its sequence moves it.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/EngineLog.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// A killed tween stays findable until the manager frees it, so the active check is what makes its
// handle go dead at once.
TweenCore* Tween::Core() const {
    TweenCore* core = TweenManager::Find(_slot, _generation);
    return (core != nullptr && core->active) ? core : nullptr;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        c->overshoot = overshoot;
        c->period = period;
        // EaseValue prefers a curve over the ease, so a curve set earlier must go or the new ease
        // would have no effect.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenCore* c = Core()) c->curve = std::make_unique<AnimationCurve>(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenCore* c = Core();
    if (c == nullptr) return *this;
    if (c->IsNested()) {
        EngineWarning("SetDelay on a tween already in a sequence is ignored");
    } else if (!c->started) {
        c->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenCore* c = Core();
    if (c == nullptr) return *this;
    if (c->IsNested() || c->started) {
        EngineWarning("SetLoops on a tween that already runs or sits in a sequence is ignored");
        return *this;
    }
    // Any negative count becomes -1 (endless) and 0 becomes 1, so no other value below 1 is ever
    // stored here.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core(); c != nullptr && !c->started) c->relative = relative;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (TweenCore* c = Core()) c->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (TweenCore* c = Core()) {
        // Reference and key must change together: TargetsAlive tests the reference for life, while
        // Retarget refiles the tween under the key that KillTweensOf looks up.
        c->target.Reset(&target);
        TweenManager::Retarget(*c, &target);
    }
    return *this;
}

Tween& Tween::SetLink(Object& object) {
    if (TweenCore* c = Core()) {
        c->links.emplace_back(&object);
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core()) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onKill = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    const TweenCore* c = Core();
    if (c == nullptr) return false;
    // A nested tween lives as long as its sequence.
    const TweenCore* top = c;
    while (top->parent != nullptr) top = top->parent;
    return top->active && !top->AnyTargetDead();
}

bool Tween::IsPlaying() const {
    const TweenCore* c = Core();
    if (c == nullptr || !IsActive() || c->complete) return false;
    // Pause and Play skip nested tweens, so the outermost sequence's flag tells whether this one
    // moves.
    const TweenCore* top = c;
    while (top->parent != nullptr) top = top->parent;
    return top->playing;
}

bool Tween::IsComplete() const {
    const TweenCore* c = Core();
    return c != nullptr && c->complete;
}

bool Tween::IsNested() const {
    const TweenCore* c = Core();
    return c != nullptr && c->IsNested();
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    if (c == nullptr) return 0.0f;
    double local = std::max(0.0, c->time - c->delay);
    if (!includeLoops && c->duration > 0.0f) {
        if (c->complete) return c->duration;
        // With a delay of 0.5, a duration of 2 and a time of 5.5, local is 5 and two whole loops
        // (4) come off, leaving 1. A complete tween returns above, because the remainder at its
        // end would be 0.
        local -= std::floor(local / c->duration) * c->duration;
    }
    return static_cast<float>(local);
}

float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Core();
    if (c == nullptr) return 0.0f;
    if (!includeLoops) return c->duration;
    if (c->loops < 0) return -1.0f;
    return static_cast<float>(c->LoopsDuration());
}

int Tween::CompletedLoops() const {
    const TweenCore* c = Core();
    return c == nullptr ? 0 : c->completedLoops;
}

void Tween::Kill(bool complete) {
    TweenCore* c = Core();
    if (c == nullptr) return;
    if (c->IsNested()) {
        EngineWarning("A tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    // Keeps the core in memory while callbacks run, so c can still be read after Complete returns.
    TweenManager::BusyScope busy;
    if (complete) {
        if (c->AnyTargetDead()) {
            c->MarkKilled(true);
            return;
        }
        Complete();
        if (!c->active) return;  // it completed and killed itself
    }
    c->MarkKilled(false);
}

void Tween::Complete() {
    TweenCore* c = Core();
    if (c == nullptr || c->loops < 0) return;
    if (c->IsNested()) {
        EngineWarning("A tween inside a sequence cannot be completed on its own; complete the sequence");
        return;
    }
    if (c->AnyTargetDead()) {
        c->MarkKilled(true);
        return;
    }
    if (c->complete) return;
    // FullDuration includes the delay: 0.5 and three loops of 2 seconds give 6.5. A tween that has
    // not started does so on the way, so OnStart still runs first.
    c->GotoTime(c->FullDuration());
}

void Tween::Pause() {
    if (TweenCore* c = Core(); c != nullptr && !c->IsNested()) c->playing = false;
}

void Tween::Play() {
    if (TweenCore* c = Core(); c != nullptr && !c->IsNested()) c->playing = true;
}

void Tween::Restart() {
    TweenCore* c = Core();
    if (c == nullptr || c->IsNested()) return;
    c->Rewind();
    c->playing = true;
}

void Tween::Goto(float seconds, bool andPlay) {
    TweenCore* c = Core();
    if (c == nullptr || c->IsNested()) return;
    if (c->AnyTargetDead()) {
        c->MarkKilled(true);
        return;
    }
    c->GotoTime(static_cast<double>(c->delay) + std::max(0.0f, seconds));
    // Reaching the end may have killed the tween, and a killed one must keep playing at false.
    if (c->active) c->playing = andPlay;
}

WaitWhile Tween::AwaitCompletion() const {
    // The lambda outlives this call, so it holds its own copy of the handle instead of this. A
    // paused tween keeps the routine waiting.
    Tween handle = *this;
    return WaitWhile([handle] { return handle.IsActive() && !handle.IsComplete(); });
}

}  // namespace engine
