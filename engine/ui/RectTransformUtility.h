#pragma once
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

namespace engine::ui {

class Camera;
class RectTransform;

// Conversions between screen points (pixels, origin bottom-left), world points and rectangles.
// `camera` is the camera the canvas renders through; nullptr means a screen-space overlay
// canvas, whose world units are screen pixels.
class RectTransformUtility {
public:
    // The screen point projected onto the rectangle's plane, in its local space. False when the
    // point cannot be projected (a perspective camera looking past the plane).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace engine::ui
