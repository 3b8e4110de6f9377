/*
 * Supplies three shared ease curves, each built on first use as a function-local static and
 * returned by reference, so callers share one copy that lives as long as the program.
 */
#include "ApplicationScope/UI/RewardClaimCurves.h"

using engine::Keyframe;
using engine::WeightedMode;

const engine::AnimationCurve& RewardClaimCurves::RewardImageScaleDownCurve() {
    // The dip to -0.098855 makes a tween from 1 to 0 first swell to about 1.099, a quarter of the
    // way in, and then shrink.
    static const engine::AnimationCurve curve{
        Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Keyframe(0.253148f, -0.098855f, 0.46463f, 0.46463f), Keyframe(1.0f, 1.0f, 2.0f, 2.0f)};
    return curve;
}

const engine::AnimationCurve& RewardClaimCurves::RewardImageScaleUpCurve() {
    static const engine::AnimationCurve curve{
        Keyframe(0.0f, 0.0f, 2.0f, 2.0f), Keyframe(0.737710f, 1.051478f, 0.607913f, 0.607913f), Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
    return curve;
}

const engine::AnimationCurve& RewardClaimCurves::ScaleUpAnimationCurve() {
    static const engine::AnimationCurve curve{
        Keyframe(0.0f, 0.001587f, 2.82467f, 2.82467f, 0.0f, 0.357372f, WeightedMode::Both),
        Keyframe(0.668783f, 1.123138f, 0.0000012f, 0.0000012f, 0.35136f, 0.511716f, WeightedMode::Both),
        Keyframe(1.0f, 1.0f, -0.016923f, -0.016923f, 0.488284f, 0.0f, WeightedMode::Both)};
    return curve;
}
