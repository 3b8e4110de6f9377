#pragma once

namespace engine {
class Component;
}

namespace engine::ui {

class ILayoutElement;
class RectTransform;

// Reads the combined layout values of an object (0 when nobody has an opinion, except
// flexible sizes, which are 0 too). Axis 0 = horizontal, 1 = vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static bool IsIgnored(const RectTransform& rect);  // inactive, or a LayoutElement says so
    // The component's layout-element side, found by its kind tag (graphics, layout groups and
    // LayoutElement are the layout elements); null for any other component.
    static ILayoutElement* AsLayoutElement(Component& component);
};

}  // namespace engine::ui
