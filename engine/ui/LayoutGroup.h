#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Where children sit when they do not fill the group: rows Upper/Middle/Lower, columns
// Left/Center/Right.
// clang-format off
enum class TextAnchor : uint8_t {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
// clang-format on

// The base of the layout groups: positions (and optionally sizes) the active children of its
// object that are not ignored. Layout runs before drawing a frame when something it reads
// changed (LayoutRebuilder), and at once through RectTransform::ForceRebuildLayout. Children are
// placed with anchors and pivot kept; their anchored position is set so the rectangle lands
// where the group wants it. Setters mark the layout for rebuild.
class LayoutGroup : public Component, public ILayoutElement {
public:
    LayoutGroup() { AddKindTag(kinds::LayoutController | kinds::LayoutGroup); }
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(RectOffset padding) { SetProperty(_padding, padding); }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor a) { SetProperty(_childAlignment, a); }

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
    // Stores a layout property; a change marks the layout for rebuild.
    template <typename T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty() const;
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

}  // namespace engine::ui
