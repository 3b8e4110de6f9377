/*
 * Checks the animation curve table in two ways: as the shipped asset loaded through
 * VisualFXResourcesService, and as small JSON given straight to FromJson. Loading yields a table
 * that is looked up by curve type, and Initialize publishes it as the static instance. Because
 * that instance outlives a test, the fixture clears it after each one, and both tests first rely
 * on it being null.
 */
#include "Core/Data/AnimationCurves.h"

#include <gtest/gtest.h>

#include "ResourcesScope/Services/VisualFXResourcesService.h"

namespace {

class AnimationCurvesTest : public ::testing::Test {
protected:
    void TearDown() override { AnimationCurves::ResetForTests(); }
};

TEST_F(AnimationCurvesTest, TheShippedTableHasACurveOfEveryTypeAndBecomesTheInstanceAtStartUp) {
    EXPECT_EQ(AnimationCurves::Instance(), nullptr);
    VisualFXResourcesService resources;
    resources.Initialize();
    const AnimationCurves* curves = AnimationCurves::Instance();
    ASSERT_NE(curves, nullptr) << "the asset " << AnimationCurves::RESOURCE_PATH << " did not load";
    // Types are numbered from 1 to 13, and a new one needs this bound raised to be covered. Two
    // keys are the least that can describe a change over time.
    for (int type = 1; type <= 13; ++type) {
        const engine::AnimationCurve* curve = curves->GetAnimationCurve(static_cast<AnimationCurveType>(type));
        ASSERT_NE(curve, nullptr) << "type " << type;
        EXPECT_GE(curve->Length(), 2) << "type " << type;
    }
    // The two that are looked up: a popup opens from nothing to full size, a button bounces
    // back to its own size.
    const engine::AnimationCurve& open = *curves->GetAnimationCurve(AnimationCurveType::DefaultUIOpen);
    EXPECT_FLOAT_EQ(open.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(open.Evaluate(1.0f), 1.0f);
    EXPECT_GT(open.Evaluate(0.6f), 1.0f) << "it overshoots";
    const engine::AnimationCurve& bounce = *curves->GetAnimationCurve(AnimationCurveType::UIButtonBounce);
    EXPECT_FLOAT_EQ(bounce.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(bounce.Evaluate(1.0f), 1.0f);
    EXPECT_LT(bounce.Evaluate(0.3f), 1.0f);
}

TEST_F(AnimationCurvesTest, TheFirstEntryOfATypeWinsAMissingTypeGivesNothingAndBadEntriesAreSkipped) {
    // Five entries, of which three are bad: a key without a time, a type given as a string, and a
    // bare number. The second entry for type 6 is a duplicate and not an error, so the error count
    // is 3.
    const auto json = nlohmann::json::parse(R"({"AnimationCurvesData": [
        {"AnimationCurveType": 6, "AnimationCurve": {"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 2}]}},
        {"AnimationCurveType": 6, "AnimationCurve": {"keys": [{"time": 0, "value": 5}]}},
        {"AnimationCurveType": 7, "AnimationCurve": {"keys": [{"value": 1}]}},
        {"AnimationCurveType": "OutQuad"},
        3
    ]})");
    std::vector<std::string> errors;
    const auto curves = AnimationCurves::FromJson(json, &errors);
    ASSERT_TRUE(curves);
    ASSERT_NE(curves->GetAnimationCurve(AnimationCurveType::UIButtonBounce), nullptr);
    // The first entry is flat at 2 and the second at 5, so the value at 0.5 tells which of them
    // was kept.
    EXPECT_FLOAT_EQ(curves->GetAnimationCurve(AnimationCurveType::UIButtonBounce)->Evaluate(0.5f), 2.0f);
    EXPECT_EQ(curves->GetAnimationCurve(AnimationCurveType::OutQuad), nullptr);
    EXPECT_EQ(curves->GetAnimationCurve(AnimationCurveType::DefaultUIFade), nullptr);
    EXPECT_EQ(errors.size(), 3u);
    // The root must be an object; an array gives no table, and the error list may be left out.
    EXPECT_FALSE(AnimationCurves::FromJson(nlohmann::json::array()));

    // Parsing alone doesn't publish the table; that takes the Initialize call.
    EXPECT_EQ(AnimationCurves::Instance(), nullptr);
    curves->Initialize();
    ASSERT_NE(AnimationCurves::Instance(), nullptr);
    EXPECT_NE(AnimationCurves::Instance()->GetAnimationCurve(AnimationCurveType::UIButtonBounce), nullptr);
}

}  // namespace
