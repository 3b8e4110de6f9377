/*
 * Turns a point in time into a loop number and a position within that loop, then has the subclass
 * show it through MoveTo. GotoTime runs a tween's whole course: waiting out the delay, Startup,
 * callbacks, completion and the automatic kill. A callback may kill the tween, so Fire reports
 * whether it is still active and GotoTime stops when it isn't.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EngineLog.h"
#include "engine/tween/TweenManager.h"

namespace engine {

double TweenCore::LoopsDuration() const {
    if (loops < 0) return duration > 0.0f ? std::numeric_limits<double>::infinity() : 0.0;
    return static_cast<double>(duration) * static_cast<double>(std::max(1, loops));
}

float TweenCore::EaseValue(float t) const {
    if (curve) return curve->Evaluate(t);
    return Easing::Evaluate(ease, t, overshoot, period);
}

bool TweenCore::TargetsAlive() const {
    if (targetKey != nullptr && !target.IsAlive()) return false;
    for (const auto& l : links) {
        if (!l.IsAlive()) return false;
    }
    return true;
}

bool TweenCore::Fire(const std::function<void()>& callback) {
    if (callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            EngineError(std::string("Tween callback threw: ") + e.what());
        } catch (...) {
            EngineError("Tween callback threw an unknown exception");
        }
    }
    return active;
}

void TweenCore::GotoTime(double newTime) {
    if (!active) return;
    TweenManager::BusyScope busy;
    double full = FullDuration();
    newTime = std::clamp(newTime, 0.0, full);
    time = newTime;
    if (!started && newTime < delay) return;  // still waiting out the delay

    if (!started) {
        started = true;
        Startup();
        if (!Fire(onStart)) return;
    }

    double local = std::max(0.0, newTime - delay);
    int loop = 0;
    double position = 0.0;
    bool reachedEnd = false;
    int lastLoop = loops < 0 ? 0 : std::max(1, loops) - 1;
    if (duration <= 0.0f) {
        loop = lastLoop;
        reachedEnd = true;
    } else if (loops >= 0 && local >= LoopsDuration()) {
        // The exact end belongs to the last loop: three loops of 2 seconds at 6 give loop 2,
        // position 2, where the division below would give loop 3, position 0.
        loop = lastLoop;
        position = duration;
        reachedEnd = true;
    } else {
        double whole = std::floor(local / duration);
        loop = static_cast<int>(std::min(whole, static_cast<double>(std::numeric_limits<int>::max() - 1)));
        position = local - whole * duration;
    }

    MoveTo(loop, position);
    if (!active) return;
    completedLoops = reachedEnd ? std::max(1, loops) : loop;
    if (!Fire(onUpdate)) return;

    if (!reachedEnd) {
        complete = false;
        return;
    }
    if (complete) return;
    complete = true;
    if (!Fire(onComplete)) return;
    // OnComplete may have restarted the tween, which clears complete; it must then live on.
    if (autoKill && !IsNested() && complete) MarkKilled(false);
}

void TweenCore::Rewind() {
    // Before Startup no start value has been read, so there is nothing to put back.
    if (started) MoveTo(0, 0.0);
    time = 0.0;
    complete = false;
    completedLoops = 0;
}

void TweenCore::MarkKilled(bool silent) {
    if (!active) return;
    // Cleared before OnKill runs, so a kill from inside that callback returns early and OnKill
    // cannot run twice.
    active = false;
    playing = false;
    if (!silent) Fire(onKill);
}

}  // namespace engine
