/*
 * Places a rectangle relative to its parent's rectangle from anchors, pivot, size delta and
 * anchored position. Those fields are the source: GetRect derives the size from them, and
 * ApplyAnchoredPosition derives the transform's local position. Setters that affect the rectangle
 * write the fields, raise s_rectGeneration so cached rectangles expire, then reposition and pass
 * the change down through RectChanged. That order matters, because the later steps read GetRect. A
 * local position set directly travels the other way, through OnLocalPoseChanged. Changes also mark
 * the layouts that depend on this rectangle for rebuilding.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

namespace {
// The kind tag set in the constructor stands in for a dynamic cast; a null or plain Transform
// gives null.
RectTransform* AsRect(Transform* t) {
    return t != nullptr && (t->KindTags() & kinds::RectTransform) != 0 ? static_cast<RectTransform*>(t) : nullptr;
}
}  // namespace

RectTransform::RectTransform() { AddKindTag(kinds::RectTransform); }

RectTransform* RectTransform::Of(GameObject& object) { return AsRect(&object.GetTransform()); }

const RectTransform* RectTransform::Of(const GameObject& object) { return AsRect(&object.GetTransform()); }

RectTransform* RectTransform::ParentRectTransform() const { return AsRect(Parent()); }

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    const bool cached = GameObject::CachesEnabled();
    // A size can depend on every ancestor, so one shared counter expires all cached rectangles
    // when any of them changes. The structure generation covers moves to another parent. Any new
    // code that writes anchors, pivot or size delta must raise the counter too.
    if (cached && _rectGeneration == s_rectGeneration && _rectStructure == GameObject::StructureGeneration()) return _rect;
    const Rect parent = ParentRect();
    // The anchors claim a share of the parent and the size delta is added to it: a parent 800 wide
    // with anchors 0.25 to 0.75 and delta -20 gives 400 - 20 = 380.
    const Vector2 size = Mul(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    // The rectangle is relative to the pivot, which sits at local (0, 0). Moving the object
    // therefore leaves it unchanged, and SetAnchoredPosition need not raise the counter.
    const Rect rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    if (cached) {
        _rect = rect;
        _rectGeneration = s_rectGeneration;
        _rectStructure = GameObject::StructureGeneration();
    }
    return rect;
}

// The point in the parent from which the anchored position is measured: the pivot's place between
// the two anchors. Anchors 0.25 to 0.75 with pivot 0.5 give the parent's middle.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = {_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                            _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return parentRect.Min() + Mul(parentRect.Size(), anchor);
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - Mul(_sizeDelta, _pivot); }

Vector2 RectTransform::OffsetMax() const { return _anchoredPosition + Mul(_sizeDelta, Vector2::One() - _pivot); }

// Returns whether the local position really changed; z is kept.
bool RectTransform::ApplyAnchoredPosition() {
    const Vector2 ref = AnchorReference(ParentRect());
    const Vector3 current = LocalPosition();
    const Vector3 next{ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, current.z};
    if (next == current) return false;
    // The flag makes OnLocalPoseChanged ignore this write; otherwise it would recompute the
    // anchored position from the result and let rounding creep in.
    _applying = true;
    SetLocalPosition(next);
    _applying = false;
    return true;
}

void RectTransform::RectChanged() {
    MarkLayoutDirty();
    GameObject& object = GetGameObject();
    for (int i = 0; i < object.ChildCount(); ++i) {
        auto* child = AsRect(&object.GetChild(i).GetTransform());
        if (child == nullptr) continue;
        child->ApplyAnchoredPosition();
        // Only a child with separated anchors takes its size from this one, so the walk goes
        // deeper just there. With equal anchors the child may move but its own rectangle stays the
        // same.
        if (child->_anchorMin.x != child->_anchorMax.x || child->_anchorMin.y != child->_anchorMax.y) child->RectChanged();
    }
}

// Someone moved the transform directly, so the anchored position is worked back from it. Without
// this the next ApplyAnchoredPosition would undo the move.
void RectTransform::OnLocalPoseChanged() {
    if (_applying) return;
    const Vector2 ref = AnchorReference(ParentRect());
    _anchoredPosition = LocalPosition().XY() - ref;
    MarkMoved();
}

// A change of size or content concerns a layout controller on this object as well as the parent's
// group.
void RectTransform::MarkLayoutDirty() {
    GameObject& object = GetGameObject();
    if (object.HasComponentKind(kinds::LayoutController)) LayoutRebuilder::MarkLayoutForRebuild(*this);
    MarkMoved();
}

// A move alone concerns only a layout group on the direct parent, which may have to put this child
// back in its place.
void RectTransform::MarkMoved() {
    GameObject* parent = GetGameObject().Parent();
    if (parent == nullptr || !parent->HasComponentKind(kinds::LayoutGroup)) return;
    if (RectTransform* rect = Of(*parent)) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// A child shown, hidden, added, removed or reordered, or a layout component or graphic coming
// and going, changes what the layouts around this rectangle read.
void RectTransform::OnEnable() { MarkLayoutDirty(); }
void RectTransform::OnDisable() { MarkLayoutDirty(); }
void RectTransform::OnComponentsChanged() { MarkLayoutDirty(); }
void RectTransform::OnChildrenChanged() { MarkLayoutDirty(); }

void RectTransform::CopyPoseFrom(const Transform& other) {
    if ((other.KindTags() & kinds::RectTransform) != 0) {
        const auto* rect = static_cast<const RectTransform*>(&other);
        _anchorMin = rect->_anchorMin;
        _anchorMax = rect->_anchorMax;
        _pivot = rect->_pivot;
        _sizeDelta = rect->_sizeDelta;
        // Raised before the base call, so a pose change handled during that call would be measured
        // against the new anchors and pivot.
        ++s_rectGeneration;
    }
    Transform::CopyPoseFrom(other);
}

void RectTransform::OnTransformParentChanged() {
    // The anchored position is kept and the local position recomputed, since the new parent's
    // rectangle can put the anchors elsewhere.
    ApplyAnchoredPosition();
    MarkLayoutDirty();  // a new parent can give it another size and another group
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, _anchorMax); }

void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(_anchorMin, v); }

// Sets both anchors in one update. Size delta and anchored position stay as they are, so the
// actual size and place can change.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    ++s_rectGeneration;
    ApplyAnchoredPosition();
    RectChanged();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == _pivot) return;
    _pivot = v;
    ++s_rectGeneration;
    // The anchored position now refers to the new pivot, so with equal anchors the pivot point
    // stays put and the rectangle shifts around it.
    ApplyAnchoredPosition();
    RectChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const bool changed = v != _anchoredPosition;
    _anchoredPosition = v;
    // Either test alone can miss a case: the transform may be out of step although the value is
    // the same, or a tiny change may vanish in rounding.
    if (ApplyAnchoredPosition() || changed) MarkMoved();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    ++s_rectGeneration;
    // The object's own position needs no update, because its anchor reference depends on the
    // parent's size and not on its own. It grows or shrinks around the pivot.
    RectChanged();
}

// Moves the lower-left corner and holds the upper-right one. From position 10, delta 100 and pivot
// 0.5, changing -40 to -20 gives delta 80 and position 20, so OffsetMax is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Mul(offset, Vector2::One() - _pivot);
    ++s_rectGeneration;
    ApplyAnchoredPosition();
    RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    // The pivot's share of the growth moves the position, which keeps the lower-left corner where
    // it was.
    _anchoredPosition += Mul(offset, _pivot);
    ++s_rectGeneration;
    ApplyAnchoredPosition();
    RectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    Vector2 delta = _sizeDelta;
    // Solves GetRect's formula for the delta: size 300 in a parent of 800 with anchors half the
    // width apart needs 300 - 400 = -100.
    Set(delta, a, size - Get(ParentRect().Size(), a) * (Get(_anchorMax, a) - Get(_anchorMin, a)));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Set(_anchorMin, axis, anchor);
    Set(_anchorMax, axis, anchor);
    Set(_sizeDelta, axis, size);
    const float p = Get(_pivot, axis);
    // Measures from the edge to the pivot: right edge, inset 10, size 100 and pivot 0.5 give -10 -
    // 50 = -60, which leaves the right side at -10.
    Set(_anchoredPosition, axis, end ? -inset - size * (1.0f - p) : inset + size * p);
    ++s_rectGeneration;
    ApplyAnchoredPosition();
    RectChanged();
}

// Fills the parent exactly, whatever the pivot, which is left alone.
void RectTransform::Stretch() {
    _anchorMin = Vector2::Zero();
    _anchorMax = Vector2::One();
    _sizeDelta = Vector2::Zero();
    _anchoredPosition = Vector2::Zero();
    ++s_rectGeneration;
    ApplyAnchoredPosition();
    RectChanged();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    // Clockwise from the lower left: lower left, upper left, upper right, lower right.
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = TransformPoint(c);
    return corners;
}

// The upright box around the four corners, so a rotated rectangle gives a larger one: a square of
// side 100 turned by 45 degrees gives about 141.
Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Differs from the transform's position unless the pivot is in the middle.
Vector3 RectTransform::WorldCenter() const {
    const Rect r = GetRect();
    return TransformPoint(Vector3{r.Center().x, r.Center().y, 0});
}

void RectTransform::ForceRebuildLayout() { LayoutRebuilder::ForceRebuildLayoutImmediate(*this); }

// Recomputes local positions down the tree without marking layouts. A child that is not a
// RectTransform ends the walk on its branch.
void RectTransform::ForceUpdateRectTransforms() {
    ApplyAnchoredPosition();
    GameObject& object = GetGameObject();
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = AsRect(&object.GetChild(i).GetTransform())) child->ForceUpdateRectTransforms();
    }
}

}  // namespace engine::ui
