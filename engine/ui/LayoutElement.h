#pragma once
#include "engine/scene/Component.h"

namespace engine::ui {

class RectTransform;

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

// Fixed layout values for an object, overriding what its graphics report (priority 1).
class LayoutElement : public Component, public ILayoutElement {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }  // the parent's layout group skips it
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }
    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return _priority; }
    void SetMinWidth(float v) { _minWidth = v; }
    void SetPreferredWidth(float v) { _preferredWidth = v; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; }
    void SetMinHeight(float v) { _minHeight = v; }
    void SetPreferredHeight(float v) { _preferredHeight = v; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; }
    void SetLayoutPriority(int p) { _priority = p; }

private:
    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _preferredWidth = -1.0f;
    float _flexibleWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleHeight = -1.0f;
    int _priority = 1;
};

// Reads the combined layout values of an object (0 when nobody has an opinion, except
// flexible sizes, which are 0 too). Axis 0 = horizontal, 1 = vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IsIgnored(const RectTransform& rect);  // inactive, or a LayoutElement says so
};

}  // namespace engine::ui
