/*
 * Converts a world point into a layer's local space in two steps: the world camera projects it to
 * the screen, then the layer's rectangle maps that screen point back, using the event camera of
 * its root canvas.
 */
#include "GameplayScope/UI/Expressions/ExpressionLayerPoint.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

engine::Vector2 ExpressionLayerPoint::WorldToLocalPoint(const engine::GameObject& layerObject, engine::Vector3 worldPoint,
                                                        const engine::ui::Camera* worldCamera) {
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&layerObject.GetTransform());
    if (worldCamera == nullptr || rect == nullptr) return {worldPoint.x, worldPoint.y};
    const engine::Vector3 screen = worldCamera->WorldToScreenPoint(worldPoint);
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(layerObject);
    const engine::ui::Camera* uiCamera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
    engine::Vector2 local;
    // When the screen point cannot be mapped, local holds no usable result, so the world x and y
    // are returned.
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {screen.x, screen.y}, uiCamera, local)) {
        return {worldPoint.x, worldPoint.y};
    }
    return local;
}
