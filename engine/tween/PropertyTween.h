/*
 * Turns a loop number and position into property writes. Startup captures the start value and the
 * change to the end, and MoveTo derives the value from those two each time instead of
 * accumulating, so positions can come in any order. Startup therefore has to run before the first
 * MoveTo. One class does this for a single value of a generic type, another for several floats
 * that share one eased progress, and the last writes nothing.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Color.h"

namespace engine {

namespace tweenmath {
// PropertyTween calls these by qualified name, so the overloads for a new T must be declared
// before that template to be found.
inline float Add(float a, float b) { return a + b; }
inline float Sub(float a, float b) { return a - b; }
inline float Mul(float a, float s) { return a * s; }
inline Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
inline Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
inline Vector2 Mul(Vector2 a, float s) { return a * s; }
inline Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
inline Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
inline Vector3 Mul(Vector3 a, float s) { return a * s; }
inline ui::Color Add(ui::Color a, ui::Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Channels are not clamped here, because a change towards a darker or more transparent colour is
// negative.
inline ui::Color Sub(ui::Color a, ui::Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline ui::Color Mul(ui::Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
}  // namespace tweenmath

// A leaf tween of one value read through a getter and written through a setter.
template <typename T>
class PropertyTween final : public TweenCore {
public:
    PropertyTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endValue(endValue) {}

protected:
    void Startup() override {
        // Without a getter the start stays a value-initialised T.
        if (_getter) _start = _getter();
        // With start 5 and end value 3, a relative tween ends at 8 (change 3) and an absolute one
        // at 3 (change -2).
        T end = relative ? tweenmath::Add(_start, _endValue) : _endValue;
        _change = tweenmath::Sub(end, _start);
    }

    void MoveTo(int loop, double position) override {
        if (!_setter || !TargetsAlive()) return;
        // A zero duration counts as finished, which also avoids dividing by zero.
        float t = duration > 0.0f ? static_cast<float>(position / duration) : 1.0f;
        // Progress is flipped before easing, so an odd loop retraces the same eased path
        // backwards.
        if (loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1.0f - t;
        T base = _start;
        // Each loop begins where the last one ended: with start 2 and change 3, loop 2 runs from 8
        // to 11.
        if (loopType == LoopType::Incremental && loop > 0) {
            base = tweenmath::Add(_start, tweenmath::Mul(_change, static_cast<float>(loop)));
        }
        _setter(tweenmath::Add(base, tweenmath::Mul(_change, EaseValue(t))));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _endValue;
    T _start{};
    T _change{};
};

// Several float values on one clock and ease: each moves as a PropertyTween<float> of its own
// would (its start read at the start, the same arithmetic), for the price of one tween.
class PropertyGroupTween final : public TweenCore {
public:
    // The start and change arrays are sized to match the channels, since the methods below use one
    // index for all three.
    explicit PropertyGroupTween(std::vector<TweenChannel> channels) : _channels(std::move(channels)) {
        _start.resize(_channels.size());
        _change.resize(_channels.size());
    }

protected:
    void Startup() override {
        for (size_t i = 0; i < _channels.size(); ++i) {
            _start[i] = _channels[i].getter ? _channels[i].getter() : 0.0f;
            const float end = relative ? _start[i] + _channels[i].endValue : _channels[i].endValue;
            _change[i] = end - _start[i];
        }
    }

    void MoveTo(int loop, double position) override {
        if (!TargetsAlive()) return;
        float t = duration > 0.0f ? static_cast<float>(position / duration) : 1.0f;
        if (loopType == LoopType::Yoyo && (loop % 2) == 1) t = 1.0f - t;
        // Eased once and shared by all channels.
        const float eased = EaseValue(t);
        for (size_t i = 0; i < _channels.size(); ++i) {
            // A channel without a setter is skipped while the others still move.
            if (!_channels[i].setter) continue;
            float base = _start[i];
            if (loopType == LoopType::Incremental && loop > 0) base = _start[i] + _change[i] * static_cast<float>(loop);
            _channels[i].setter(base + _change[i] * eased);
        }
    }

private:
    std::vector<TweenChannel> _channels;
    std::vector<float> _start;
    std::vector<float> _change;
};

// A tween that only takes time: delayed calls.
class EmptyTween final : public TweenCore {
protected:
    void MoveTo(int, double) override {}
};

}  // namespace engine
