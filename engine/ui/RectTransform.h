#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Rect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Vector2.h"

namespace engine::ui {

class LayoutRebuilder;

// A transform that lays a rectangle out inside its parent's rectangle. The anchors (normalised
// points of the parent rectangle) give where the corners attach; the size delta is what the
// rectangle adds to the anchor span; the pivot is the normalised point of this rectangle that
// the anchored position places (relative to the anchor reference point). Units are the parent's
// local units (canvas units under a canvas). A parent without a rect transform counts as a
// zero-size rectangle at its origin, so the anchored position is then the local position.
//
// The local position is kept in step: setting either the anchored position or the local
// position updates the other, and a change of the parent's rectangle moves the children so that
// their anchored positions hold.
class RectTransform : public Transform {
public:
    enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };
    enum class Edge : uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();

    // The object's transform as a rect transform; null when the object has a plain transform.
    static RectTransform* Of(GameObject& object);
    static const RectTransform* Of(const GameObject& object);

    // ---- layout fields ----------------------------------------------------------------------------
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 OffsetMin() const;  // lower-left corner relative to the lower-left anchor
    Vector2 OffsetMax() const;  // upper-right corner relative to the upper-right anchor

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);  // keeps the anchored position, so the rectangle moves
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Makes the size along `axis` equal to `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors (0,0)-(1,1), zero offsets: fills the parent.
    void Stretch();

    // ---- geometry -----------------------------------------------------------------------------------
    // The rectangle in its own local space (origin at the pivot). Cached until any rectangle's
    // fields or the hierarchy change: drawing reads it thousands of times a frame.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The axis-aligned world box around the corners.
    Rect WorldRect() const;
    Vector3 WorldCenter() const;

    // Rectangle of the parent (zero-size at the origin without a rect-transform parent).
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Runs the layout groups and size fitters under this rectangle now, so sizes and positions
    // set by layout (and text measurements) are current before the next frame.
    void ForceRebuildLayout();
    // Re-derives the local positions of this subtree from their anchored positions.
    void ForceUpdateRectTransforms();
    // This rectangle's layout values or size changed: marks the layouts that read them (its own
    // fitter or group, its parent's group) for the next rebuild. Setters here, the layout
    // components and graphics call it themselves.
    void MarkLayoutDirty();

    // ---- overrides --------------------------------------------------------------------------------
    void CopyPoseFrom(const Transform& other) override;
    void OnTransformParentChanged() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnLocalPoseChanged() override;
    void OnComponentsChanged() override;
    void OnChildrenChanged() override;

private:
    friend class LayoutRebuilder;

    Vector2 AnchorReference(const Rect& parentRect) const;
    bool ApplyAnchoredPosition();  // local position from anchored position; false when it was so
    void RectChanged();            // moves the children after this rectangle changed
    void MarkMoved();              // placed anew: the parent's group places it again

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    bool _applying = false;  // inside our own SetLocalPosition: do not re-derive
    mutable Rect _rect;
    mutable uint64_t _rectGeneration = 0;  // _rect holds while both match the current ones
    mutable uint64_t _rectStructure = 0;
    static inline uint64_t s_rectGeneration = 1;  // moves on with every change of any rect's fields

public:
    static uint64_t RectGeneration() { return s_rectGeneration; }

private:
    bool _layoutMarked = false;  // waiting in LayoutRebuilder's marks
    bool _layoutRoot = false;    // LayoutRebuilder's scratch flag while it sorts its roots
};

}  // namespace engine::ui
