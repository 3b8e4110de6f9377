/*
 * Checks the arithmetic that ties anchors, pivot, size and anchored position to local rects, world
 * corners and screen points. A table of cases covers single rectangles under a fixed parent. The
 * other tests cover what happens when the parent is resized or swapped, the edge and size helpers,
 * and conversion through overlay and camera canvases. Expected values are worked out by hand from
 * parents centred on the origin, so half the parent's size gives its edges.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

struct RectCase {
    const char* name;
    // The size is the anchor span times the parent's size, plus sizeDelta. The pivot lands at
    // anchoredPosition from the anchor point. For the width stretched at the top: 400 by 30, pivot
    // at y = 100 - 5 = 95, so the rect spans y 65 to 95.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedLocalRect;      // in the child's own space
    Vector2 expectedBottomLeft;  // world corner 0 (the parent sits at the origin, pivot centred)
    Vector2 expectedTopRight;    // world corner 2
};

// Parent: 400 x 200 centred on the origin, so its rect spans (-200,-100)..(200,100).
// clang-format off
const RectCase CASES[] = {
    {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {-50, -25}, {50, 25}},
    {"bottom-left anchor, bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -80}, {-90, -30}},
    {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {60, 40}, {-60, -40, 60, 40}, {130, 50}, {190, 90}},
    {"stretch both with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {-190, -80}, {190, 80}},
    {"stretch width, fixed height at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {-200, -30, 400, 30}, {-200, 65}, {200, 95}},
    {"offset pivot moves the rect, not the point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {0, -50, 100, 50}, {0, -50}, {100, 0}},
};
// clang-format on

class RectTransformMath : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformMath, AnchorsPivotAndSizeGiveRectAndWorldCorners) {
    const RectCase& c = GetParam();
    RectTransform& parent = MakeRect("parent", nullptr, {400, 200});
    RectTransform& child = MakeRect("child", &parent.GetGameObject());
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);

    EXPECT_EQ(child.GetRect(), c.expectedLocalRect);
    const auto corners = child.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.expectedBottomLeft.x, 1e-4);
    EXPECT_NEAR(corners[0].y, c.expectedBottomLeft.y, 1e-4);
    EXPECT_NEAR(corners[2].x, c.expectedTopRight.x, 1e-4);
    EXPECT_NEAR(corners[2].y, c.expectedTopRight.y, 1e-4);
    // Corners go bottom-left, top-left, top-right, bottom-right.
    EXPECT_FLOAT_EQ(corners[1].x, corners[0].x);
    EXPECT_FLOAT_EQ(corners[1].y, corners[2].y);
    EXPECT_FLOAT_EQ(corners[3].x, corners[2].x);

    // The offsets describe the same rectangle: writing them back changes nothing.
    const Vector2 min = child.OffsetMin(), max = child.OffsetMax();
    child.SetOffsetMin(min);
    child.SetOffsetMax(max);
    EXPECT_EQ(child.GetRect(), c.expectedLocalRect);
    EXPECT_EQ(child.AnchoredPosition(), c.anchoredPosition);
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique, so
// case names must still differ once other characters become underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformMath, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, ResizingTheParentKeepsAnchoredPositionsAndStretchesChildren) {
    RectTransform& parent = MakeRect("parent", nullptr, {400, 200});
    RectTransform& corner = MakeRect("corner", &parent.GetGameObject(), {20, 20});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({-10, -10});
    RectTransform& fill = MakeRect("fill", &parent.GetGameObject());
    fill.Stretch();
    RectTransform& grandchild = MakeRect("grandchild", &fill.GetGameObject(), {10, 10});
    grandchild.SetAnchors({0, 0}, {0, 0});
    grandchild.SetAnchoredPosition({5, 5});

    // The parent is resized after the children are in place, so everything below must follow from
    // the new size without touching the children again.
    parent.SetSizeDelta({600, 300});

    EXPECT_EQ(corner.AnchoredPosition(), Vector2(-10, -10));
    // The parent's top-right corner is now at (300, 150), and the offset of (-10, -10) gives (290,
    // 140).
    EXPECT_EQ(corner.LocalPosition(), Vector3(290, 140, 0));
    EXPECT_EQ(fill.Size(), Vector2(600, 300));
    // The change passes through two levels: fill grows to 600 by 300, its bottom-left corner moves
    // to (-300, -150), and (5, 5) is added.
    EXPECT_EQ(grandchild.Position(), Vector3(-295, -145, 0));
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionStayInStep) {
    RectTransform& parent = MakeRect("parent", nullptr, {400, 200});
    RectTransform& child = MakeRect("child", &parent.GetGameObject());
    child.SetAnchors({0, 0}, {0, 0});
    child.SetLocalPosition({-150, -50, 3});
    // The anchor point is the parent's bottom-left corner at (-200, -100), so a local (-150, -50)
    // lies (50, 50) away from it.
    EXPECT_EQ(child.AnchoredPosition(), Vector2(50, 50));
    EXPECT_FLOAT_EQ(child.LocalPosition().z, 3.0f);  // depth is kept

    // Moving under another parent without keeping the world pose keeps the anchored position.
    RectTransform& other = MakeRect("other", nullptr, {100, 100});
    child.GetGameObject().SetParent(&other.GetGameObject(), false);
    EXPECT_EQ(child.AnchoredPosition(), Vector2(50, 50));
    // In the 100 by 100 parent the anchor point is (-50, -50), and adding the kept (50, 50) lands
    // on the centre.
    EXPECT_EQ(child.LocalPosition().XY(), Vector2(0, 0));

    // Keeping the world pose recomputes it against the new parent.
    child.GetGameObject().SetParent(&parent.GetGameObject(), true);
    EXPECT_EQ(child.Position().XY(), Vector2(0, 0));
    EXPECT_EQ(child.AnchoredPosition(), Vector2(200, 100));
}

TEST_F(RectTransformTest, InsetFromEdgeAndSizeWithAnchors) {
    RectTransform& parent = MakeRect("parent", nullptr, {400, 200});
    RectTransform& child = MakeRect("child", &parent.GetGameObject());
    // Each call settles one axis: the top edge 10 below the parent's top and 30 high gives y 90 to
    // 60, and the left edge gives x -180 to -130.
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 50);
    const auto corners = child.GetWorldCorners();
    EXPECT_EQ(corners[1].XY(), Vector2(-180, 90));  // top-left
    EXPECT_EQ(corners[3].XY(), Vector2(-130, 60));  // bottom-right

    child.SetAnchors({0, 0}, {0.5f, 1});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_FLOAT_EQ(child.Width(), 120.0f);
    // The anchors now span half of 400, so a width of 120 needs a sizeDelta of 120 - 200 = -80.
    EXPECT_FLOAT_EQ(child.SizeDelta().x, -80.0f);
}

TEST_F(RectTransformTest, ScreenPointsConvertThroughOverlayAndCameraCanvases) {
    // Overlay: world units are pixels; a scaled, rotated child still maps back exactly.
    auto& overlay = MakeOverlayCanvas("overlay");
    RectTransform& box = MakeRect("box", &overlay.GetGameObject(), {200, 100});
    box.SetAnchoredPosition({100, 0});
    box.SetLocalRotationZ(90);
    box.SetLocalScale({2, 2, 1});
    Vector2 local;
    // The screen's centre is (585, 1266), so the point is 40 pixels straight above the box's
    // centre. Undoing the 90 degree turn puts that on the local x axis, and undoing the scale of 2
    // leaves 20.
    ASSERT_TRUE(engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {685, 1266 + 40}, nullptr, local));
    EXPECT_NEAR(local.x, 20, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);

    // Camera canvas at plane distance 6 in front of an orthographic camera of size 10.
    auto& camera = MakeCamera();
    auto& object = engine::GameObject::CreateWith<RectTransform>("camera canvas", nullptr);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    object.AddComponent<engine::ui::CanvasScaler>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(6);
    RectTransform& root = canvas.GetRectTransform();
    // The canvas lies 6 in front of a camera at z = -10.
    EXPECT_NEAR(root.Position().z, -4.0f, 1e-5);
    const auto corners = root.GetWorldCorners();
    const Vector3 topRight = camera.WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(topRight.x, 1170, 1e-2);
    EXPECT_NEAR(topRight.y, 2532, 1e-2);
    ASSERT_TRUE(engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {1170, 2532}, &camera, local));
    EXPECT_NEAR(local.x, 585, 1e-2);  // canvas units: the reference canvas is 1170 x 2532
    EXPECT_NEAR(local.y, 1266, 1e-2);
}

TEST_F(RectTransformTest, CameraConvertsBetweenWorldAndScreen) {
    auto& camera = MakeCamera();
    camera.GetTransform().SetPosition({1, 2, -10});
    // The orthographic size is half the visible height, so the half width is that 10 times the
    // screen's aspect ratio.
    const float halfWidth = 10.0f * 1170.0f / 2532.0f;
    // The camera is off the origin, so its position has to enter the result. This point is on the
    // bottom-right edge of the view, 10 in front of the camera, which is the z expected below.
    const Vector3 screen = camera.WorldToScreenPoint({1 + halfWidth, 2 - 10, 0});
    EXPECT_NEAR(screen.x, 1170, 1e-2);
    EXPECT_NEAR(screen.y, 0, 1e-2);
    EXPECT_NEAR(screen.z, 10, 1e-5);
    // The way back: the middle of the screen at depth 10 is straight ahead of the camera, at (1,
    // 2, 0).
    const Vector3 world = camera.ScreenToWorldPoint({585, 1266, 10});
    EXPECT_NEAR(world.x, 1, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
    EXPECT_EQ(engine::ui::Camera::Main(), &camera);
}

}  // namespace
