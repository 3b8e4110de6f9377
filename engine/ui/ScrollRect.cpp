/*
 * Scrolls a content rectangle inside a view rectangle by drag, inertia, spring-back or a
 * normalised position. OnBeginDrag records the press point and the content position, and OnDrag
 * places the content from those two fixed values. LateUpdate samples the velocity while a drag
 * runs and spends it, or springs the content back, once the drag has ended. Both paths ask
 * CalculateOffset how far the content is past an edge, write through SetContentAnchoredPosition
 * and finish in NotifyIfMoved, which raises the change event. Bounds puts content and view into
 * the view's local space, so their edges can be compared directly.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

void ScrollRect::SetContent(RectTransform* content) { _content.Reset(content); }

void ScrollRect::SetViewport(RectTransform* viewport) { _viewport.Reset(viewport); }

RectTransform* ScrollRect::Content() const { return _content.Get(); }

RectTransform* ScrollRect::Viewport() const { return _viewport.Get(); }

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& AxisRef(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns a pull past the edge into the smaller distance actually shown, keeping its sign. The
// result approaches viewSize but does not reach it: a pull of 100 in a view of 100 gives (1 - 1 /
// 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// Critically damped spring step: velocity carries over between calls, so the caller must keep it
// per axis. The polynomial in e approximates exp(-x), which keeps the step stable for a long dt.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step passed the target from either side. Output then lands on the target and
    // the velocity becomes zero, so the spring does not oscillate.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

}  // namespace

// Falls back from the set viewport to the object's own rectangle. When the object has no
// RectTransform its transform is replaced by one, so this const method can change the object.
RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* viewport = _viewport.Get()) return *viewport;
    if (auto* rect = RectTransform::Of(GetGameObject())) return *rect;
    return GetGameObject().ReplaceTransform<RectTransform>();
}

void ScrollRect::Bounds(Rect& content, Rect& view) const {
    const RectTransform& viewRect = ViewRect();
    view = viewRect.GetRect();
    const RectTransform* c = _content.Get();
    if (c == nullptr) {
        // Equal rectangles make CalculateOffset return zero and NormalizedPosition return 0 on
        // both axes.
        content = view;
        return;
    }
    // Taking the extremes of all corners gives an axis-aligned box even when the content is
    // rotated or scaled against the view.
    const auto corners = c->GetWorldCorners();
    Vector2 min = viewRect.InverseTransformPoint(corners[0]).XY(), max = min;
    for (const auto& w : corners) {
        const Vector2 p = viewRect.InverseTransformPoint(w).XY();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view behaves as if padded to the view's size around its pivot.
    Vector2 size = max - min;
    Vector2 center = (min + max) * 0.5f;
    const Vector2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float diff = Axis(view.Size(), axis) - Axis(size, axis);
        if (diff > 0.0f) {
            // Moves the centre so that the padding leaves the pivot's side in place. With a view
            // height of 100, a content height of 40 and pivot y 1, the centre drops by 30 and the
            // top edge stays where it was.
            AxisRef(center, axis) -= diff * (Axis(pivot, axis) - 0.5f);
            AxisRef(size, axis) = Axis(view.Size(), axis);
        }
    }
    content = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Tests the content as if it had already moved by delta, without moving it. With the view at
// 0..100 and the content at 0..300, a delta of 20 leaves a gap at the low edge and returns -20.
// Axes with scrolling turned off stay zero, and the 0.001 tolerance keeps rounding noise from
// counting as a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Rect content, view;
    Bounds(content, view);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        const float min = Axis(content.Min(), axis) + Axis(delta, axis);
        const float max = Axis(content.Max(), axis) + Axis(delta, axis);
        if (min > Axis(view.Min(), axis) + 0.001f) {
            AxisRef(offset, axis) = Axis(view.Min(), axis) - min;
        } else if (max < Axis(view.Max(), axis) - 0.001f) {
            AxisRef(offset, axis) = Axis(view.Max(), axis) - max;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) return;
    const Vector2 current = content->AnchoredPosition();
    // A disabled axis keeps its present coordinate, whatever the drag or inertia worked out for
    // it.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* content = _content.Get();
    if (content == nullptr) return;
    const Vector2 now = content->AnchoredPosition();
    if (!_hasNotified || now != _notifiedPosition) {
        // The first call only records a starting position and raises nothing. The fields are
        // updated before Invoke, so a listener that gets back here without moving the content does
        // not raise the event again.
        const bool notify = _hasNotified;
        _notifiedPosition = now;
        _hasNotified = true;
        if (notify) OnValueChanged.Invoke(NormalizedPosition());
    }
}

bool ScrollRect::LocalPoint(const PointerEventData& eventData, Vector2& out) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, eventData.pressEventCamera,
                                                                    out);
}

// Does not move the content itself. The three fields are absolute positions, so each takes the
// same shift to keep later differences against them unchanged.
void ScrollRect::ContentShifted(Vector2 shift) {
    _contentStartPosition += shift;
    _prevPosition += shift;
    _notifiedPosition += shift;
}

// Stops content that is still coasting before a drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || _content.Get() == nullptr) return;
    // From where the finger went down, so the touched point stays under it.
    PointerEventData start = eventData;
    start.position = eventData.pressPosition;
    if (!LocalPoint(start, _pointerStartLocal)) return;
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
    // Starts the velocity sampling at the drag's origin, so movement from before the drag is not
    // measured as finger speed.
    _prevPosition = _contentStartPosition;
    _hasPrev = true;
    NotifyIfMoved();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || !IsActiveAndEnabled() || _content.Get() == nullptr) return;
    Vector2 local;
    if (!LocalPoint(eventData, local)) return;
    // Measured from the drag's start instead of the last event, so the content returns to the same
    // place under the finger after being held at an edge.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        Rect content, view;
        Bounds(content, view);
        // Adding the offset put the content exactly on the edge; this lets part of the pull back
        // out. For an offset of -100 in a view 100 wide, the content ends about 35.5 past the
        // edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
    NotifyIfMoved();
}

// The velocity is kept, and LateUpdate carries on from it.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (content == nullptr) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    // A nonzero offset is enough to enter, so content left outside the edges by a resize is
    // corrected even at rest.
    if (!_dragging && (offset != Vector2{} || _velocity != Vector2{}) && dt > 0.0f) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = AxisRef(_velocity, axis);
            if (_movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                const float current = Axis(position, axis);
                AxisRef(position, axis) = SmoothDamp(current, current + Axis(offset, axis), v, _elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (_inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 is 135 after one second. Speeds under 1 are cut to zero so the
                // motion ends.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                AxisRef(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) {
            // Checks the position after this frame's step, then drops the velocity on an axis that
            // hit an edge so it does not keep pushing.
            const Vector2 clamp = CalculateOffset(position - content->AnchoredPosition());
            position += clamp;
            if (clamp.x != 0.0f) _velocity.x = 0.0f;
            if (clamp.y != 0.0f) _velocity.y = 0.0f;
        }
        SetContentAnchoredPosition(position);
    }
    // Must run before _prevPosition is overwritten below. The blend smooths uneven samples: a
    // frame of 0.02 s takes a fifth of the new velocity, one of 0.1 s or more takes all of it.
    if (_dragging && _inertia && dt > 0.0f && _hasPrev) {
        const Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    _prevPosition = content->AnchoredPosition();
    _hasPrev = true;
    NotifyIfMoved();
}

// Share of the hidden length lying before the view's low edge. With the view at 0..100 and the
// content at -50..250, 200 is hidden and the result is 50 / 200 = 0.25. Overscrolled content gives
// values outside 0..1. When nothing is hidden the division is skipped and the result is 0 or 1.
Vector2 ScrollRect::NormalizedPosition() const {
    Rect content, view;
    Bounds(content, view);
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
        if (hidden <= 0.001f) {
            AxisRef(result, axis) = Axis(view.Min(), axis) > Axis(content.Min(), axis) + 0.001f ? 1.0f : 0.0f;
        } else {
            AxisRef(result, axis) = (Axis(view.Min(), axis) - Axis(content.Min(), axis)) / hidden;
        }
    }
    return result;
}

// Inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 before the
// view's. The value is not clamped, and the position is written directly, so it also moves an axis
// whose scrolling is turned off.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) return;
    Rect bounds, view;
    Bounds(bounds, view);
    Vector2 anchored = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(bounds.Size(), axis) - Axis(view.Size(), axis);
        const float minPosition = Axis(view.Min(), axis) - Axis(position, axis) * hidden;
        AxisRef(anchored, axis) += minPosition - Axis(bounds.Min(), axis);
    }
    if (anchored != content->AnchoredPosition()) content->SetAnchoredPosition(anchored);
    _velocity = {};
    NotifyIfMoved();
}

// The other axis is passed its current value, but the velocity is cleared on both.
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, NormalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({NormalizedPosition().x, value}); }

}  // namespace engine::ui
