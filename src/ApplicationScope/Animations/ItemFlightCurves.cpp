#include "ApplicationScope/Animations/ItemFlightCurves.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ItemFlightCurves {

engine::AnimationCurve MoveX() { return engine::AnimationCurve{{0.0f, 0.0f, 0.6f, 0.6f}, {1.0f, 1.0f, 1.4f, 1.4f}}; }

// Flat at the top of the arc, so the rise key is the highest (or lowest) point.
engine::AnimationCurve MoveY() {
    return engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.35f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
}

engine::AnimationCurve MoveZ() { return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }

void ApplyRiseAmount(engine::AnimationCurve& yCurve, int riseKeyIndex, float riseAmount, float startY, float targetY) {
    const float delta = targetY - startY;
    if (std::abs(delta) < std::max(1e-6f * std::abs(delta), 8.0f * FLT_EPSILON)) return;
    if (riseKeyIndex < 0 || riseKeyIndex >= yCurve.Length()) return;
    engine::Keyframe key = yCurve[riseKeyIndex];
    key.value = riseAmount / delta;
    yCurve.MoveKey(riseKeyIndex, key);
}

}  // namespace ItemFlightCurves
