#pragma once
#include <string>

#include "engine/EngineFixture.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/SpriteRegistry.h"

// An engine with a clean UI layer: headless font metrics, built-in sorting layers, an empty
// sprite catalogue and no pointer state. The screen is the headless 1170 x 2532 phone.
class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(1170, 2532);
        engine::ui::FontMetrics::Install(nullptr);
        engine::ui::SortingLayers::Reset();
        engine::ui::SpriteRegistry::Clear();
        engine::ui::EventSystem::Reset();
    }

    // An object with a rect transform under `parent`.
    static engine::ui::RectTransform& MakeRect(const std::string& name, engine::GameObject* parent,
                                               engine::Vector2 size = {100, 100}) {
        auto& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, parent);
        auto& rect = static_cast<engine::ui::RectTransform&>(object.GetTransform());
        rect.SetSizeDelta(size);
        return rect;
    }

    // An overlay canvas (world units = screen pixels) on a given layer.
    static engine::ui::Canvas& MakeOverlayCanvas(const std::string& name, const std::string& layer = "Default", int order = 0) {
        auto& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, nullptr);
        auto& canvas = object.AddComponent<engine::ui::Canvas>();
        canvas.SetSortingLayerName(layer);
        canvas.SetSortingOrder(order);
        canvas.UpdateRootRect();
        return canvas;
    }

    // The game's main camera: orthographic size 10 at z = -10.
    static engine::ui::Camera& MakeCamera() {
        auto& object = engine::GameObject::Create("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        auto& camera = object.AddComponent<engine::ui::Camera>();
        camera.SetOrthographicSize(10);
        return camera;
    }
};
