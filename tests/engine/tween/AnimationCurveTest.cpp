/*
 * Evaluates animation curves at chosen times and compares the results with values worked out from
 * their keys. Plain keys are checked against cubic Hermite segments and weighted keys against
 * Bezier segments, where the curve parameter must first be found from the time. The other tests
 * cover times outside the keys, curves with no key, one key or steps, and edits, which keep keys
 * in time order and report the resulting index or -1.
 */
#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;
using engine::WeightedMode;

TEST(AnimationCurveTest, UnweightedKeysFollowHermiteSegments) {
    // The arguments are time, value, incoming slope and outgoing slope; weighted keys add an
    // incoming weight, an outgoing weight and a mode.
    AnimationCurve flat{Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)};
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3

    // Slopes are per time unit, so a 2-second segment doubles their pull.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    // A quarter into the segment the values give 4 * 0.15625 = 0.625, and the slopes 2 * 2 *
    // (0.140625 - 0.046875) = 0.375, together 1.0. Without the factor for the 2-second length the
    // result would be 0.8125.
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);

    // The midpoint gets 0.5 from the values and 2 * 0.125 = 0.25 from the starting slope.
    AnimationCurve steep{Keyframe(0, 0, 2, 2), Keyframe(1, 1, 0, 0)};
    EXPECT_NEAR(steep.Evaluate(0.5f), 0.75f, 1e-6f);
}

TEST(AnimationCurveTest, WeightedKeysSolveTheBezierForTime) {
    // Default weights (1/3) make the Bezier the same curve as the Hermite segment.
    AnimationCurve hermite{Keyframe(0, 0, 2.5f, 2.5f), Keyframe(1, 1, 0.05f, 0.05f)};
    AnimationCurve weighted{Keyframe(0, 0, 2.5f, 2.5f, 1.0f / 3, 1.0f / 3, WeightedMode::Both),
                            Keyframe(1, 1, 0.05f, 0.05f, 1.0f / 3, 1.0f / 3, WeightedMode::Both)};
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) EXPECT_NEAR(weighted.Evaluate(t), hermite.Evaluate(t), 1e-4f) << t;

    // Short handles: at u = 0.5 both x and y are the control-point averages.
    AnimationCurve shortHandles{Keyframe(0, 0, 2, 2, 0, 0.1f, WeightedMode::Out),
                                Keyframe(1, 1, 0, 0, 0.1f, 0, WeightedMode::In)};
    // The control points are (0, 0), (0.1, 0.2), (0.9, 1) and (1, 1), so y = (3 * 0.2 + 3 * 1 + 1)
    // / 8 = 0.575.
    EXPECT_NEAR(shortHandles.Evaluate(0.5f), 0.575f, 1e-4f);

    // A weight on one side only: the other side stays at 1/3.
    AnimationCurve oneSide{Keyframe(0, 0, 0, 0, 0, 0.9f, WeightedMode::Out), Keyframe(1, 1, 0, 0)};
    // The long handle pushes time ahead: at u = 0.5 the value is 0.5 but time is already 0.7125.
    // Time 0.5 therefore comes earlier, at a lower value.
    EXPECT_LT(oneSide.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurveTest, FastStartCurveSettlesGently) {
    AnimationCurve release{Keyframe(0, 0, 2.5822272f, 2.5822272f, 0, 0.07800312f, WeightedMode::Both),
                           Keyframe(1, 1, 0.058047533f, 0.058047533f, 0.20807286f, 0, WeightedMode::Both)};
    EXPECT_FLOAT_EQ(release.Evaluate(0), 0.0f);
    EXPECT_FLOAT_EQ(release.Evaluate(1), 1.0f);
    float previous = 0.0f;
    for (int i = 1; i <= 20; ++i) {
        float v = release.Evaluate(static_cast<float>(i) / 20.0f);
        // The slack absorbs rounding; apart from it the curve may not fall.
        EXPECT_GE(v, previous - 1e-5f);
        previous = v;
    }
    // A straight line would gain 0.1 over this last tenth.
    EXPECT_LT(release.Evaluate(1.0f) - release.Evaluate(0.9f), 0.05f);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Without a wrap mode set, times outside the keys take the value of the nearest end key.
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);

    curve.SetPreWrapMode(CurveWrapMode::Loop);
    curve.SetPostWrapMode(CurveWrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-5f);

    // Only the side after the last key changes. Time 1.25 is 0.25 into a backward pass, giving
    // 0.75, and 2.5 is halfway through the next forward one.
    curve.SetPostWrapMode(CurveWrapMode::PingPong);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, EmptySingleAndSteppedCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve{Keyframe(0.5f, 7)}.Evaluate(3.0f), 7.0f);
    // An infinite slope holds the earlier value right up to the next key, where the new value
    // applies at once.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped{Keyframe(0, 2, 0, inf), Keyframe(1, 5, inf, 0)};
    EXPECT_EQ(stepped.Evaluate(0.99f), 2.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeyEditsKeepKeysSorted) {
    AnimationCurve curve{Keyframe(0, 0), Keyframe(1, 1)};
    EXPECT_EQ(curve.AddKey(0.5f, 2.0f), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 3.0f), -1);  // a key already sits there
    EXPECT_EQ(curve.Length(), 3);

    // Changing only the value keeps the key in place (the arc-height edit).
    Keyframe top = curve[1];
    // The edit is made on a copy, so it reaches the curve only through MoveKey.
    top.value = 4.0f;
    EXPECT_EQ(curve.MoveKey(1, top), 1);
    EXPECT_EQ(curve[1].value, 4.0f);
    EXPECT_EQ(curve[1].time, 0.5f);

    // Moving past a neighbour re-sorts; onto a neighbour's time is refused.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(2.0f, 4.0f)), 2);
    // Key times are now 0, 1 and 2, so the moved key has index 2.
    EXPECT_EQ(curve[2].time, 2.0f);
    EXPECT_EQ(curve.MoveKey(2, Keyframe(1.0f, 0.0f)), -1);
    EXPECT_EQ(curve.MoveKey(9, Keyframe(3.0f, 0.0f)), -1);

    curve.RemoveKey(0);
    // Index 7 is out of range and changes nothing, which leaves the keys at times 1 and 2.
    curve.RemoveKey(7);
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve[0].time, 1.0f);
}
