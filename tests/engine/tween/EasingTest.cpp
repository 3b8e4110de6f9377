/*
 * Checks easing functions by evaluating them at chosen progress values. A table of samples fixes
 * their shapes, and a list of eases drives the checks that apply to them in common: start at 0,
 * end at 1, clamped progress, and names that parse back to the same ease. Overshooting eases are
 * scanned for their extremes, and flash eases are tested apart because their end value depends on
 * the flash count.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

// One expected point of a curve: progress t and the eased value there. For InOutQuad at 0.75 that
// is 1 - 2 * 0.25 * 0.25 = 0.875.
struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from each shape's closed form.
const EaseSample SAMPLES[] = {
    {Ease::Linear, 0.25f, 0.25f},         {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},      {Ease::InOutQuart, 0.25f, 0.03125f},   {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},     {Ease::InOutQuint, 0.25f, 0.015625f},  {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.25f, 0.015625f},   {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},    {Ease::InOutCirc, 0.25f, 0.0669873f},  {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.2f, 0.3025f},      {Ease::InOutBounce, 0.25f, 0.1171875f},
};

// Flash eases are left out since an even count ends them at 0, which would break the shared
// end-at-one check. A new ease that runs from 0 to 1 has to be added here by hand to be covered.
const Ease ALL_BUT_FLASH[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine, Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
    Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,
    Ease::OutQuint,  Ease::InOutQuint, Ease::InExpo,      Ease::OutExpo,   Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,
    Ease::InOutCirc, Ease::InBack,     Ease::OutBack,     Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
    Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

}  // namespace

TEST(EasingTest, SampleValuesMatchTheClosedForms) {
    for (const auto& s : SAMPLES) {
        EXPECT_NEAR(Easing::Evaluate(s.ease, s.t), s.expected, 1e-5f) << Easing::Name(s.ease) << " at " << s.t;
    }
}

TEST(EasingTest, EveryEaseStartsAtZeroEndsAtOneAndClampsProgress) {
    for (Ease e : ALL_BUT_FLASH) {
        // The tight tolerance demands true end points: the bare formula 2^(10 * (t - 1)) for
        // InExpo gives about 0.00098 at t = 0, which would fail.
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-5f) << Easing::Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-5f) << Easing::Name(e);
        // Progress of -2 counts as 0 and progress of 3 as 1, so overshooting time cannot carry a
        // value past its end.
        EXPECT_NEAR(Easing::Evaluate(e, -2.0f), 0.0f, 1e-5f) << Easing::Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 3.0f), 1.0f, 1e-5f) << Easing::Name(e);
    }
}

TEST(EasingTest, BackAndElasticOvershootOnTheirSide) {
    float maxOutElastic = 0.0f;
    float minInElastic = 0.0f;
    // Samples progress in steps of 0.01, both ends included, because the test needs the extremes
    // and not where they lie.
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        maxOutElastic = std::max(maxOutElastic, Easing::Evaluate(Ease::OutElastic, t));
        minInElastic = std::min(minInElastic, Easing::Evaluate(Ease::InElastic, t));
    }
    // OutElastic must swing above its end value and InElastic below its start value, by at least
    // 0.05.
    EXPECT_GT(maxOutElastic, 1.05f);
    EXPECT_LT(minInElastic, -0.05f);
    // A larger overshoot goes further past the end.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.6f));
}

// The third argument is the number of flashes here. Each takes an equal share of progress and
// moves to the other end, so an odd count finishes at 1 and an even count at 0.
TEST(EasingTest, FlashCountDecidesWhereItEnds) {
    // Three flashes: start -> end -> start -> end.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f / 3.0f, 3.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 2.0f / 3.0f, 3.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 1.0f, 3.0f), 1.0f, 1e-4f);
    // Two flashes go out and back, so full progress returns to the start value.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutFlash, 1.0f, 2.0f), 0.0f, 1e-4f);
}

TEST(EasingTest, NamesRoundTrip) {
    for (Ease e : ALL_BUT_FLASH) {
        // Starts as Linear, so for other eases the comparison below passes only if TryParse has
        // written its result.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Easing::TryParse(Easing::Name(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // Needed only as an output argument; after a failed parse its value is not read.
    Ease unused;
    EXPECT_FALSE(Easing::TryParse("OutWobble", unused));
}
