#pragma once
#include <array>

#include "engine/scene/Vector3.h"

namespace engine::ui {
class RectTransform;
}

// A rectangle's world corners (bottom-left, top-left, top-right, bottom-right) and its edges.
class UIExtension {
public:
    UIExtension() = delete;

    static std::array<engine::Vector3, 4> GetCorners(const engine::ui::RectTransform& rect);
    static float MaxY(const engine::ui::RectTransform& rect);  // top-left corner's y
    static float MinY(const engine::ui::RectTransform& rect);  // bottom-left corner's y
    static float MaxX(const engine::ui::RectTransform& rect);  // top-right corner's x
    static float MinX(const engine::ui::RectTransform& rect);  // bottom-left corner's x

    // Anchors and pivot at one point of the parent, keeping the rectangle's size.
    static void SetTopAnchor(engine::ui::RectTransform& rect);      // (0.5, 1)
    static void SetTopLeftAnchor(engine::ui::RectTransform& rect);  // (0, 1)
    static void SetLeftAnchor(engine::ui::RectTransform& rect);     // (0, 0.5)
};
