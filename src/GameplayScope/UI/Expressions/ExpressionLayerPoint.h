#pragma once
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Camera;
}

// Turns a board (world) point into the local space of an interface layer object when no UI
// manager is there to do it (tests, tools): through the camera that draws the board and the
// camera the layer's canvas renders with. Main thread only.
class ExpressionLayerPoint {
public:
    ExpressionLayerPoint() = delete;

    // Without a camera or a rectangle on the layer the world x and y are returned unchanged.
    static engine::Vector2 WorldToLocalPoint(const engine::GameObject& layerObject, engine::Vector3 worldPoint,
                                             const engine::ui::Camera* worldCamera);
};
