/*
 * Checks how canvases map to the screen, sort, combine their groups and keep cached answers up to
 * date. The scaler tests compare scale factors and rect sizes with hand-derived numbers for
 * several screens. The later tests build small object trees, change one thing at a time and read
 * the result straight after each change, so an answer left over from before the change would show.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using engine::Vector2;
using engine::ui::Canvas;
using engine::ui::CanvasScaler;

namespace {

// The factor is screen pixels per canvas unit, so the expected canvas size times the factor gives
// back the screen size. For 1536 by 2048 the factor is 2048 / 2532, about 0.809, and the width
// 1536 / 0.809 comes to 1899.
struct ScreenCase {
    int width, height;
    float expectedFactor;
    Vector2 expectedCanvas;  // canvas units
};

// Matching the height keeps the canvas 2532 high; its width follows the screen's aspect.
const ScreenCase SCREENS[] = {
    {1170, 2532, 1.0f, {1170.0f, 2532.0f}},
    {1080, 2400, 2400.0f / 2532.0f, {1080.0f * 2532.0f / 2400.0f, 2532.0f}},
    {1440, 3120, 3120.0f / 2532.0f, {1440.0f * 2532.0f / 3120.0f, 2532.0f}},
    {1536, 2048, 2048.0f / 2532.0f, {1899.0f, 2532.0f}},
    {585, 1266, 0.5f, {1170.0f, 2532.0f}},
};

class CanvasScalerMapping : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScalerMapping, ScreenMapsOntoTheReferenceCanvas) {
    const ScreenCase& c = GetParam();
    // Set before the canvas is measured, since its size is derived from the screen.
    engine::Screen::SetSize(c.width, c.height);
    Canvas& canvas = MakeOverlayCanvas("canvas");
    canvas.GetGameObject().AddComponent<CanvasScaler>();
    // Called directly so that the new scaler takes effect without running a frame.
    canvas.UpdateRootRect();
    EXPECT_NEAR(canvas.ScaleFactor(), c.expectedFactor, 1e-5);
    EXPECT_NEAR(canvas.GetRectTransform().Width(), c.expectedCanvas.x, 0.01);
    EXPECT_NEAR(canvas.GetRectTransform().Height(), c.expectedCanvas.y, 0.01);
    // The canvas covers the screen exactly.
    const auto corners = canvas.GetRectTransform().GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so together they fix the whole rectangle, here in
    // pixels.
    EXPECT_NEAR(corners[0].x, 0, 0.01);
    EXPECT_NEAR(corners[0].y, 0, 0.01);
    EXPECT_NEAR(corners[2].x, c.width, 0.01);
    EXPECT_NEAR(corners[2].y, c.height, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerMapping, ::testing::ValuesIn(SCREENS));

using CanvasTest = UiFixture;

TEST_F(CanvasTest, MatchWidthBlendsInLogSpace) {
    auto& object = engine::GameObject::Create("scaler");
    auto& scaler = object.AddComponent<CanvasScaler>();
    scaler.SetMatchWidthOrHeight(0.0f);
    // Width alone decides at 0: 2340 / 1170 = 2, while the height alone would give 2532 / 2532 =
    // 1.
    EXPECT_NEAR(scaler.ComputeScaleFactor(2340, 2532), 2.0f, 1e-5);
    scaler.SetMatchWidthOrHeight(0.5f);
    // Halfway between the logarithms of 2 and 1 is the square root of 2, about 1.414; a plain
    // average would give 1.5.
    EXPECT_NEAR(scaler.ComputeScaleFactor(2340, 2532), std::sqrt(2.0f), 1e-5);
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(0, 2532), 1.0f);  // a minimised window does not divide by zero
}

TEST_F(CanvasTest, NestedCanvasSortsWithItsRootUnlessItOverrides) {
    Canvas& root = MakeOverlayCanvas("root", "Panel", 3);
    auto& nestedObject = engine::GameObject::CreateWith<engine::ui::RectTransform>("nested", &root.GetGameObject());
    Canvas& nested = nestedObject.AddComponent<Canvas>();
    // The layer is stored but has no effect until sorting is overridden; up to then the nested
    // canvas answers with its root's "Panel".
    nested.SetSortingLayerName("Popup");
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(&nested.RootCanvas(), &root);
    EXPECT_EQ(nested.SortingLayerIndex(), engine::ui::SortingLayers::IndexOf("Panel"));
    nested.SetOverrideSorting(true);
    EXPECT_EQ(nested.SortingLayerIndex(), engine::ui::SortingLayers::IndexOf("Popup"));
}

TEST_F(CanvasTest, SortingLayersRunFromBackgroundThroughBoardToTheUiStack) {
    const char* order[] = {"Default",   "Background",      "Board",           "PanelOverlay", "Panel",
                           "UIEffects", "FullScreenPopup", "Overlay",         "Popup",        "UpperOverlay",
                           "Animation", "Loading",         "BannerBackground"};
    // The index is the drawing rank, so the position in this list is the expected value and
    // inserting a layer shifts all those after it.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(engine::ui::SortingLayers::IndexOf(order[i]), i) << order[i];
    // An unknown name falls back to 0, the same index as "Default", and the log is what tells the
    // two apart.
    EXPECT_EQ(engine::ui::SortingLayers::IndexOf("NoSuchLayer"), 0);
    EXPECT_TRUE(Logged("NoSuchLayer"));
}

TEST_F(CanvasTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
    auto& a = engine::GameObject::Create("a");
    auto& b = engine::GameObject::Create("b", &a);
    auto& c = engine::GameObject::Create("c", &b);
    auto& ga = a.AddComponent<engine::ui::CanvasGroup>();
    auto& gb = b.AddComponent<engine::ui::CanvasGroup>();
    ga.SetAlpha(0.5f);
    ga.SetInteractable(false);
    gb.SetAlpha(0.5f);
    // `c` has no group of its own and takes both from above: alphas multiply to 0.5 * 0.5 = 0.25,
    // and one group that is not interactable is enough to switch it off.
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::EffectiveAlpha(c), 0.25f);
    EXPECT_FALSE(engine::ui::CanvasGroup::IsInteractable(c));
    EXPECT_TRUE(engine::ui::CanvasGroup::IsBlockingRaycasts(c));
    // The one-walk read agrees with the three.
    auto agrees = [&](const char* when) {
        // `EffectOn` gathers all three answers at once, so it could drift from the separate
        // functions; this is repeated after the groups change.
        const auto effect = engine::ui::CanvasGroup::EffectOn(c);
        EXPECT_FLOAT_EQ(effect.alpha, engine::ui::CanvasGroup::EffectiveAlpha(c)) << when;
        EXPECT_EQ(effect.interactable, engine::ui::CanvasGroup::IsInteractable(c)) << when;
        EXPECT_EQ(effect.blocksRaycasts, engine::ui::CanvasGroup::IsBlockingRaycasts(c)) << when;
    };
    agrees("both groups count");
    // The walk upwards now stops at `b`: alpha is 0.5 from that group alone, and the flag on `a`
    // no longer counts.
    gb.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::EffectiveAlpha(c), 0.5f);
    EXPECT_TRUE(engine::ui::CanvasGroup::IsInteractable(c));
    agrees("the lower group ignores the upper");
    gb.SetBlocksRaycasts(false);
    // The upper group is ignored by now, so even an alpha of 0 there must not reach `c`.
    ga.SetAlpha(0.0f);
    agrees("the lower group lets the pointer through");
}

}  // namespace

// Canvas lookups and world poses are cached; every change that moves the answer must show at once.
TEST_F(CanvasTest, CachedCanvasLookupsAndWorldPosesFollowEveryChange) {
    using namespace engine;
    GameObject& outer = GameObject::Create("outer");
    auto& outerCanvas = outer.AddComponent<ui::Canvas>();
    GameObject& middle = GameObject::Create("middle", &outer);
    GameObject& leaf = GameObject::Create("leaf", &middle);
    // This first lookup gives the cache something to hold, which the canvas added next must
    // displace.
    EXPECT_EQ(ui::Canvas::FindFor(leaf), &outerCanvas);

    auto& inner = middle.AddComponent<ui::Canvas>();
    EXPECT_EQ(ui::Canvas::FindFor(leaf), &inner) << "a canvas added on the way up";
    inner.SetEnabled(false);
    EXPECT_EQ(ui::Canvas::FindFor(leaf), &outerCanvas) << "a disabled canvas is passed over";
    inner.SetEnabled(true);
    EXPECT_EQ(&inner.RootCanvas(), &outerCanvas);
    // Detaching an object has to drop what was found through its old parents, and attaching it
    // again must find the canvas anew.
    leaf.SetParent(nullptr);
    EXPECT_EQ(ui::Canvas::FindFor(leaf), nullptr) << "moved out from under the canvases";
    leaf.SetParent(&middle);
    EXPECT_EQ(ui::Canvas::FindFor(leaf), &inner);
    GameObject::DestroyImmediate(middle);
    // A fresh object under `outer`, made after the inner canvas was destroyed, must not be given
    // that canvas.
    GameObject& other = GameObject::Create("other", &outer);
    EXPECT_EQ(ui::Canvas::FindFor(other), &outerCanvas);

    // World poses: a parent moved, turned or scaled, or a new parent, moves the child's pose.
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a);
    GameObject& c = GameObject::Create("c", &b);
    c.GetTransform().SetLocalPosition({1, 0, 0});
    // Reading the position before each change fills the cache, so a change that failed to reach
    // the grandchild would return the old pose.
    EXPECT_EQ(c.GetTransform().Position(), Vector3(1, 0, 0));
    a.GetTransform().SetLocalPosition({10, 5, 2});
    EXPECT_EQ(c.GetTransform().Position(), Vector3(11, 5, 2));
    b.GetTransform().SetLocalScale({3, 3, 1});
    // The scale applies to the child's offset but not to the parent's own position: 10 + 3 * 1 =
    // 13.
    EXPECT_EQ(c.GetTransform().Position(), Vector3(13, 5, 2));
    b.GetTransform().SetLocalRotationZ(90.0f);
    // A quarter turn swings the scaled offset (3, 0) to (0, 3), giving (10, 8). The sine and
    // cosine are not exact, hence the tolerance.
    EXPECT_NEAR(c.GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(c.GetTransform().Position().y, 8.0f, 1e-4f);
    GameObject& d = GameObject::Create("d");
    d.GetTransform().SetLocalPosition({-4, 0, 0});
    // Passing false keeps the local position (1, 0, 0) instead of the world one, so the object
    // lands at -4 + 1 = -3.
    c.SetParent(&d, false);
    EXPECT_EQ(c.GetTransform().Position(), Vector3(-3, 0, 0));
    // The inverse has to follow the new parent too: with no turn or scale left, it just subtracts
    // (-3, 0, 0).
    EXPECT_EQ(c.GetTransform().InverseTransformPoint({-3, 2, 0}), Vector3(0, 2, 0));
}
