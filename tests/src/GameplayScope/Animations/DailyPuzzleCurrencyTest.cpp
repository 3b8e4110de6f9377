// The gem's pose while the player's finger comes and goes faster than its spring-back.
#include <gtest/gtest.h>

#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "tests/support/EffectsTestSupport.h"

using effectstest::EffectsTest;

namespace {

// Starts each test with a gem at rest on its cell, attached without the pop-in so that no other
// movement mixes into the measured height.
class DailyPuzzleCurrencyTest : public EffectsTest {
protected:
    float LocalY() const { return _gem->GetGameObject().GetTransform().LocalPosition().y; }
    void SetUp() override {
        EffectsTest::SetUp();
        _gem = &DailyPuzzleCurrency::CreateInstance(*_board);
        _gem->AttachTo(&MakePoint("Cell", {0.0f, 0.0f, 0.0f}), false);
    }
    DailyPuzzleCurrency* _gem = nullptr;
    // Local heights of the resting and the pressed gem, derived from the view's own constants so
    // the tests follow when those are tuned.
    static constexpr float SEAT = DailyPuzzleCurrency::ATTACH_LOCAL_POSITION.y;
    static constexpr float DIPPED = SEAT - DailyPuzzleCurrency::OFFSET_AMOUNT;
};

TEST_F(DailyPuzzleCurrencyTest, APressDuringTheSpringBackDipsAgain) {
    _gem->PlayPressAnimation();
    RunFor(0.3f);
    _gem->PlayReleaseAnimation();
    EXPECT_FALSE(_gem->IsPressed()) << "released at once, not when the spring-back ends";
    // Much shorter than the spring-back, so the next press catches the gem between DIPPED and
    // SEAT. It must still end exactly at DIPPED, not a full offset below the point where it was
    // caught.
    RunFor(0.03f);
    _gem->PlayPressAnimation();  // the tile is selected again before the gem is back
    EXPECT_TRUE(_gem->IsPressed());
    RunFor(0.3f);
    EXPECT_NEAR(LocalY(), DIPPED, 1e-4f);
    _gem->PlayReleaseAnimation();
    RunFor(0.3f);
    EXPECT_NEAR(LocalY(), SEAT, 1e-5f);
}

TEST_F(DailyPuzzleCurrencyTest, ASecondReleaseNeverLiftsTheGemAboveItsSeat) {
    _gem->PlayPressAnimation();
    RunFor(0.3f);
    _gem->PlayReleaseAnimation();
    RunFor(0.03f);
    _gem->PlayReleaseAnimation();  // the selection ends through two paths in one frame
    // The height is sampled on every frame because a brief overshoot would be over before the
    // final position is checked.
    float highest = LocalY();
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        highest = std::max(highest, LocalY());
    }
    EXPECT_LE(highest, SEAT + 1e-4f);
    EXPECT_NEAR(LocalY(), SEAT, 1e-5f);
}

}  // namespace
