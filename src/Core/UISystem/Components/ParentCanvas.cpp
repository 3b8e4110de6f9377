/*
 * Builds and controls a two-level layer: a root object carrying the canvas, its scaler and this
 * component, and a content rectangle below it. Create wires both pointers, and the other methods
 * work through them, skipping their step when one is null. Camera, plane distance and sorting
 * layer act on the canvas, while children and visibility act on the content.
 */
#include "Core/UISystem/Components/ParentCanvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

ParentCanvas& ParentCanvas::Create(const std::string& name, engine::GameObject* parent) {
    engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, parent);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    // Screens are laid out on the 1170 x 2532 reference canvas fitted to the screen height.
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetMatchWidthOrHeight(1.0f);
    // Applied before the content rectangle is created below the canvas.
    scaler.Apply();
    engine::GameObject& content = engine::GameObject::CreateWith<engine::ui::RectTransform>(CONTENT_NAME, &root);
    auto& parentCanvas = root.AddComponent<ParentCanvas>();
    parentCanvas._canvas = &canvas;
    parentCanvas._parent = dynamic_cast<engine::ui::RectTransform*>(&content.GetTransform());
    return parentCanvas;
}

// A null camera leaves the render mode as it is, but the content is still moved to zero. A real
// camera also resets the plane distance to 6, so a custom SetPlaneDistance has to come after this
// call.
void ParentCanvas::SetCamera(engine::ui::Camera* uiCamera) {
    if (_canvas != nullptr && uiCamera != nullptr) {
        _canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
        _canvas->SetWorldCamera(uiCamera);
        _canvas->SetPlaneDistance(DEFAULT_PLANE_DISTANCE);
    }
    if (_parent != nullptr) _parent->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void ParentCanvas::SetPlaneDistance(float distance) {
    if (_canvas != nullptr) _canvas->SetPlaneDistance(distance);
}

void ParentCanvas::SetSortingLayer(const std::string& sortingLayerName) {
    if (_canvas != nullptr) _canvas->SetSortingLayerName(sortingLayerName);
}

void ParentCanvas::SetParent(engine::Transform* parent) { GetGameObject().GetTransform().SetParent(parent, false); }

void ParentCanvas::SetChild(engine::ui::RectTransform& rectTransform, bool resetTransform) {
    if (_parent == nullptr) return;
    // The flag asks to keep the world position, hence the negation of resetTransform.
    rectTransform.GetGameObject().SetParent(&_parent->GetGameObject(), !resetTransform);
    rectTransform.GetGameObject().SetAsLastSibling();
    if (resetTransform) {
        rectTransform.SetLocalPosition({0.0f, 0.0f, 0.0f});
        // Only the height delta is cleared: a size delta of (300, 80) becomes (300, 0). On a child
        // stretched vertically that means exactly the content's height.
        rectTransform.SetSizeDelta({rectTransform.SizeDelta().x, 0.0f});
    }
}

// Switches the content object only; the canvas root keeps its own active state.
void ParentCanvas::ActivateParent(bool isActive) {
    if (_parent != nullptr) _parent->GetGameObject().SetActive(isActive);
}

// Reads the root's size delta, not the content's; a root without a RectTransform gives a zero
// size.
engine::Vector2 ParentCanvas::GetCanvasSize() const {
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&GetGameObject().GetTransform());
    return rect != nullptr ? rect->SizeDelta() : engine::Vector2{};
}
