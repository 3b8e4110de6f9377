/*
 * Converts screen points to world and local points on a rectangle in a chain: the hit test calls
 * the local conversion, which calls the world one, so a failed projection returns false all the
 * way up and leaves the output point unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    const float planeZ = rect.Position().z;
    if (camera == nullptr) {
        worldPoint = {screenPoint.x, screenPoint.y, planeZ};
        return true;
    }
    // Depth runs along world z: a plane at 0 and a camera at -10 give 10. Only a perspective
    // camera needs it positive.
    const float distance = planeZ - camera->GetTransform().Position().z;
    if (!camera->Orthographic() && distance <= 0.0f) return false;
    worldPoint = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, distance});
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = rect.InverseTransformPoint(world).XY();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.GetRect();
    // Both sides are local, with the pivot as origin. Edges count as inside: width 100 with pivot
    // 0.5 spans -50 to 50, and x = 50 still hits.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (camera == nullptr) return worldPoint.XY();
    return camera->WorldToScreenPoint(worldPoint).XY();
}

}  // namespace engine::ui
