#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine::ui

// One interface layer: a canvas and the content rectangle everything on the layer is placed
// under. The content is fitted to the screen or the safe area; hiding it hides the layer.
class ParentCanvas final : public engine::Component {
public:
    static constexpr float DEFAULT_PLANE_DISTANCE = 6.0f;
    static constexpr const char* CONTENT_NAME = "Parent";

    // A canvas object named name under parent (null: a scene root) with its content rectangle.
    static ParentCanvas& Create(const std::string& name, engine::GameObject* parent);

    // Renders through uiCamera at plane distance 6 and puts the content at local position zero.
    void SetCamera(engine::ui::Camera* uiCamera);
    void SetPlaneDistance(float distance);
    void SetSortingLayer(const std::string& sortingLayerName);
    void SetParent(engine::Transform* parent);
    // Under the content, drawn last within the layer; with resetTransform at local position zero
    // and zero height delta, otherwise keeping its world position.
    void SetChild(engine::ui::RectTransform& rectTransform, bool resetTransform);
    engine::ui::RectTransform* GetParentRect() const { return _parent; }
    void ActivateParent(bool isActive);
    engine::Vector2 GetCanvasSize() const;
    engine::ui::Canvas* GetCanvas() const { return _canvas; }

private:
    engine::ui::Canvas* _canvas = nullptr;
    engine::ui::RectTransform* _parent = nullptr;
};
