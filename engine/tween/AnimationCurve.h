#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

// Which tangent weights of a key are used; unweighted sides behave as weight 1/3 (a plain
// Hermite segment).
enum class WeightedMode : uint8_t { None = 0, In = 1, Out = 2, Both = 3 };

// What a curve returns outside its first and last key.
enum class CurveWrapMode : uint8_t { Clamp = 0, Loop = 1, PingPong = 2 };

// One key of a curve. Tangents are slopes (value per time unit); weights are the share of the
// segment's time length that the tangent handle reaches (0..1).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    WeightedMode weightedMode = WeightedMode::None;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_, float inWeight_, float outWeight_,
                       WeightedMode mode = WeightedMode::Both)
        : time(time_),
          value(value_),
          inTangent(inTangent_),
          outTangent(outTangent_),
          inWeight(inWeight_),
          outWeight(outWeight_),
          weightedMode(mode) {}

    constexpr bool operator==(const Keyframe&) const = default;
};

// A keyframed curve: cubic Hermite between unweighted keys, a cubic Bezier (solved for time)
// where a side is weighted. Keys stay sorted by time. A value type; cheap to copy for a few keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends (slow start and stop).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // ---- queries ------------------------------------------------------------------------------------
    // 0 for an empty curve; the key's value for a single key.
    float Evaluate(float time) const;
    int Length() const { return static_cast<int>(_keys.size()); }
    const std::vector<Keyframe>& Keys() const { return _keys; }
    const Keyframe& operator[](int index) const { return _keys.at(static_cast<size_t>(index)); }
    CurveWrapMode PreWrapMode() const { return _preWrap; }
    CurveWrapMode PostWrapMode() const { return _postWrap; }

    // ---- commands -----------------------------------------------------------------------------------
    // Returns the index of the new key, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Replaces the key at `index` (re-sorting if its time moved) and returns its new index; -1
    // when the index is out of range or another key already has that time.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);  // ignored when out of range
    void SetKeys(std::vector<Keyframe> keys);
    void SetPreWrapMode(CurveWrapMode mode) { _preWrap = mode; }
    void SetPostWrapMode(CurveWrapMode mode) { _postWrap = mode; }

    bool operator==(const AnimationCurve& other) const;

private:
    float WrapTime(float time) const;
    static float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time);

    std::vector<Keyframe> _keys;
    CurveWrapMode _preWrap = CurveWrapMode::Clamp;
    CurveWrapMode _postWrap = CurveWrapMode::Clamp;
};

}  // namespace engine
