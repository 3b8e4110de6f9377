/*
 * Evaluates a scalar curve through keys sorted by time, and edits those keys. Evaluation folds the
 * time into the key range by wrap mode, finds the two keys around it and interpolates, with
 * Hermite polynomials or, when a facing side is weighted, by solving a Bezier for its parameter.
 * The binary searches need key times that strictly ascend: SetKeys establishes this by sorting and
 * dropping duplicates, while AddKey and MoveKey refuse an occupied time.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float DEFAULT_WEIGHT = 1.0f / 3.0f;

bool HasOut(WeightedMode m) { return m == WeightedMode::Out || m == WeightedMode::Both; }
bool HasIn(WeightedMode m) { return m == WeightedMode::In || m == WeightedMode::Both; }

float Bezier(float p0, float p1, float p2, float p3, float u) {
    float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

float BezierSlope(float p0, float p1, float p2, float p3, float u) {
    float v = 1.0f - u;
    return 3.0f * v * v * (p1 - p0) + 6.0f * v * u * (p2 - p1) + 3.0f * u * u * (p3 - p2);
}

// The parameter u in 0..1 at which the x polynomial (0, x1, x2, 1) reaches x. Newton from a good
// guess, falling back to bisection where the slope is flat or the step leaves the bracket.
float SolveBezierParameter(float x1, float x2, float x) {
    // The root stays between lo and hi. With x1 and x2 in 0..1 the polynomial never decreases, so
    // the sign of fx tells which side to drop.
    float lo = 0.0f;
    float hi = 1.0f;
    // With both weights at 1/3, x(u) equals u and this guess is already the answer.
    float u = x;
    for (int i = 0; i < 8; ++i) {
        float fx = Bezier(0.0f, x1, x2, 1.0f, u) - x;
        if (std::fabs(fx) < 1e-6f) return u;
        if (fx > 0.0f)
            hi = u;
        else
            lo = u;
        float slope = BezierSlope(0.0f, x1, x2, 1.0f, u);
        // With x1 = 1 and x2 = 0 the slope at u = 0.5 is 0.75 - 1.5 + 0.75 = 0, which the Newton
        // step cannot divide by.
        if (std::fabs(slope) < 1e-6f) break;
        float next = u - fx / slope;
        if (next <= lo || next >= hi) break;
        u = next;
    }
    // Bisection continues from the bracket Newton has already narrowed.
    for (int i = 0; i < 40; ++i) {
        u = 0.5f * (lo + hi);
        float fx = Bezier(0.0f, x1, x2, 1.0f, u) - x;
        if (std::fabs(fx) < 1e-7f) break;
        if (fx > 0.0f)
            hi = u;
        else
            lo = u;
    }
    return u;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the result is a single key holding valueStart.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    // Giving both facing tangents the chord's slope makes the cubic a straight line: (0, 0) to (2,
    // 6) uses 3 on both.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (_keys.size() == 1) return _keys.front().value;
    time = WrapTime(time);
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The returns above leave time strictly between the first and last key, so the iterator is
    // neither begin nor end and it - 1 is valid. For keys at 0, 1, 3 and time 1 the segment is
    // 1..3.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    return EvaluateSegment(a, b, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // An infinite tangent means a step: hold the left value until the next key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    // One weighted side is enough to need the Bezier; the other then takes weight 1/3.
    bool weighted = HasOut(a.weightedMode) || HasIn(b.weightedMode);
    if (!weighted) {
        // Tangents are per time unit but s runs 0..1, hence the factor dt. At s = 0.5 the four
        // factors are 0.5, 0.125, 0.5 and -0.125.
        float s2 = s * s;
        float s3 = s2 * s;
        float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
        float h10 = s3 - 2.0f * s2 + s;
        float h01 = -2.0f * s3 + 3.0f * s2;
        float h11 = s3 - s2;
        return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
    }
    // Clamping keeps both handles inside the segment, so x never runs backwards and the solver's
    // bracket holds.
    float wOut = HasOut(a.weightedMode) ? std::clamp(a.outWeight, 0.0f, 1.0f) : DEFAULT_WEIGHT;
    float wIn = HasIn(b.weightedMode) ? std::clamp(b.inWeight, 0.0f, 1.0f) : DEFAULT_WEIGHT;
    // Handles in normalised time: (wOut, a.value + wOut*dt*slope) and (1 - wIn, b.value - ...).
    float y1 = a.value + wOut * dt * a.outTangent;
    float y2 = b.value - wIn * dt * b.inTangent;
    float u = SolveBezierParameter(wOut, 1.0f - wIn, s);
    return Bezier(a.value, y1, y2, b.value, u);
}

float AnimationCurve::WrapTime(float time) const {
    float first = _keys.front().time;
    float last = _keys.back().time;
    float length = last - first;
    if (length <= 0.0f) return first;
    CurveWrapMode mode;
    if (time < first) {
        mode = _preWrap;
    } else if (time > last) {
        mode = _postWrap;
    } else {
        return time;
    }
    switch (mode) {
        case CurveWrapMode::Clamp: return std::clamp(time, first, last);
        case CurveWrapMode::Loop: {
            // fmod keeps the sign of its first argument, so times before the first key need one
            // length added. For keys 0..2, time -0.5 gives -0.5, then 1.5.
            float r = std::fmod(time - first, length);
            if (r < 0.0f) r += length;
            return first + r;
        }
        case CurveWrapMode::PingPong: {
            // One period is there and back. For keys 0..2 the period is 4, and time 3 folds to 4 -
            // 3 = 1.
            float r = std::fmod(time - first, 2.0f * length);
            if (r < 0.0f) r += 2.0f * length;
            return first + (r <= length ? r : 2.0f * length - r);
        }
    }
    return std::clamp(time, first, last);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, so a clash can only be here and inserting
    // here keeps the order.
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    // Clashes are checked before the erase, so a refused move leaves the curve unchanged. The
    // key's own old time does not count as a clash.
    for (int i = 0; i < Length(); ++i) {
        if (i != index && _keys[static_cast<size_t>(i)].time == key.time) return -1;
    }
    _keys.erase(_keys.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    _keys.erase(_keys.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // The sort must be stable: unique keeps the first of equal times, which is then the first one
    // the caller gave.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    // Keys at the same time would make a zero-length segment: keep the first.
    keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& x, const Keyframe& y) { return x.time == y.time; }),
               keys.end());
    _keys = std::move(keys);
}

bool AnimationCurve::operator==(const AnimationCurve& other) const {
    return _keys == other._keys && _preWrap == other._preWrap && _postWrap == other._postWrap;
}

}  // namespace engine
