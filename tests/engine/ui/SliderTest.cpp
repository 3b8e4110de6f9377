/*
 * Runs one slider through its life in a single test, so each step starts from the value the last
 * one left: range and clamping, notifications, taps, then direction.
 */
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

using engine::Vector2;
using engine::ui::Slider;

namespace {

using SliderTest = UiFixture;

TEST_F(SliderTest, ValueDrivesTheFillAndFollowsTheRange) {
    auto& canvas = MakeOverlayCanvas("canvas");
    auto& bar = MakeRect("bar", &canvas.GetGameObject(), {400, 40});
    bar.GetGameObject().AddComponent<engine::ui::Image>();
    auto& fill = MakeRect("fill", &bar.GetGameObject());
    // Adds nothing to the anchored span, so the width is exactly the value's share of 400.
    fill.SetSizeDelta({0, 0});
    auto& slider = bar.GetGameObject().AddComponent<Slider>();
    slider.SetFillRect(&fill);
    slider.SetMinValue(0);
    slider.SetMaxValue(5);
    std::vector<float> values;
    auto c = slider.OnValueChanged.Subscribe([&](float v) { values.push_back(v); });

    slider.SetValue(3);
    EXPECT_FLOAT_EQ(fill.Width(), 400 * 0.6f);
    slider.SetValue(9);  // clamped to the maximum
    EXPECT_FLOAT_EQ(slider.Value(), 5.0f);
    EXPECT_FLOAT_EQ(fill.Width(), 400.0f);
    slider.SetValueWithoutNotify(0);
    // The 9 was reported as the clamped 5, and the silent 0 not at all.
    EXPECT_EQ(values, (std::vector<float>{3, 5}));

    slider.SetWholeNumbers(true);
    backend.Tap({585 - 200 + 130, 1266});  // 130 of 400 across: 1.625 -> 2
    Frames(2);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    slider.SetInteractable(false);
    // Would give 390 / 400 * 5 = 4.875, rounded to 5, if the slider still reacted.
    backend.Tap({585 + 190, 1266});
    Frames(2);
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);

    slider.SetDirection(Slider::Direction::RightToLeft);
    // Value 2 of 5 fills 160 from the right edge: 785 - 160 = 625.
    EXPECT_FLOAT_EQ(fill.GetWorldCorners()[0].x, 585 + 200 - 400 * 0.4f);
}

}  // namespace
