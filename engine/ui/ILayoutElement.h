#pragma once

namespace engine::ui {

// What a component tells layout groups and size fitters about the size it wants. Values < 0
// mean "no opinion". Among the components of one object, the highest LayoutPriority with an
// opinion wins each value; equal priorities take the largest.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the values are read: horizontal first, then (after widths are set)
    // vertical, so wrapped text can answer its height for the width it was given.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine::ui
