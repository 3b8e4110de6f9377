/*
 * Builds small trees of rectangles, forces a layout and compares the outcome with positions and
 * sizes worked out by hand. Each test configures a group or fitter, adds children, and calls
 * ForceRebuildLayout on the root before reading results, because the expected numbers describe the
 * rectangles after that call. The roots have no parent and are centred on the origin, so a root
 * 400 wide runs from -200 to 200. Y grows upwards, so the first child of a column has the highest
 * y.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

class LayoutGroupTest : public UiFixture {
protected:
    // Centre of a child in its parent's space.
    static Vector2 Center(const RectTransform& rect) {
        // Goes through world space and back into the parent's space, so the result does not depend
        // on the child's own pivot or anchors. Use it only on a rect that has a parent, since
        // Parent() is dereferenced.
        const Vector3 c = rect.Parent()->InverseTransformPoint(rect.WorldCenter());
        return c.XY();
    }
};

TEST_F(LayoutGroupTest, HorizontalPlacesFixedChildrenWithPaddingSpacingAndAlignment) {
    RectTransform& row = MakeRect("row", nullptr, {300, 100});
    auto& group = row.GetGameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.SetPadding({10, 10, 5, 5});
    group.SetSpacing(20);
    // With control and forced expansion off on both axes the group only places its children, which
    // is why a is still 50 by 40 afterwards.
    group.SetChildControlWidth(false);
    group.SetChildControlHeight(false);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    RectTransform& a = MakeRect("a", &row.GetGameObject(), {50, 40});
    RectTransform& b = MakeRect("b", &row.GetGameObject(), {30, 60});
    // An inactive child must take neither room nor spacing. If it counted, its 500 would show up
    // in both preferred sizes.
    RectTransform& hidden = MakeRect("hidden", &row.GetGameObject(), {500, 500});
    hidden.GetGameObject().SetActive(false);

    row.ForceRebuildLayout();
    // Content is 50 + 20 + 30 = 100 wide, centred in the padded 280: starts at -150 + 10 + 90.
    EXPECT_EQ(Center(a), Vector2(-25, 0));
    // The content starts at x = -50. Past a (50) and the spacing (20), b starts at 20, and half
    // its width of 30 puts its centre at 35.
    EXPECT_EQ(Center(b), Vector2(35, 0));
    EXPECT_EQ(a.Size(), Vector2(50, 40));
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 10 + 50 + 20 + 30 + 10);
    // Across the row the tallest child decides, here b with 60; heights are not added up.
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 5 + 60 + 5);
}

TEST_F(LayoutGroupTest, VerticalControlsAndExpandsChildren) {
    RectTransform& column = MakeRect("column", nullptr, {200, 300});
    auto& group = column.GetGameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    group.SetSpacing(10);
    RectTransform& fixed = MakeRect("fixed", &column.GetGameObject());
    auto& element = fixed.GetGameObject().AddComponent<engine::ui::LayoutElement>();
    element.SetPreferredHeight(50);
    element.SetFlexibleHeight(0);
    RectTransform& a = MakeRect("a", &column.GetGameObject());
    RectTransform& b = MakeRect("b", &column.GetGameObject());

    column.ForceRebuildLayout();
    // Width fills the column. The 300 - 20 spacing: the forced expansion shares the surplus.
    EXPECT_FLOAT_EQ(fixed.Width(), 200.0f);
    // Only the sum is pinned down, not how much of the surplus goes to fixed. The children a and b
    // are set up alike, so they must come out equal.
    const float total = fixed.Height() + a.Height() + b.Height();
    EXPECT_FLOAT_EQ(total, 280.0f);
    EXPECT_FLOAT_EQ(a.Height(), b.Height());
    // Top to bottom in order, touching with 10 between.
    EXPECT_FLOAT_EQ(fixed.GetWorldCorners()[1].y, 150.0f);
    EXPECT_NEAR(a.GetWorldCorners()[1].y, fixed.GetWorldCorners()[0].y - 10, 1e-3);
    EXPECT_NEAR(b.GetWorldCorners()[0].y, -150.0f, 1e-3);

    group.SetReverseArrangement(true);
    column.ForceRebuildLayout();
    EXPECT_FLOAT_EQ(b.GetWorldCorners()[1].y, 150.0f);
}

TEST_F(LayoutGroupTest, GridWithFixedColumnCountFillsRowsFromTheTopLeft) {
    RectTransform& grid = MakeRect("grid", nullptr, {400, 400});
    auto& group = grid.GetGameObject().AddComponent<engine::ui::GridLayoutGroup>();
    group.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    group.SetConstraintCount(3);
    group.SetCellSize({100, 50});
    group.SetSpacing({10, 20});
    group.SetPadding({5, 5, 5, 5});
    std::vector<RectTransform*> cells;
    // The cells start at 1 by 1, so a size of 100 by 50 afterwards can only come from the group.
    for (int i = 0; i < 5; ++i) cells.push_back(&MakeRect("cell" + std::to_string(i), &grid.GetGameObject(), {1, 1}));

    grid.ForceRebuildLayout();
    EXPECT_EQ(cells[0]->Size(), Vector2(100, 50));
    EXPECT_EQ(Center(*cells[0]), Vector2(-200 + 5 + 50, 200 - 5 - 25));
    EXPECT_EQ(Center(*cells[2]), Vector2(-200 + 5 + 220 + 50, 200 - 5 - 25));
    // Cell 3 opens the second row: back at the left edge, and one cell height plus spacing (50 +
    // 20 = 70) further down.
    EXPECT_EQ(Center(*cells[3]), Vector2(-200 + 5 + 50, 200 - 5 - 70 - 25));
    EXPECT_FLOAT_EQ(group.PreferredWidth(), 5 + 3 * 100 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 5 + 2 * 50 + 20 + 5);
}

TEST_F(LayoutGroupTest, ContentSizeFitterWrapsTextAndGroups) {
    RectTransform& label = MakeRect("label", nullptr, {100, 10});
    auto& text = label.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(10);
    text.SetText("abcd abcd abcd abcd");
    auto& fitter = label.GetGameObject().AddComponent<engine::ui::ContentSizeFitter>();
    // Only the height is fitted. The width stays at 100 and is what the text wraps at, while the
    // height goes from 10 to 22.
    fitter.SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    label.ForceRebuildLayout();
    EXPECT_FLOAT_EQ(label.Height(), 22.0f);  // two lines at width 100
    EXPECT_FLOAT_EQ(label.Width(), 100.0f);

    RectTransform& list = MakeRect("list", nullptr, {50, 50});
    auto& group = list.GetGameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    group.SetChildForceExpandHeight(false);
    group.SetSpacing(4);
    list.GetGameObject().AddComponent<engine::ui::ContentSizeFitter>().SetVerticalFit(
        engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = MakeRect("row", &list.GetGameObject());
        row.GetGameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredHeight(30);
    }
    list.ForceRebuildLayout();
    // Three rows and the two gaps between them give 98, replacing the 50 the list was made with.
    EXPECT_FLOAT_EQ(list.Height(), 3 * 30 + 2 * 4);
}

}  // namespace
