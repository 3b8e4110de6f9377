/*
 * Arranges children in a line, with the same code serving rows and columns through an axis index,
 * 0 for x and 1 for y. CalcAlongAxis combines the children's minimum, preferred and flexible sizes
 * into the group's totals. SetChildrenAlongAxis shares out the real size by those totals, so it
 * must run after CalcAlongAxis for the same axis. Both take each child's wishes from ChildSizes,
 * which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    // A child the group does not control keeps its own size, so its size delta serves as both
    // minimum and preferred.
    if (!_childControl[axis]) {
        min = preferred = Axis(child.SizeDelta(), axis);
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their slot then grows with spare room while they keep
    // their size.
    if (_childForceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // True across the line: x in a column, y in a row. There the largest child decides, while
    // along the line the sizes add up.
    const bool alongOtherAxis = _vertical != (axis == 1);
    const auto children = LayoutChildren();
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (_childScale[axis]) {
            const float s = axis == 0 ? child->LocalScale().x : child->LocalScale().y;
            min *= s, preferred *= s, flexible *= s;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // n children have n - 1 gaps: three of 50 with spacing 10 and padding 20 need 20 + 180 - 10 =
    // 190.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    SetTotal(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = Axis(Rect().Size(), axis);
    const bool control = _childControl[axis];
    const bool alongOtherAxis = _vertical != (axis == 1);
    auto children = LayoutChildren();
    if (_reverse) std::reverse(children.begin(), children.end());
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    if (alongOtherAxis) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(*child, axis, min, preferred, flexible);
            const float s = _childScale[axis] ? (axis == 0 ? child->LocalScale().x : child->LocalScale().y) : 1.0f;
            // With 180 inside the padding and a preferred size of 120, a flexible child gets 180
            // and another 120; neither goes below its minimum. The max calls keep the clamp's
            // upper bound from falling under min.
            const float required = std::clamp(inner, min, flexible > 0.0f ? std::max(min, size) : std::max(min, preferred));
            const float start = StartOffset(axis, required * s);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required, true);
            } else {
                const float offsetInCell = (required - Axis(child->Size(), axis)) * AlignmentOnAxis(axis);
                SetChildAlongAxis(*child, axis, start + offsetInCell, 0.0f, false);
            }
        }
        return;
    }
    float pos = axis == 0 ? _padding.left : _padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - _total[axis][1];
    if (surplus > 0.0f) {
        // Spare room with no flexible child shifts the whole block by the alignment. Otherwise it
        // is split by weight: 100 spare over a flexible total of 2 gives 50 per unit.
        if (_total[axis][2] == 0.0f)
            pos = StartOffset(axis, _total[axis][1] - padding);
        else
            flexibleMultiplier = surplus / _total[axis][2];
    }
    float minMaxLerp = 0.0f;
    if (_total[axis][0] != _total[axis][1]) {
        // Between the two totals, children move the same fraction from minimum to preferred: size
        // 150 with totals 100 and 200 gives 0.5. Equal totals would divide by zero, so they leave
        // 0.
        minMaxLerp = std::clamp((size - _total[axis][0]) / (_total[axis][1] - _total[axis][0]), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float s = _childScale[axis] ? (axis == 0 ? child->LocalScale().x : child->LocalScale().y) : 1.0f;
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize, true);
        } else {
            const float offsetInCell = (childSize - Axis(child->Size(), axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*child, axis, pos + offsetInCell, 0.0f, false);
        }
        // The step uses the scaled size because the totals were summed from scaled sizes; the
        // child itself is given the unscaled one.
        pos += childSize * s + _spacing;
    }
}

}  // namespace engine::ui
