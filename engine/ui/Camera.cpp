/*
 * Keeps a list of enabled cameras, from which Main picks one, and converts points between world,
 * viewport and screen pixels. The conversions start from PixelRect, the viewport scaled to the
 * current screen size. World to screen goes through a Projection snapshot, while the way back is
 * computed here from the eye, the view's half extents and the distance.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RenderSystem.h"

namespace engine::ui {

namespace {

// Holds cameras in the order they were enabled; as a function-local static it is constructed on
// first use.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { RenderSystem::Install(); }

// Erasing here as well as in OnDisable leaves no dangling pointer in the list, and does nothing if
// the camera is already gone from it.
Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::OnEnable() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisable() { std::erase(Cameras(), this); }

// An active tagged camera wins over earlier untagged ones; otherwise the earliest enabled active
// camera is used, or null if there is none.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().Tag() == "MainCamera") return c;
        if (first == nullptr) first = c;
    }
    return first;
}

Rect Camera::PixelRect() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    return {_viewport.x * w, _viewport.y * h, _viewport.width * w, _viewport.height * h};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

CameraProjection Camera::Projection() const {
    CameraProjection p;
    p.eye = GetTransform().Position();
    p.pixels = PixelRect();
    p.aspect = p.pixels.height > 0.0f ? p.pixels.width / p.pixels.height : 1.0f;
    p.orthographic = _orthographic;
    p.orthographicSize = _orthographicSize;
    // Half the vertical angle, turned from degrees to radians: 60 gives the tangent of 30 degrees,
    // about 0.577.
    p.tanHalfFieldOfView = std::tan(_fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    return p;
}

float CameraProjection::WorldUnitsPerPixel(float distance) const {
    if (pixels.height <= 0.0f) return 0.0f;
    return 2.0f * HalfHeight(distance) / pixels.height;
}

float Camera::WorldUnitsPerPixel(float distance) const {
    const Rect r = PixelRect();
    if (r.height <= 0.0f) return 0.0f;
    const float halfHeight =
        _orthographic ? _orthographicSize : distance * std::tan(_fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    // An orthographic size of 5 on a rect 1000 pixels high gives 0.01 units per pixel at any
    // distance.
    return 2.0f * halfHeight / r.height;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return Projection().WorldToViewportPoint(world); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 eye = GetTransform().Position();
    const float distance = viewport.z;
    const float halfHeight =
        _orthographic ? _orthographicSize : distance * std::tan(_fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    const float halfWidth = halfHeight * Aspect();
    // A viewport coordinate of 0.5 lands on the eye's own x or y, and 1 lands half a view further.
    // The viewport's z is the distance added to the eye's z.
    return {eye.x + (viewport.x - 0.5f) * 2.0f * halfWidth, eye.y + (viewport.y - 0.5f) * 2.0f * halfHeight, eye.z + distance};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return Projection().WorldToScreenPoint(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = PixelRect();
    // An empty rect would divide by zero, so the point falls back to the view's centre.
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

}  // namespace engine::ui
