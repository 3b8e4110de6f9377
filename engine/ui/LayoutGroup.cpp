/*
 * Provides the arithmetic that layout groups share, with axis 0 for x and 1 for y. A group gathers
 * its children, gets the first position from StartOffset and hands positions measured from the
 * top-left to SetChildAlongAxis, which turns them into anchors and an anchored position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

void LayoutGroup::SetDirty() const {
    if (auto* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

RectTransform& LayoutGroup::Rect() const {
    if (auto* rect = RectTransform::Of(GetGameObject())) return *rect;
    // Despite being const, this swaps in a RectTransform when the object has none, whereas
    // SetDirty leaves such an object alone.
    return GetGameObject().ReplaceTransform<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& object = GetGameObject();
    for (int i = 0; i < object.ChildCount(); ++i) {
        auto* rect = RectTransform::Of(object.GetChild(i));
        if (rect != nullptr && !LayoutUtility::IsIgnored(*rect)) out.push_back(rect);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(_childAlignment);
    // The enum counts row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1 across
    // and 5 / 3 = 1 gives 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const float available = Axis(Rect().Size(), axis);
    // Width 200, padding 10 on both sides and 100 required leave 80; centred content starts at 10
    // + 40 = 50. Content that is too large makes this negative, and centring then overhangs both
    // sides.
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
    // Both anchors meet in one point on this axis, which lets sizeDelta below stand for the size
    // itself; the other axis keeps its anchors.
    SetAxis(anchorMin, axis, axis == 0 ? 0.0f : 1.0f);
    SetAxis(anchorMax, axis, axis == 0 ? 0.0f : 1.0f);
    child.SetAnchors(anchorMin, anchorMax);
    if (setSize) {
        Vector2 delta = child.SizeDelta();
        SetAxis(delta, axis, size);
        child.SetSizeDelta(delta);
    } else {
        // The passed size is ignored here, since the pivot sum needs the size the child really
        // has.
        size = Axis(child.Size(), axis);
    }
    const float pivot = Axis(child.Pivot(), axis);
    const float scale = axis == 0 ? child.LocalScale().x : child.LocalScale().y;
    Vector2 position = child.AnchoredPosition();
    // The anchored position locates the pivot, with y pointing up: pos 10, size 100, pivot 0.25
    // and scale 1 give x = 10 + 25 = 35 and y = -10 - 75 = -85.
    SetAxis(position, axis, axis == 0 ? pos + size * pivot * scale : -pos - size * (1.0f - pivot) * scale);
    child.SetAnchoredPosition(position);
}

}  // namespace engine::ui
