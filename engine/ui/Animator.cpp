/*
 * Plays named states on separate layers, each moving a normalised time forward and handing it to
 * its state's sampler. Layers refer to states by index in one shared list that only grows, so an
 * index stays valid. Play, PlayInFixedTime and Rebind set a position and sample at once; Update
 * feeds the frame's delta to Advance, which moves time, samples, fires crossed events and then
 * reports the end. A state must be added before it can be played or given a sampler or events.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Grows the list on demand: asking for layer 3 of an empty list creates four. The returned
// reference lasts only until the next growth.
Animator::Layer& Animator::LayerAt(int layer) {
    if (layer < 0) layer = 0;
    if (static_cast<size_t>(layer) >= _layers.size()) _layers.resize(static_cast<size_t>(layer) + 1);
    return _layers[static_cast<size_t>(layer)];
}

void Animator::AddState(std::string name, float lengthSeconds, bool loop, int layer) {
    const int existing = FindState(name);
    State state;
    state.name = std::move(name);
    state.length = std::max(0.0f, lengthSeconds);
    state.loop = loop;
    state.layer = std::max(0, layer);
    // Adding a known name again replaces length, loop and layer in place but keeps its sampler,
    // events and index, so layers already pointing at it stay valid.
    if (existing >= 0) {
        state.sampler = std::move(_states[static_cast<size_t>(existing)].sampler);
        state.events = std::move(_states[static_cast<size_t>(existing)].events);
        _states[static_cast<size_t>(existing)] = std::move(state);
        return;
    }
    _states.push_back(std::move(state));
    Layer& l = LayerAt(_states.back().layer);
    // The first state added to a layer becomes its default and also its current state, so it runs
    // without a Play.
    if (l.defaultState < 0) {
        l.defaultState = static_cast<int>(_states.size()) - 1;
        if (l.state < 0) l.state = l.defaultState;
    }
}

void Animator::SetStateSampler(std::string_view name, Sampler sampler) {
    const int i = FindState(name);
    if (i >= 0) _states[static_cast<size_t>(i)].sampler = std::move(sampler);
}

void Animator::AddEvent(std::string_view state, float normalizedTime, std::string eventName) {
    const int i = FindState(state);
    if (i < 0) return;
    auto& events = _states[static_cast<size_t>(i)].events;
    events.emplace_back(normalizedTime, std::move(eventName));
    // Keeps events in time order for Advance; the stable sort leaves equal times in the order they
    // were added.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool Animator::HasState(std::string_view name) const { return FindState(name) >= 0; }

void Animator::SetDefaultState(std::string_view name, int layer) {
    const int i = FindState(name);
    if (i >= 0) LayerAt(layer).defaultState = i;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int i = FindState(state);
    if (i < 0) {
        EngineWarning(fmt::format("Animator on \"{0}\" has no state \"{1}\"", Name(), state));
        return;
    }
    Layer& l = LayerAt(layer < 0 ? _states[static_cast<size_t>(i)].layer : layer);
    // KEEP_TIME is negative infinity, so it must be replaced before it can be stored as a time. A
    // state that has ended restarts from 0.
    if (normalizedTime == KEEP_TIME) {
        if (l.state == i && !l.ended) return;  // keeps playing where it is
        normalizedTime = 0.0f;
    }
    l.state = i;
    l.time = normalizedTime;
    l.ended = false;
    Sample(l);
}

void Animator::PlayInFixedTime(std::string_view state, int layer, float fixedTimeSeconds) {
    const int i = FindState(state);
    if (i < 0) {
        Play(state, layer);
        return;
    }
    const float length = _states[static_cast<size_t>(i)].length;
    // Seconds become a fraction of the length: 0.5 of a 2 second state is 0.25. A zero-length
    // state goes straight to its end.
    Play(state, layer, length > 0.0f ? fixedTimeSeconds / length : 1.0f);
}

void Animator::Rebind() {
    for (Layer& l : _layers) {
        l.state = l.defaultState;
        l.time = 0.0f;
        l.ended = false;
        Sample(l);
    }
}

void Animator::Sample(const Layer& l) const {
    if (l.state < 0) return;
    const State& s = _states[static_cast<size_t>(l.state)];
    if (!s.sampler) return;
    float t = l.time;
    // A looping time keeps growing, so only its fraction is sampled: 2.25 gives 0.25.
    if (s.loop) t -= std::floor(t);
    s.sampler(std::clamp(t, 0.0f, 1.0f));
}

void Animator::Advance(float seconds) {
    // Index loops: handlers may call Play, which can grow the layer list.
    for (size_t li = 0; li < _layers.size(); ++li) {
        if (_layers[li].state < 0 || _layers[li].ended) continue;
        const int stateIndex = _layers[li].state;
        const State& s = _states[static_cast<size_t>(stateIndex)];
        const float before = _layers[li].time;
        // With length 2, speed 1 and 0.1 seconds the step is 0.05; a zero-length state covers a
        // whole cycle in one call.
        const float step = s.length > 0.0f ? seconds * _speed / s.length : 1.0f;
        float after = before + step;
        if (!s.loop && after >= 1.0f) after = 1.0f;
        _layers[li].time = after;
        Sample(_layers[li]);
        // Events crossed this step (each loop counts).
        const std::vector<std::pair<float, std::string>> events = s.events;
        // Copied like the events, because a handler may add states and move the storage that s
        // refers to.
        const std::string name = s.name;
        const bool loop = s.loop;
        // Walks the cycles the step touches. From 0.9 to 1.2, an event at 0.1 misses as 0.1 in
        // cycle 0 and fires as 1.1 in cycle 1. Excluding before and including after keeps an event
        // on the boundary of two steps from firing twice.
        for (float cycle = std::floor(before); cycle <= std::floor(after) && !events.empty(); cycle += 1.0f) {
            for (const auto& [time, eventName] : events) {
                const float at = cycle + time;
                if (at > before && at <= after) OnAnimationEvent.Invoke(eventName);
            }
            // Reaching 1 would otherwise enter cycle 1 and fire an event placed at time 0 at the
            // state's end.
            if (!loop) break;
        }
        // An event handler may have switched the layer to another state, whose end this is not.
        // The flag is set before OnStateEnd runs, so a Play from its handler is not overwritten.
        if (!loop && after >= 1.0f && _layers[li].state == stateIndex && !_layers[li].ended) {
            _layers[li].ended = true;
            OnStateEnd.Invoke(name);
        }
    }
}

void Animator::Update() { Advance(_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return info;
    const Layer& l = _layers[static_cast<size_t>(layer)];
    if (l.state < 0) return info;
    const State& s = _states[static_cast<size_t>(l.state)];
    info.name = s.name;
    info.length = s.length;
    info.normalizedTime = l.time;
    info.speed = _speed;
    info.loop = s.loop;
    return info;
}

// A non-looping state that reached its end stays current but no longer counts as playing.
bool Animator::IsPlaying(std::string_view state, int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= _layers.size()) return false;
    const Layer& l = _layers[static_cast<size_t>(layer)];
    return l.state >= 0 && _states[static_cast<size_t>(l.state)].name == state && !l.ended;
}

// Triggers share storage with the bools, and reading one does not consume it: it stays set until
// ResetTrigger or SetBool clears it.
void Animator::SetTrigger(std::string_view name) { _bools[std::string(name)] = true; }
void Animator::ResetTrigger(std::string_view name) { _bools[std::string(name)] = false; }
bool Animator::GetTrigger(std::string_view name) const { return GetBool(name); }
void Animator::SetBool(std::string_view name, bool value) { _bools[std::string(name)] = value; }

bool Animator::GetBool(std::string_view name) const {
    auto it = _bools.find(std::string(name));
    return it != _bools.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) { _floats[std::string(name)] = value; }

float Animator::GetFloat(std::string_view name) const {
    auto it = _floats.find(std::string(name));
    return it != _floats.end() ? it->second : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) { _ints[std::string(name)] = value; }

int Animator::GetInteger(std::string_view name) const {
    auto it = _ints.find(std::string(name));
    return it != _ints.end() ? it->second : 0;
}

}  // namespace engine::ui
