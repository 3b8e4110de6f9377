/*
 * Checks that a button counts a click from a pointer press and release, and that `Press` called
 * from code obeys the same conditions: the button's own flag, the canvas groups above it and an
 * active object.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using engine::Vector2;

class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, ClicksOnlyWhenInteractableAndTracksTheHeldPointer) {
    auto& canvas = MakeOverlayCanvas("Canvas");
    auto& rect = MakeRect("Button", &canvas.GetGameObject(), {200, 200});
    // The image gives the pointer something to hit on this rect.
    rect.GetGameObject().AddComponent<engine::ui::Image>().SetRaycastTarget(true);
    auto& button = rect.GetGameObject().AddComponent<engine::ui::Button>();
    int clicks = 0;
    button.OnClick.SubscribeForever([&clicks] { ++clicks; });
    const Vector2 center{585, 1266};

    backend.PointerDown(center);
    // A frame has to pass before the button sees the pointer event.
    Frames(1);
    EXPECT_TRUE(button.IsPressed());
    backend.PointerUp(center);
    Frames(1);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    button.Press();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    auto& group = canvas.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
    group.SetInteractable(false);
    // The button's own flag is on again here; the group on its parent canvas alone blocks it.
    EXPECT_FALSE(button.IsInteractable());
    button.Press();
    EXPECT_EQ(clicks, 1);
    group.SetInteractable(true);
    rect.GetGameObject().SetActive(false);
    button.Press();
    EXPECT_EQ(clicks, 1) << "an inactive button does not click";
    rect.GetGameObject().SetActive(true);
    button.Press();
    // Exactly one more: the blocked presses were dropped, not saved up for later.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
