/*
 * Holds the settings shared by row and column layouts and turns the four layout calls into two
 * routines that take an axis. For each axis the input calculation comes before the layout call,
 * which relies on its totals.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    bool ChildControlWidth() const { return _childControl[0]; }
    bool ChildControlHeight() const { return _childControl[1]; }
    void SetChildControlWidth(bool v) { SetProperty(_childControl[0], v); }
    void SetChildControlHeight(bool v) { SetProperty(_childControl[1], v); }
    bool ChildForceExpandWidth() const { return _childForceExpand[0]; }
    bool ChildForceExpandHeight() const { return _childForceExpand[1]; }
    void SetChildForceExpandWidth(bool v) { SetProperty(_childForceExpand[0], v); }
    void SetChildForceExpandHeight(bool v) { SetProperty(_childForceExpand[1], v); }
    bool ChildScaleWidth() const { return _childScale[0]; }
    bool ChildScaleHeight() const { return _childScale[1]; }
    void SetChildScaleWidth(bool v) { SetProperty(_childScale[0], v); }
    void SetChildScaleHeight(bool v) { SetProperty(_childScale[1], v); }
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool v) { SetProperty(_reverse, v); }

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    // Protected, so a group is made through a derived class, which picks the direction here.
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    // Fills the three outputs for one child without applying its scale; both callers do that
    // themselves.
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;

    float _spacing = 0.0f;
    // In these three arrays index 0 is width and 1 is height, the same numbers as the axis
    // argument.
    bool _childControl[2] = {true, true};
    bool _childForceExpand[2] = {true, true};
    bool _childScale[2] = {false, false};
    // Changes the order of placement only; the totals are sums and maxima over the same children
    // either way.
    bool _reverse = false;
    bool _vertical = false;
};

}  // namespace engine::ui
