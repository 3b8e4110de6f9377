// The saga goals' fade: what it caches, how inactive pieces come back, and what Restore forgets.
#include <gtest/gtest.h>

#include "GameplayScope/SagaBoard/SagaGoalsFader.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/EffectsTestSupport.h"

namespace effectstest {
namespace {

// The three pieces rest at different alphas, 0.8, 0.6 and 1, so a fade that simply ended at 1
// would show on the plate and on the hidden piece. All hang under one group, because the fader is
// handed only the root and finds the pieces from there.
class SagaGoalsFaderTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        root = &engine::GameObject::Create("Group", _board);
        plate = &engine::GameObject::Create("Plate", root).AddComponent<engine::ui::SpriteRenderer>();
        plate->SetColor({0.5f, 0.4f, 0.3f, 0.8f});
        engine::GameObject& hiddenObject = engine::GameObject::Create("Done", root);
        hidden = &hiddenObject.AddComponent<engine::ui::SpriteRenderer>();
        hidden->SetColor({1.0f, 1.0f, 1.0f, 0.6f});
        hiddenObject.SetActive(false);
        label = &engine::GameObject::Create("Count", root).AddComponent<engine::ui::Text>();
        label->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    engine::GameObject* root = nullptr;
    engine::ui::SpriteRenderer* plate = nullptr;
    engine::ui::SpriteRenderer* hidden = nullptr;
    engine::ui::Text* label = nullptr;
    SagaGoalsFader fader;
};

TEST_F(SagaGoalsFaderTest, AFadeInBringsActivePiecesUpFromZeroAndInactiveOnesStraightToRest) {
    fader.Play(*root, true, 0.3f, engine::Ease::InSine);
    // The fade out has run with this piece inactive; changing its alpha by hand now means that 0.6
    // can only return from what the fader kept, not from a colour left untouched.
    hidden->SetAlpha(0.0f);  // something else dimmed it while it was away
    // 0.4 s outlasts the 0.3 s fade, so the checks read finished values.
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(plate->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(label->GetColor().a, 0.0f);

    fader.Play(*root, false, 0.3f, engine::Ease::OutSine);
    EXPECT_FLOAT_EQ(hidden->GetColor().a, 0.6f) << "inactive: its rest colour at once";
    // No frame has run since Play, so the plate must already be near zero when Play returns.
    EXPECT_LT(plate->GetColor().a, 0.1f);
    RunFor(0.4f);
    EXPECT_NEAR(plate->GetColor().a, 0.8f, 1e-4f) << "back to its own rest alpha, not to 1";
    EXPECT_NEAR(label->GetColor().a, 1.0f, 1e-4f);
}

TEST_F(SagaGoalsFaderTest, RestoreStopsTheFadeAndForgetsTheCacheSoTheNextFadeCachesAfresh) {
    fader.Play(*root, true, 0.3f, engine::Ease::InSine);
    RunFor(0.1f);
    // Only 0.1 s of the 0.3 s has passed, so Restore meets a fade under way and must put back 0.8
    // at once.
    fader.Restore();
    EXPECT_FALSE(fader.HasCache());
    EXPECT_FLOAT_EQ(plate->GetColor().a, 0.8f);
    plate->SetColor({0.5f, 0.4f, 0.3f, 0.5f});  // a new look for the next level
    fader.Play(*root, true, 0.3f, engine::Ease::InSine);
    RunFor(0.4f);
    fader.Play(*root, false, 0.3f, engine::Ease::OutSine);
    RunFor(0.4f);
    // The end alpha tells the caches apart: 0.5 comes from the colour set after Restore, while a
    // cache kept from the first fade would give 0.8.
    EXPECT_NEAR(plate->GetColor().a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace effectstest
