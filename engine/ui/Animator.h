#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine::ui {

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;          // seconds at speed 1
    float normalizedTime = 0.0f;  // 0 at the start, 1 at the end (keeps growing when looping)
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Named states with lengths, played one at a time per layer. There are no curves: a state's
// optional sampler is called every frame with its normalised time (0..1 within the current
// loop), so code can pose objects from it; the timings are what the game relies on. A non-looping
// state holds at its end and raises OnStateEnd once. Events added at a normalised time fire
// through OnAnimationEvent when playback passes them. Updates after Update with game time
// (or unscaled time), scaled by Speed.
class Animator : public Component {
public:
    using Sampler = std::function<void(float normalizedTime)>;
    static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

    // ---- states ----------------------------------------------------------------------------------
    void AddState(std::string name, float lengthSeconds, bool loop = false, int layer = 0);
    void SetStateSampler(std::string_view name, Sampler sampler);
    void AddEvent(std::string_view state, float normalizedTime, std::string eventName);
    bool HasState(std::string_view name) const;
    // The state a layer starts in (and returns to on Rebind); the first one added otherwise.
    void SetDefaultState(std::string_view name, int layer = 0);

    // ---- playback --------------------------------------------------------------------------------
    // Switches the layer (-1: the state's own layer) to the state at `normalizedTime`
    // (KEEP_TIME: from the start unless it is already playing, which then continues).
    // An unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = KEEP_TIME);
    // Plays and evaluates the state immediately (samplers run now).
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTimeSeconds = 0.0f);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool UseUnscaledTime() const { return _unscaledTime; }
    void SetUseUnscaledTime(bool v) { _unscaledTime = v; }
    void Rebind();                // every layer back to its default state at time 0
    void Advance(float seconds);  // what Update does with the frame's delta
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsPlaying(std::string_view state, int layer = 0) const;

    // ---- parameters (stored for game code; no transitions read them) ----------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // ---- events ----------------------------------------------------------------------------------
    Event<const std::string&> OnStateEnd;        // state name; non-looping states only
    Event<const std::string&> OnAnimationEvent;  // event name

    void Update() override;

private:
    struct State {
        std::string name;
        float length = 1.0f;
        bool loop = false;
        int layer = 0;
        Sampler sampler;
        std::vector<std::pair<float, std::string>> events;
    };
    struct Layer {
        int state = -1;
        int defaultState = -1;
        float time = 0.0f;  // normalised
        bool ended = false;
    };
    int FindState(std::string_view name) const;
    Layer& LayerAt(int layer);
    void Sample(const Layer& layer) const;

    std::vector<State> _states;
    std::vector<Layer> _layers;
    float _speed = 1.0f;
    bool _unscaledTime = false;
    std::unordered_map<std::string, float> _floats;
    std::unordered_map<std::string, int> _ints;
    std::unordered_map<std::string, bool> _bools;
};

}  // namespace engine::ui
