#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Color.h"

namespace engine::ui {

// The numbers a camera's world-to-screen mapping needs, read once (the draw pass maps thousands
// of points per frame through one camera). Every conversion of Camera goes through this, so a
// kept copy maps exactly as the camera does while the camera, its pose and the screen stay put.
struct CameraProjection {
    Vector3 eye;
    Rect pixels;  // the viewport in screen pixels
    float aspect = 1.0f;
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float tanHalfFieldOfView = 0.0f;  // perspective only

    float HalfHeight(float distance) const { return orthographic ? orthographicSize : distance * tanHalfFieldOfView; }
    // Inline: the draw pass maps three points per graphic.
    Vector3 WorldToViewportPoint(Vector3 world) const {
        const float distance = world.z - eye.z;
        const float halfHeight = HalfHeight(distance);
        const float halfWidth = halfHeight * aspect;
        if (halfHeight == 0.0f) return {0.5f, 0.5f, distance};
        return {(world.x - eye.x) / (2.0f * halfWidth) + 0.5f, (world.y - eye.y) / (2.0f * halfHeight) + 0.5f, distance};
    }
    Vector3 WorldToScreenPoint(Vector3 world) const {
        const Vector3 v = WorldToViewportPoint(world);
        return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
    }
    float WorldUnitsPerPixel(float distance) const;
};

// A view of the world, looking along +z from its object's position (world rotation is ignored:
// the game never turns its cameras). Orthographic by default: `OrthographicSize` is half the
// view height in world units and the width follows the aspect of its pixel rectangle.
// Screen points are pixels with the origin bottom-left (as engine::Input reports them); their z
// is the distance in front of the camera in world units.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The camera tagged "MainCamera" (first found), else the first enabled camera; nullptr if none.
    static Camera* Main();

    // ---- projection ---------------------------------------------------------------------------------
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees (perspective only)
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane) { _near = nearPlane, _far = farPlane; }
    // Normalised viewport on the screen; (0,0,1,1) = the whole screen.
    Rect ViewportRect() const { return _viewport; }
    void SetViewportRect(Rect viewport) { _viewport = viewport; }
    Rect PixelRect() const;  // the viewport in screen pixels
    float PixelWidth() const { return PixelRect().width; }
    float PixelHeight() const { return PixelRect().height; }
    float Aspect() const;  // pixel width / pixel height (1 when the height is 0)
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    // ---- conversions ----------------------------------------------------------------------------------
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `screen.z` is the distance in front of the camera of the plane to land on.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // World units per screen pixel at a distance (constant for orthographic cameras).
    float WorldUnitsPerPixel(float distance) const;
    // The mapping as it stands now (pose, projection and screen size).
    CameraProjection Projection() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _orthographic = true;
    float _orthographicSize = 5.0f;
    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Rect _viewport{0.0f, 0.0f, 1.0f, 1.0f};
    int _depth = 0;
    Color _backgroundColor = Color::Black();
};

}  // namespace engine::ui
