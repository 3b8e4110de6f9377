/*
 * Checks the table of animation curves, first with the shipped data and then with a small JSON
 * text that holds damaged entries. FromJson parses the data, Initialize puts the result in place,
 * and GetAnimationCurve looks up one type. The table is static, so the fixture clears it after
 * each test; the second test needs it to be empty at its start.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/UISystem/Data/AnimationCurves.h"
#include "ResourcesScope/Utility/DataAssets.h"

namespace {

class AnimationCurvesTest : public ::testing::Test {
protected:
    void TearDown() override { AnimationCurves::ClearForTests(); }
};

TEST_F(AnimationCurvesTest, TheShippedTableHasACurveForEveryType) {
    const auto json = DataAssets::LoadJson("Core/Data/AnimationCurves");
    ASSERT_TRUE(json.has_value());
    auto curves = AnimationCurves::FromJson(*json);
    ASSERT_TRUE(curves.has_value());
    AnimationCurves::Initialize(std::move(*curves));
    // Casts plain numbers to the enum, so a type numbered above 13 goes unchecked until this bound
    // is raised.
    for (int type = 1; type <= 13; ++type) {
        const auto curve = AnimationCurves::GetAnimationCurve(static_cast<AnimationCurveType>(type));
        ASSERT_TRUE(curve.has_value()) << type;
        EXPECT_GE(curve->Length(), 2) << type;
    }
    // Ease curves run from 0 to 1 (the two round trips and the bounce come back to 0).
    EXPECT_FLOAT_EQ(AnimationCurves::GetAnimationCurve(AnimationCurveType::UIButtonBounce)->Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurves::GetAnimationCurve(AnimationCurveType::DefaultUIOpen)->Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurves::GetAnimationCurve(AnimationCurveType::UCurve)->Evaluate(1.0f), 0.0f);
}

TEST_F(AnimationCurvesTest, MissingTypesGiveNothingAndDamagedEntriesAreSkipped) {
    EXPECT_FALSE(AnimationCurves::GetAnimationCurve(AnimationCurveType::UIButtonBounce).has_value()) << "no table yet";
    const auto json = nlohmann::json::parse(R"({"AnimationCurvesData":[
        {"AnimationCurveType":6,"AnimationCurve":{"keys":[{"time":0,"value":0},{"time":1,"value":2}]}},
        {"AnimationCurveType":6,"AnimationCurve":{"keys":[{"time":0,"value":5}]}},
        {"AnimationCurveType":11,"AnimationCurve":{"keys":[{"value":1}]}},
        {"AnimationCurveType":7}
    ]})");
    auto curves = AnimationCurves::FromJson(json);
    ASSERT_TRUE(curves.has_value());
    // The two entries of type 6 are kept. The third is skipped because its key has no time, and
    // the fourth because it has no curve.
    EXPECT_EQ(curves->Entries().size(), 2u);
    AnimationCurves::Initialize(std::move(*curves));
    // At time 1 the first entry gives 2 and the second would give 5, so a lookup takes the first
    // match.
    EXPECT_FLOAT_EQ(AnimationCurves::GetAnimationCurve(AnimationCurveType::UIButtonBounce)->Evaluate(1.0f), 2.0f)
        << "the first entry";
    EXPECT_FALSE(AnimationCurves::GetAnimationCurve(AnimationCurveType::DefaultUIOpen).has_value());
    EXPECT_FALSE(AnimationCurves::GetAnimationCurve(AnimationCurveType::OutQuad).has_value());
    // Without the expected list the whole parse fails, whereas a damaged entry costs only itself.
    EXPECT_FALSE(AnimationCurves::FromJson(nlohmann::json::parse(R"({"curves":[]})")).has_value());
}

}  // namespace
