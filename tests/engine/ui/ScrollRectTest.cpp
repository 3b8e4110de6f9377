/*
 * Drives a scroll view with scripted drags and checks where its content ends up. The fixture
 * builds the same scene for each test, and a drag takes effect only as frames are run after it is
 * scripted. Positions are read as the content's anchored y, which runs from 0 at the top of the
 * list to 600 - 200 = 400 at its end, while the normalized position runs the other way, from 1 to
 * 0.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

using engine::Vector2;
using engine::ui::MovementType;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

namespace {

// A 200 x 200 viewport in the middle of the screen over a 600-high content list, top-aligned.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto& canvas = MakeOverlayCanvas("canvas");
        viewport = &MakeRect("viewport", &canvas.GetGameObject(), {200, 200});
        viewport->GetGameObject().AddComponent<engine::ui::Image>();
        content = &MakeRect("content", &viewport->GetGameObject(), {0, 600});
        // Stretched across the top edge with the pivot on top, the content takes the viewport's
        // width, and a positive y moves it up to reveal lower rows.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll = &viewport->GetGameObject().AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        changes = scroll->OnValueChanged.Subscribe([this](Vector2) { ++changeCount; });
    }
    void Drag(float dy, int steps = 4) {
        // Only scripts the pointer; the frames below play it, with two more for the release to
        // settle.
        backend.Drag(center, center + Vector2{0, dy}, steps);
        Frames(steps + 2);
    }

    const Vector2 center{585, 1266};
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int changeCount = 0;
    // Declared last, so it is destroyed before the counter its callback writes to.
    engine::Event<Vector2>::Connection changes;
};

TEST_F(ScrollRectTest, ClampedContentFollowsTheDragAndStopsAtTheEdges) {
    scroll->SetMovementType(MovementType::Clamped);
    scroll->SetInertia(false);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // top of the list in view

    // 100 of the 400 range is used up: 1 - 100 / 400 = 0.75.
    Drag(100);
    EXPECT_NEAR(content->AnchoredPosition().y, 100.0f, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4);
    EXPECT_GT(changeCount, 0);

    // 100 + 1000 would be 1100, held at 400.
    Drag(1000);
    EXPECT_NEAR(content->AnchoredPosition().y, 400.0f, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4);

    Drag(-2000);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3);
}

TEST_F(ScrollRectTest, ElasticContentOverstretchesThenSpringsBack) {
    scroll->SetMovementType(MovementType::Elastic);
    scroll->SetInertia(false);
    // Bypasses the Drag helper to control the frame count, since further frames would let the
    // spring pull back before the reading.
    backend.Drag(center, center + Vector2{0, -100}, 4);
    Frames(5);  // released at the end of the script's last frame
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f);  // resisted, not followed one to one
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnUntilStopMovement) {
    scroll->SetMovementType(MovementType::Clamped);
    // Inertia is left at its default here, and 80 stays far from the 400 limit, so there is room
    // to coast.
    backend.Drag(center, center + Vector2{0, 80}, 2);
    Frames(4);
    const float released = content->AnchoredPosition().y;
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    Frames(3);
    EXPECT_GT(content->AnchoredPosition().y, released);
    scroll->StopMovement();
    // Read again, because the content has coasted on since the release.
    const float stopped = content->AnchoredPosition().y;
    Frames(3);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, stopped);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 1e-3);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->AnchoredPosition().y, 400.0f, 1e-3);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-5);
    // Content shorter than the view cannot scroll away from the top.
    content->SetSizeDelta({0, 100});
    // The calls above left the content at 400, so it is put back on top before the drag.
    content->SetAnchoredPosition({0, 0});
    scroll->SetMovementType(MovementType::Clamped);
    Drag(150);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1e-3);
}

}  // namespace
