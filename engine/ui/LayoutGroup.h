#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
};

// Where children sit when they do not fill the group: rows Upper/Middle/Lower, columns
// Left/Center/Right.
enum class TextAnchor : uint8_t {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// The base of the layout groups: positions (and optionally sizes) the active children of its
// object that are not ignored. Layout runs once a frame before drawing, and at once through
// RectTransform::ForceRebuildLayout. Children are placed with anchors and pivot kept; their
// anchored position is set so the rectangle lands where the group wants it.
class LayoutGroup : public Component, public ILayoutElement {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { _childAlignment = a; }

    float MinWidth() const override { return _total[0][0]; }
    float PreferredWidth() const override { return _total[0][1]; }
    float FlexibleWidth() const override { return _total[0][2]; }
    float MinHeight() const override { return _total[1][0]; }
    float PreferredHeight() const override { return _total[1][1]; }
    float FlexibleHeight() const override { return _total[1][2]; }

    // Layout passes (LayoutRebuilder): inputs bottom-up, then placement top-down, per axis.
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

protected:
    RectTransform& Rect() const;
    std::vector<RectTransform*> LayoutChildren() const;
    // Offset for content of `requiredSpace` along `axis` inside the padded rectangle.
    float StartOffset(int axis, float requiredSpace) const;
    float AlignmentOnAxis(int axis) const;  // 0, 0.5 or 1
    void SetTotal(int axis, float min, float preferred, float flexible);
    // Places a child along an axis at `pos` from the rectangle's left/top edge, optionally sized.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize);

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    float _total[2][3] = {{0, 0, 0}, {0, 0, 0}};  // [axis][min, preferred, flexible]
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    bool ChildControlWidth() const { return _childControl[0]; }
    bool ChildControlHeight() const { return _childControl[1]; }
    void SetChildControlWidth(bool v) { _childControl[0] = v; }
    void SetChildControlHeight(bool v) { _childControl[1] = v; }
    bool ChildForceExpandWidth() const { return _childForceExpand[0]; }
    bool ChildForceExpandHeight() const { return _childForceExpand[1]; }
    void SetChildForceExpandWidth(bool v) { _childForceExpand[0] = v; }
    void SetChildForceExpandHeight(bool v) { _childForceExpand[1] = v; }
    bool ChildScaleWidth() const { return _childScale[0]; }
    bool ChildScaleHeight() const { return _childScale[1]; }
    void SetChildScaleWidth(bool v) { _childScale[0] = v; }
    void SetChildScaleHeight(bool v) { _childScale[1] = v; }
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool v) { _reverse = v; }

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    bool _childControl[2] = {true, true};
    bool _childForceExpand[2] = {true, true};
    bool _childScale[2] = {false, false};
    bool _reverse = false;
    bool _vertical = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in a grid of fixed-size cells.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };  // the direction cells fill first
    enum class Constraint : uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner c) { _startCorner = c; }
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis a) { _startAxis = a; }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint c) { _constraint = c; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int n) { _constraintCount = n < 1 ? 1 : n; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

// Sizes its own rectangle to what its content wants (the layout values of its object).
class ContentSizeFitter : public Component {
public:
    enum class FitMode : uint8_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return _fit[0]; }
    FitMode VerticalFit() const { return _fit[1]; }
    void SetHorizontalFit(FitMode m) { _fit[0] = m; }
    void SetVerticalFit(FitMode m) { _fit[1] = m; }

    void SetLayoutHorizontal() { Fit(0); }
    void SetLayoutVertical() { Fit(1); }

private:
    void Fit(int axis);

    FitMode _fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

// Runs the layout of a subtree: for each axis (horizontal first), every layout element's inputs
// bottom-up, then fitters and groups top-down.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void RebuildAll();  // every root canvas (the renderer calls it once a frame)
    // Layout runs before every frame is drawn anyway; this only documents intent at call sites.
    static void MarkLayoutForRebuild(RectTransform& rect) { (void)rect; }
};

}  // namespace engine::ui
