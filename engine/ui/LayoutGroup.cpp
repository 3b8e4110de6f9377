#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

// ---- LayoutGroup ------------------------------------------------------------------------------------

RectTransform& LayoutGroup::Rect() const {
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) return *rect;
    return GetGameObject().ReplaceTransform<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& object = GetGameObject();
    for (int i = 0; i < object.ChildCount(); ++i) {
        auto* rect = dynamic_cast<RectTransform*>(&object.GetChild(i).GetTransform());
        if (rect != nullptr && !LayoutUtility::IsIgnored(*rect)) out.push_back(rect);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(_childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const float available = Axis(Rect().Size(), axis);
    const float surplus = available - (requiredSpace + padding);
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetTotal(int axis, float min, float preferred, float flexible) {
    _total[axis][0] = min;
    _total[axis][1] = preferred;
    _total[axis][2] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, bool setSize) {
    // Anchored to the parent's top-left so `pos` runs right along x and down along y.
    Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    SetAxis(anchorMin, axis, axis == 0 ? 0.0f : 1.0f);
    SetAxis(anchorMax, axis, axis == 0 ? 0.0f : 1.0f);
    child.SetAnchors(anchorMin, anchorMax);
    if (setSize) {
        Vector2 delta = child.SizeDelta();
        SetAxis(delta, axis, size);
        child.SetSizeDelta(delta);
    } else {
        size = Axis(child.Size(), axis);
    }
    const float pivot = Axis(child.Pivot(), axis);
    const float scale = axis == 0 ? child.LocalScale().x : child.LocalScale().y;
    Vector2 position = child.AnchoredPosition();
    SetAxis(position, axis, axis == 0 ? pos + size * pivot * scale : -pos - size * (1.0f - pivot) * scale);
    child.SetAnchoredPosition(position);
}

// ---- HorizontalOrVerticalLayoutGroup ---------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    if (!_childControl[axis]) {
        min = preferred = Axis(child.SizeDelta(), axis);
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (_childForceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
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
        if (_total[axis][2] == 0.0f) pos = StartOffset(axis, _total[axis][1] - padding);
        else flexibleMultiplier = surplus / _total[axis][2];
    }
    float minMaxLerp = 0.0f;
    if (_total[axis][0] != _total[axis][1]) {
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
        pos += childSize * s + _spacing;
    }
}

// ---- GridLayoutGroup --------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int count = static_cast<int>(LayoutChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = (count + _constraintCount - 1) / _constraintCount;
    } else {
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    SetTotal(0, _padding.Horizontal() + (_cellSize.x + _spacing.x) * minColumns - _spacing.x,
             _padding.Horizontal() + (_cellSize.x + _spacing.x) * preferredColumns - _spacing.x, -1.0f);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(LayoutChildren().size());
    int minRows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = (count + _constraintCount - 1) / _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        const float width = Rect().Size().x;
        const int columns = std::max(
            1, static_cast<int>(std::floor((width - _padding.Horizontal() + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))));
        minRows = (count + columns - 1) / columns;
    }
    const float space = _padding.Vertical() + (_cellSize.y + _spacing.y) * minRows - _spacing.y;
    SetTotal(1, space, space, -1.0f);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first, so what the children lay out inside them is right in the vertical pass.
        for (RectTransform* child : children) {
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    if (count == 0) return;
    const Vector2 size = Rect().Size();
    int cellsX = 1, cellsY = 1;
    auto fitCount = [](float space, float cell, float spacing) {
        if (cell + spacing <= 0.0f) return INT_MAX;
        return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
    };
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        cellsX = fitCount(size.x - _padding.Horizontal(), _cellSize.x, _spacing.x);
        cellsY = fitCount(size.y - _padding.Vertical(), _cellSize.y, _spacing.y);
    }
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 0, actualX = 0, actualY = 0;
    if (_startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMainAxis - 1) / perMainAxis);
    }
    const Vector2 required{actualX * _cellSize.x + (actualX - 1) * _spacing.x, actualY * _cellSize.y + (actualY - 1) * _spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (_startAxis == Axis::Horizontal) {
            x = i % perMainAxis, y = i / perMainAxis;
        } else {
            x = i / perMainAxis, y = i % perMainAxis;
        }
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (_cellSize.x + _spacing.x) * x, _cellSize.x, true);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (_cellSize.y + _spacing.y) * y, _cellSize.y, true);
    }
}

// ---- ContentSizeFitter ------------------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis) {
    if (_fit[axis] == FitMode::Unconstrained) return;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect == nullptr) return;
    const float size = _fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                      : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---- LayoutRebuilder --------------------------------------------------------------------------------

namespace {

void Collect(RectTransform& rect, std::vector<RectTransform*>& out, bool& hasControllers) {
    GameObject& object = rect.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    out.push_back(&rect);
    if (!hasControllers) {
        hasControllers = object.GetComponent<LayoutGroup>() != nullptr || object.GetComponent<ContentSizeFitter>() != nullptr;
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(&object.GetChild(i).GetTransform())) Collect(*child, out, hasControllers);
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<RectTransform*> rects;
    bool hasControllers = false;
    Collect(root, rects, hasControllers);
    if (!hasControllers) return;
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
            for (ILayoutElement* e : (*it)->GetGameObject().GetComponents<ILayoutElement>()) {
                auto* component = dynamic_cast<Component*>(e);
                if (component != nullptr && !component->IsEnabled()) continue;
                if (axis == 0) e->CalculateLayoutInputHorizontal();
                else e->CalculateLayoutInputVertical();
            }
        }
        for (RectTransform* rect : rects) {
            GameObject& object = rect->GetGameObject();
            for (ContentSizeFitter* fitter : object.GetComponents<ContentSizeFitter>()) {
                if (!fitter->IsEnabled()) continue;
                if (axis == 0) fitter->SetLayoutHorizontal();
                else fitter->SetLayoutVertical();
            }
            for (LayoutGroup* group : object.GetComponents<LayoutGroup>()) {
                if (!group->IsEnabled()) continue;
                if (axis == 0) group->SetLayoutHorizontal();
                else group->SetLayoutVertical();
            }
        }
    }
}

void LayoutRebuilder::RebuildAll() {
    const std::vector<Canvas*> canvases = Canvas::AllCanvases();
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) ForceRebuildLayoutImmediate(canvas->GetRectTransform());
    }
}

}  // namespace engine::ui
