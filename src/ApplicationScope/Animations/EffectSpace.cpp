/*
 * Converts positions and lengths between transforms that may live in different worlds: the board
 * seen by a camera, or a canvas measured in screen pixels. Each conversion finds the camera for
 * both sides and goes through screen pixels as the common ground. Where there is no camera, world
 * and screen coordinates are taken to be the same.
 */
#include "ApplicationScope/Animations/EffectSpace.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"

namespace {
// The camera whose world the transform lives in; null for overlay canvases (screen pixels).
engine::ui::Camera* WorldCameraOf(const engine::Transform& transform, bool& isScreenSpace) {
    isScreenSpace = false;
    if (auto* canvas = transform.GetGameObject().GetComponentInParent<engine::ui::Canvas>()) {
        // The root canvas decides, since nested canvases are rendered in its mode.
        engine::ui::Canvas& root = canvas->RootCanvas();
        if (root.GetRenderMode() == engine::ui::RenderMode::WorldSpace) return engine::ui::Camera::Main();
        if (root.GetRenderMode() == engine::ui::RenderMode::ScreenSpaceCamera && root.WorldCamera() != nullptr) {
            return root.WorldCamera();
        }
        // Reached by overlay canvases and by camera canvases that have no camera set.
        isScreenSpace = true;
        return nullptr;
    }
    return engine::ui::Camera::Main();
}
}  // namespace

engine::Vector3 EffectSpace::ToScreen(const engine::Transform& transform, engine::Vector3 worldPoint) {
    bool isScreenSpace = false;
    engine::ui::Camera* camera = WorldCameraOf(transform, isScreenSpace);
    if (isScreenSpace || camera == nullptr) return worldPoint;
    return camera->WorldToScreenPoint(worldPoint);
}

// For a camera space, screenPoint.z must hold the distance from the camera, as PositionIn
// arranges.
engine::Vector3 EffectSpace::FromScreen(const engine::Transform& space, engine::Vector3 screenPoint) {
    bool isScreenSpace = false;
    engine::ui::Camera* camera = WorldCameraOf(space, isScreenSpace);
    if (isScreenSpace || camera == nullptr) return screenPoint;
    return camera->ScreenToWorldPoint(screenPoint);
}

float EffectSpace::PixelsPerUnit(const engine::Transform& transform) {
    bool isScreenSpace = false;
    engine::ui::Camera* camera = WorldCameraOf(transform, isScreenSpace);
    if (isScreenSpace || camera == nullptr) return 1.0f;
    // Measured at the camera's distance from the plane z = 0. At 0.01 units per pixel the result
    // is 100; a result of 0 or less falls back to 1 rather than dividing by it.
    const float unitsPerPixel = camera->WorldUnitsPerPixel(std::abs(camera->GetTransform().Position().z));
    return unitsPerPixel > 0.0f ? 1.0f / unitsPerPixel : 1.0f;
}

engine::Vector3 EffectSpace::PositionIn(const engine::Transform& space, const engine::Transform& source) {
    bool sourceScreen = false;
    bool spaceScreen = false;
    engine::ui::Camera* sourceCamera = WorldCameraOf(source, sourceScreen);
    engine::ui::Camera* spaceCamera = WorldCameraOf(space, spaceScreen);
    const engine::Vector3 world = source.Position();
    // One world for both: no trip through the screen.
    if (sourceScreen == spaceScreen && sourceCamera == spaceCamera) return world;
    engine::Vector3 screen = ToScreen(source, world);
    const float z = space.Position().z;
    // Swaps the source's depth for that of the target plane: with the camera at z = -10 and the
    // space at z = 0 it is 10.
    if (!spaceScreen && spaceCamera != nullptr) screen.z = std::abs(z - spaceCamera->GetTransform().Position().z);
    engine::Vector3 result = FromScreen(space, screen);
    // Keeps the point exactly on the space's plane, whatever z the conversion gave.
    result.z = z;
    return result;
}

// Goes through pixels: 0.5 units at 100 pixels per unit are 50 pixels, which is 50 units on an
// overlay canvas.
float EffectSpace::LengthIn(const engine::Transform& space, const engine::Transform& source, float length) {
    return length * PixelsPerUnit(source) / PixelsPerUnit(space);
}
