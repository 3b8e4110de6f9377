/*
 * Exercises a recycling scroll list, and a grid layout group beside it, by comparing item indices
 * and world rectangles. A list test builds its list with MakeList, lets frames pass so that the
 * cell pool is made, moves it by content position, pointer or ScrollTo, and then reads which item
 * each pooled cell holds. ListSource supplies the item count and records the last index bound to a
 * cell, so both sides of the recycling can be checked. Frames must run between a change and its
 * check wherever the list does its work in a later frame.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "ApplicationScope/UI/Quellan/IQuellanDataSource.h"
#include "ApplicationScope/UI/Quellan/Quellan.h"
#include "ApplicationScope/UI/Quellan/UIExtension.h"
#include "ApplicationScope/UI/VorelAdaptiveGridLayoutGroup.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using Direction = Quellan::DirectionType;

// Both a component and an ICell, so the helpers can go from the list's ICell pointer to the cell's
// transform with a dynamic_cast. An index of -1 means the cell was never bound.
class TestCell final : public engine::Component, public ICell {
public:
    int index = -1;
};

class ListSource final : public IQuellanDataSource {
public:
    int GetItemCount() override { return count; }
    // Overwrites the index on each bind, so a recycled cell reports its current item. The binds
    // counter tells a test whether any recycling took place.
    void SetCell(ICell& cell, int index) override {
        dynamic_cast<TestCell&>(cell).index = index;
        ++binds;
    }
    // Read afresh by GetItemCount, so a test changes the data by setting this and then calling
    // ReloadData.
    int count = 0;
    int binds = 0;
};

// A 600 x 1000 list (or 1000 x 600 across) centred on the 1170 x 2532 overlay canvas, where
// world units are screen pixels; its cells are 100 units along the scroll.
class QuellanTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The tweens are shared between tests, so they are cleared on both sides: a scroll left
        // unfinished by one test must not run on in the next.
        engine::Tweens::Clear();
        canvas = &MakeOverlayCanvas("Canvas");
    }
    void TearDown() override {
        engine::Tweens::Clear();
        UiFixture::TearDown();
    }

    // Builds a list and makes it the one that content, viewport and the helpers below refer to.
    // The pool appears a frame after the data is given, hence the two settling frames; passing 0
    // leaves the list as it is before that.
    Quellan& MakeList(Direction direction, int count, bool grid = false, int segments = 2, int settleFrames = 2) {
        const bool vertical = direction == Direction::Vertical;
        const Vector2 viewSize = vertical ? Vector2{600, 1000} : Vector2{1000, 600};
        RectTransform& view = MakeRect("List", &canvas->GetGameObject(), viewSize);
        // Gives the pointer a surface to hit, as the viewport has no graphic of its own.
        view.GetGameObject().AddComponent<engine::ui::Image>().SetRaycastTarget(true);
        content = &MakeRect("Content", &view.GetGameObject(), viewSize);
        // A grid shares the 600 units across between its segments, so three columns are 200 wide
        // each; a plain list's cell takes the full 600.
        const float cellAcross =
            grid ? (vertical ? 600.0f : 600.0f) / static_cast<float>(segments) : (vertical ? 600.0f : 600.0f);
        const Vector2 cellSize = vertical ? Vector2{cellAcross, 100} : Vector2{100, cellAcross};
        // Placed under the viewport and not under the content, so CellObjects does not count it.
        RectTransform& prototype = MakeRect("Prototype", &view.GetGameObject(), cellSize);
        prototype.GetGameObject().AddComponent<TestCell>();
        Quellan& list = view.GetGameObject().AddComponent<Quellan>();
        list.SetContent(content);
        list.SetViewport(&view);
        // Makes the pooled cells. No size is given here, yet the tests expect 100-unit cells, so
        // the size has to come from the prototype.
        list.SetPrototypeCell(&prototype, [](engine::GameObject& parent) -> RectTransform& {
            RectTransform& cell = MakeRect("Cell", &parent);
            cell.GetGameObject().AddComponent<TestCell>();
            return cell;
        });
        list.SetDirection(direction);
        list.SetIsGrid(grid);
        list.SetSegments(segments);
        source.count = count;
        list.Initialize(&source);
        viewport = &view;
        Frames(settleFrames);
        return list;
    }

    // Indices bound to the pooled cells that reach into the viewport, in order.
    std::vector<int> VisibleIndices(const Quellan& list) const {
        const engine::Rect view = viewport->WorldRect();
        std::vector<int> indices;
        for (ICell* cell : list.VisibleCells()) {
            auto* test = dynamic_cast<TestCell*>(cell);
            const engine::Rect box = static_cast<RectTransform&>(test->GetTransform()).WorldRect();
            // The half-unit margin leaves out a cell that merely touches the edge. At rest item 10
            // begins exactly where the viewport ends, so items 0 to 9 are reported and not 10.
            const bool overlaps = box.x < view.x + view.width - 0.5f && box.x + box.width > view.x + 0.5f &&
                                  box.y < view.y + view.height - 0.5f && box.y + box.height > view.y + 0.5f;
            if (overlaps) indices.push_back(test->index);
        }
        // Once cells have been recycled, their order in the pool need not be the order of their
        // items.
        std::sort(indices.begin(), indices.end());
        return indices;
    }
    static bool Consecutive(const std::vector<int>& indices) {
        for (size_t i = 1; i < indices.size(); ++i) {
            if (indices[i] != indices[i - 1] + 1) return false;
        }
        // An empty list counts as a failure, so a viewport that has gone blank does not pass as
        // consecutive.
        return !indices.empty();
    }
    // The world box of the cell bound to `index`, if it is pooled.
    bool CellBox(const Quellan& list, int index, engine::Rect& box) const {
        // Being found does not mean being in view, since the pool reaches past the viewport;
        // callers that care compare the box as well. When the item is not pooled, box is left
        // untouched.
        for (ICell* cell : list.VisibleCells()) {
            auto* test = dynamic_cast<TestCell*>(cell);
            if (test->index != index) continue;
            box = static_cast<RectTransform&>(test->GetTransform()).WorldRect();
            return true;
        }
        return false;
    }
    // Counts the objects really present under the content, so cells left behind by a rebuild show
    // up as a difference from PoolSize.
    int CellObjects() const { return content->GetGameObject().ChildCount(); }

    engine::ui::Canvas* canvas = nullptr;
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    ListSource source;
};

TEST_F(QuellanTest, TenThousandItemsScrollEndToEndWithABoundedPool) {
    Quellan& list = MakeList(Direction::Vertical, 10000);
    // Initialising again builds one pool, not two.
    list.Initialize();
    list.Initialize();
    Frames(2);
    const int pool = list.GetRecyclingSystem()->PoolSize();
    EXPECT_EQ(CellObjects(), pool);
    // Ten 100-unit cells fill the 1000-unit viewport, and one and a half times that is 15.
    EXPECT_EQ(pool, 15) << "1.5 viewports of 100-unit cells";
    EXPECT_EQ(VisibleIndices(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Stops the content at its edge, so the last row can be checked in its resting place with no
    // elastic overshoot.
    list.SetMovementType(engine::ui::MovementType::Clamped);

    int frames = 0, lastFirst = 0, maxCells = 0;
    // The last item comes into view after 999,000 units, about 2,855 frames of 350. The cap of
    // 5,000 leaves room for that and still ends the loop if the list gets stuck.
    while (VisibleIndices(list).back() < 9999 && frames < 5000) {
        content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{0, 350});
        Frames(1);
        ++frames;
        maxCells = std::max(maxCells, CellObjects());
        const std::vector<int> visible = VisibleIndices(list);
        ASSERT_TRUE(Consecutive(visible)) << "frame " << frames;
        // Recycling moves the content and the cells together, so the first visible item must never
        // jump back while scrolling forward.
        ASSERT_GE(visible.front(), lastFirst);
        lastFirst = visible.front();
    }
    EXPECT_EQ(VisibleIndices(list).back(), 9999);
    EXPECT_EQ(maxCells, pool);
    EXPECT_EQ(list.GetRecyclingSystem()->PoolSize(), pool);
    // The content never grew with the data: it spans the pool only.
    EXPECT_FLOAT_EQ(content->Height(), 1500.0f);
    // The last item rests on the viewport's bottom edge.
    engine::Rect last;
    ASSERT_TRUE(CellBox(list, 9999, last));
    // World y grows upwards, so y is the bottom edge of both rectangles.
    EXPECT_NEAR(last.y, viewport->WorldRect().y, 0.5f);
}

TEST_F(QuellanTest, ThePrototypeRowIsNeverShownNotEvenBeforeThePoolIsBuilt) {
    // The pool is built a frame after the list is given its data; a screen opened with it draws
    // that frame too.
    Quellan& list = MakeList(Direction::Vertical, 30, false, 2, 0);
    const engine::GameObject* prototype = nullptr;
    for (int i = 0; i < viewport->ChildCount(); ++i) {
        if (viewport->GetChild(i).GetGameObject().Name() == "Prototype") prototype = &viewport->GetChild(i).GetGameObject();
    }
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->ActiveSelf()) << "the template shows before the rows are made";
    Frames(2);
    EXPECT_FALSE(prototype->ActiveSelf());
    EXPECT_EQ(VisibleIndices(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "the rows are made from it all the same";
}

TEST_F(QuellanTest, TheItemUnderADraggingFingerStaysUnderItAcrossRecycles) {
    Quellan& list = MakeList(Direction::Vertical, 500);
    // With inertia off the content moves with the finger alone, so the offsets can be compared
    // exactly.
    list.SetInertia(false);
    Vector2 finger{585, 900};
    backend.PointerDown(finger);
    Frames(1);
    // Finds the row at height y and how far y lies below its top edge. The range is half open, so
    // a point on a shared border belongs to one row; index is -1 when no row is there.
    auto under = [&](float y, int& index, float& offset) {
        for (ICell* cell : list.VisibleCells()) {
            auto* test = dynamic_cast<TestCell*>(cell);
            const engine::Rect box = static_cast<RectTransform&>(test->GetTransform()).WorldRect();
            if (y >= box.y && y < box.y + box.height) {
                index = test->index;
                offset = box.y + box.height - y;
                return;
            }
        }
        index = -1;
    };
    int startIndex = -1;
    float startOffset = 0.0f;
    under(finger.y, startIndex, startOffset);
    ASSERT_GE(startIndex, 0);
    // Twelve moves of 60 make 720 units, more than the five spare rows beyond the viewport can
    // cover, so cells have to be recycled during the drag.
    const int bindsBefore = source.binds;
    for (int step = 0; step < 12; ++step) {
        finger.y += 60.0f;
        backend.PointerMove(finger);
        Frames(1);
        int index = -1;
        float offset = 0.0f;
        under(finger.y, index, offset);
        // Checked from the first move on, so no travel may be lost before the drag takes hold.
        ASSERT_EQ(index, startIndex) << "step " << step;
        ASSERT_NEAR(offset, startOffset, 0.5f);
    }
    EXPECT_GT(source.binds, bindsBefore) << "cells were recycled on the way";
    backend.PointerUp(finger);
    Frames(1);
}

struct ScrollCase {
    int target;
    int expectedIndex;  // the item that must be in view
    const char* where;  // "middle", "top", "bottom"
};

// The cases run in turn on one list, each starting where the last one ended, so long scrolls in
// both directions are covered. Targets outside the data are clamped: -5 goes to item 0 and 20000
// to item 9999.
TEST_F(QuellanTest, ScrollToLandsTheItemInView) {
    const ScrollCase cases[] = {
        {500, 500, "middle"},    {7321, 7321, "middle"}, {-5, 0, "top"},
        {20000, 9999, "bottom"}, {9999, 9999, "bottom"}, {3, 3, "top"},
    };
    Quellan& list = MakeList(Direction::Vertical, 10000);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.target);
        int completed = 0;
        list.ScrollTo(c.target, 0.45f, engine::Ease::OutCubic, [&completed] { ++completed; });
        Frames(40);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(list.IsScrolling());
        // The list is Unrestricted while it scrolls, so this checks that its own type has been put
        // back.
        EXPECT_EQ(list.GetMovementType(), engine::ui::MovementType::Elastic);
        engine::Rect box;
        ASSERT_TRUE(CellBox(list, c.expectedIndex, box));
        const engine::Rect view = viewport->WorldRect();
        EXPECT_GE(box.y, view.y - 0.5f);
        EXPECT_LE(box.y + box.height, view.y + view.height + 0.5f);
        const std::string where = c.where;
        if (where == "middle") {
            // A target in the middle has its top edge half a viewport, 500 units, below the
            // viewport's top. Item 3 begins only 300 units into the list, so it cannot be brought
            // there and the list stays at its start.
            EXPECT_NEAR(box.y + box.height, view.y + view.height - 500.0f, 1.0f);
        } else if (where == "top") {
            EXPECT_EQ(VisibleIndices(list).front(), 0);
        } else {
            EXPECT_NEAR(box.y, view.y, 1.0f);
        }
        EXPECT_TRUE(Consecutive(VisibleIndices(list)));
    }
}

TEST_F(QuellanTest, ScrollToFindsNothingToDoOnShortEmptyOrUnbuiltLists) {
    Quellan& shortList = MakeList(Direction::Vertical, 3);
    // The pool is limited by the data: three items make three cells, not 15.
    EXPECT_EQ(shortList.GetRecyclingSystem()->PoolSize(), 3);
    int completed = 0;
    shortList.ScrollTo(2, 0.45f, engine::Ease::OutCubic, [&completed] { ++completed; });
    // Three rows take 300 of the 1000 units, so there is nothing to scroll and the completion is
    // called without waiting for a frame.
    EXPECT_EQ(completed, 1) << "at once";
    EXPECT_FALSE(shortList.IsScrolling());

    source.count = 0;
    shortList.ReloadData();
    Frames(2);
    shortList.ScrollTo(0, 0.45f, engine::Ease::OutCubic, [&completed] { ++completed; });
    // On an empty list the completion is dropped, unlike on a short one, so the count stays at 1.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CellObjects(), 0);

    RectTransform& bare = MakeRect("Bare", &canvas->GetGameObject());
    Quellan& unbuilt = bare.GetGameObject().AddComponent<Quellan>();
    unbuilt.ScrollTo(5, 0.45f, engine::Ease::OutCubic, [&completed] { ++completed; });
    unbuilt.ReloadData(0, [&completed] { ++completed; });
    Frames(3);
    // A list that was never given data drops both completions, even after frames have passed.
    EXPECT_EQ(completed, 1);
}

TEST_F(QuellanTest, ASecondScrollToReplacesTheFirstWithoutItsCompletion) {
    Quellan& list = MakeList(Direction::Vertical, 1000);
    std::vector<std::string> done;
    list.ScrollTo(800, 0.45f, engine::Ease::Linear, [&done] { done.push_back("first"); });
    Frames(5);
    // Lets the scroll pass positions that the Elastic type would pull back.
    EXPECT_EQ(list.GetMovementType(), engine::ui::MovementType::Unrestricted);
    list.ScrollTo(40, 0.45f, engine::Ease::Linear, [&done] { done.push_back("second"); });
    Frames(40);
    EXPECT_EQ(done, std::vector<std::string>{"second"});
    // The second scroll began while the type was already Unrestricted, so it must not take that as
    // the type to restore.
    EXPECT_EQ(list.GetMovementType(), engine::ui::MovementType::Elastic);
    engine::Rect box;
    EXPECT_TRUE(CellBox(list, 40, box));
}

TEST_F(QuellanTest, ReloadDataRebuildsThePoolForNewDataAndStopsADrag) {
    Quellan& list = MakeList(Direction::Vertical, 100);
    content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{0, 900});
    Frames(1);
    // The list is given both a velocity and a running scroll, so the reload has two kinds of
    // movement to stop.
    list.SetVelocity({0, 2000});
    list.ScrollTo(90, 1.0f, engine::Ease::Linear);
    Frames(1);
    source.count = 60;
    int reloaded = 0;
    list.ReloadData(20, [&reloaded] { ++reloaded; });
    // Checked before any frame runs: the movement ends within the call, while the pool and the
    // completion follow later.
    EXPECT_EQ(list.Velocity(), Vector2{});
    EXPECT_FALSE(list.IsScrolling()) << "a scroll over the old pool ends with it";
    EXPECT_EQ(list.GetMovementType(), engine::ui::MovementType::Elastic);
    Frames(2);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(list.GetRecyclingSystem()->PoolSize(), 15) << "items 20..34";
    EXPECT_EQ(CellObjects(), 15) << "the old cells are gone";
    EXPECT_EQ(VisibleIndices(list).front(), 20);
    // Scrolling back up reaches item 0 of the new data.
    for (int i = 0; i < 20; ++i) {
        // Twenty steps of 150 cover 3000 units, more than the 2000 taken by the 20 items above the
        // starting one.
        content->SetAnchoredPosition(content->AnchoredPosition() - Vector2{0, 150});
        Frames(1);
    }
    EXPECT_EQ(VisibleIndices(list).front(), 0);
}

TEST_F(QuellanTest, AcrossListsAndGridsRecycleTheSameWay) {
    Quellan& across = MakeList(Direction::Horizontal, 2000);
    EXPECT_EQ(across.GetRecyclingSystem()->PoolSize(), 15);
    EXPECT_EQ(VisibleIndices(across).front(), 0);
    for (int i = 0; i < 200; ++i) {
        // Moving forward across means a falling x. The 200 steps of 300 units pass about 600
        // items, well beyond the 500 checked below.
        content->SetAnchoredPosition(content->AnchoredPosition() - Vector2{300, 0});
        Frames(1);
        ASSERT_TRUE(Consecutive(VisibleIndices(across)));
    }
    EXPECT_EQ(CellObjects(), 15);
    EXPECT_GT(VisibleIndices(across).front(), 500);
    across.ScrollTo(10, 0.3f, engine::Ease::OutCubic);
    Frames(30);
    engine::Rect box;
    EXPECT_TRUE(CellBox(across, 10, box));
    // Removed before the grid is built, because MakeList points content and viewport at the new
    // list and both would share the one source.
    engine::GameObject::DestroyImmediate(across.GetGameObject());

    // Three columns: rows of consecutive items.
    Quellan& grid = MakeList(Direction::Vertical, 3000, true, 3);
    EXPECT_EQ(grid.Segments(), 3);
    for (int i = 0; i < 100; ++i) {
        content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{0, 250});
        Frames(1);
        const std::vector<int> visible = VisibleIndices(grid);
        ASSERT_TRUE(Consecutive(visible));
        // A row fills or leaves the viewport as a whole, so the first visible item is always the
        // start of a row of three.
        ASSERT_EQ(visible.front() % 3, 0);
    }
    // An upper limit and not an exact size: 17 rows of three, two rows more than the 15 cells of a
    // plain list.
    EXPECT_LE(CellObjects(), 3 * 17);
    grid.ScrollTo(2400, 0.45f, engine::Ease::OutCubic);
    Frames(40);
    EXPECT_TRUE(CellBox(grid, 2400, box));
    const engine::Rect view = viewport->WorldRect();
    EXPECT_GE(box.y, view.y - 0.5f);
    EXPECT_LE(box.y + box.height, view.y + view.height + 0.5f);
}

TEST_F(QuellanTest, AdaptiveGridMakesRowsOfTwoOrThreeAlignedOnTheirOwn) {
    // Four children split into 2 and 2, not 3 and 1, while seven still end in a row of one.
    struct Case {
        int children;
        std::vector<int> rows;
    } cases[] = {{1, {1}}, {4, {2, 2}}, {5, {3, 2}}, {6, {3, 3}}, {7, {3, 3, 1}}, {8, {3, 3, 2}}};
    for (const Case& c : cases) {
        EXPECT_EQ(VorelAdaptiveGridLayoutGroup::RowSizes(c.children), c.rows) << c.children;
        EXPECT_EQ(VorelAdaptiveGridLayoutGroup::RowCount(c.children), static_cast<int>(c.rows.size()));
    }

    RectTransform& root = MakeRect("Grid", &canvas->GetGameObject(), {1000, 600});
    auto& group = root.GetGameObject().AddComponent<VorelAdaptiveGridLayoutGroup>();
    group.CellSize = {200, 100};
    group.Spacing = {20, 10};
    group.SetPadding({10, 10, 30, 30});
    group.SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
    std::vector<RectTransform*> children;
    // Created at 50 by 50, so the width of 200 checked below shows that the group resizes its
    // children to CellSize.
    for (int i = 0; i < 5; ++i) children.push_back(&MakeRect("Child" + std::to_string(i), &root.GetGameObject(), {50, 50}));
    root.ForceRebuildLayout();
    group.CalculateLayoutInputVertical();
    // Two rows of 100, one gap of 10, and the top and bottom padding of 30 each: 270.
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 2 * 100 + 10 + 60);
    // Row 0: three cells centred; row 1: two cells centred on their own.
    const float rowTop = root.WorldRect().y + root.WorldRect().height - 30.0f;
    // Five children make rows of 3 and 2, so child 0 begins the first row and children 3 and 4
    // form the second.
    const engine::Rect a = children[0]->WorldRect(), d = children[3]->WorldRect(), e = children[4]->WorldRect();
    EXPECT_FLOAT_EQ(a.width, 200.0f);
    EXPECT_FLOAT_EQ(a.y + a.height, rowTop);
    // The row is 3 * 200 + 2 * 20 = 640 wide. Of the 980 inside the padding 340 stay free, half of
    // which plus the left padding puts the row at 180.
    EXPECT_FLOAT_EQ(a.x - root.WorldRect().x, (1000.0f - 640.0f - 20.0f) * 0.5f + 10.0f);
    EXPECT_FLOAT_EQ(d.y + d.height, rowTop - 110.0f);
    // Two cells and a gap make 420, so this row begins at 280 + 10 = 290, not under the first
    // column.
    EXPECT_FLOAT_EQ(d.x - root.WorldRect().x, (1000.0f - 420.0f - 20.0f) * 0.5f + 10.0f);
    EXPECT_FLOAT_EQ(e.x - d.x, 220.0f);
}

}  // namespace
