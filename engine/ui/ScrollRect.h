#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

enum class MovementType : uint8_t {
    Unrestricted = 0,  // the content goes anywhere
    Elastic = 1,       // it may be pulled past the edges and springs back
    Clamped = 2,       // it stops at the edges
};

// Drags a content rectangle inside a viewport (its own rectangle when none is set), with inertia
// after release. Positions: normalised 0..1 per axis, 0 = left / bottom edge of the content in
// view, 1 = right / top. Needs a raycast-target graphic on its object or below to get drags.
// Movement runs in LateUpdate with unscaled time so it keeps going while the game is paused.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IInitializePotentialDragHandler {
public:
    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType t) { _movementType = t; }
    float Elasticity() const { return _elasticity; }  // seconds to spring back, roughly
    void SetElasticity(float e) { _elasticity = e; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    float DecelerationRate() const { return _decelerationRate; }  // velocity kept per second
    void SetDecelerationRate(float r) { _decelerationRate = r; }

    Vector2 Velocity() const { return _velocity; }  // content units per second
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }
    // Where the content was when the current drag began; a recycling list that moves the
    // content under a drag shifts it by the same amount so the drag does not jump.
    Vector2 ContentStartPosition() const { return _contentStartPosition; }
    void SetContentStartPosition(Vector2 position) { _contentStartPosition = position; }
    // The content was moved by `shift` from code without scrolling anything (a recycling list
    // re-basing it under its cells): the drag, the velocity sample and the change report move
    // with it, so neither the finger nor the inertia notices.
    void ContentShifted(Vector2 shift);

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    // Raised with the normalised position whenever the content moved.
    Event<Vector2> OnValueChanged;

    // ---- pointer handlers -----------------------------------------------------------------------
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& ViewRect() const;
    // Content bounds and view bounds in the view's local space.
    void Bounds(Rect& content, Rect& view) const;
    // How far the content must move (per axis) to be back inside the rules; zero when fine.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void NotifyIfMoved();
    bool LocalPoint(const PointerEventData& eventData, Vector2& out) const;

    WeakRef<RectTransform> _content;
    WeakRef<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;  // last frame's content position, for the drag velocity
    bool _hasPrev = false;
    Vector2 _notifiedPosition;  // last position OnValueChanged reported
    bool _hasNotified = false;
};

}  // namespace engine::ui
