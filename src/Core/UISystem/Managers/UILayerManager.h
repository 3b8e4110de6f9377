#pragma once
#include <array>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/core/Event.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class IMainCameraProvider;
class SafeAreaService;
namespace engine::ui {
class Camera;
}

// The eleven interface canvases under "UILayers", from back to front, and the frame objects that
// live on them. Every view placed later relies on these existing. Main thread only.
class UILayerManager final : public VorelManager {
public:
    static constexpr const char* UI_LAYERS_NAME = "UILayers";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // builds the layers; first step of the service start-up
    void Reset() override;

    bool IsBuilt() const { return _layers[0].IsAlive(); }
    engine::GameObject* GetLayer(UISortingLayer layer) const { return _layers[static_cast<size_t>(layer)].Get(); }
    engine::GameObject* GetBackgroundParent() const { return _backgroundParent.Get(); }
    engine::GameObject* GetLoadingParent() const { return _loadingParent.Get(); }
    engine::Vector2 PanelCanvasSize() const { return _panelCanvasSize; }

private:
    static constexpr float LAYER_PLANE_DISTANCE = 6.0f;
    engine::ui::Camera* MainCamera() const;
    void OnSafeAreaSizeChanged();
    engine::GameObject* Place(engine::GameObject* view, UISortingLayer layer);

    SafeAreaService* _safeAreaService = nullptr;  // injected
    IMainCameraProvider* _mainCameraProvider = nullptr;  // injected when the scope has a camera
    engine::WeakRef<engine::GameObject> _root;
    std::array<engine::WeakRef<engine::GameObject>, UI_SORTING_LAYER_NAMES.size()> _layers{};
    engine::WeakRef<engine::GameObject> _backgroundParent;
    engine::WeakRef<engine::GameObject> _panelOverlay;
    engine::WeakRef<engine::GameObject> _overlay;
    engine::WeakRef<engine::GameObject> _bannerBackground;
    engine::WeakRef<engine::GameObject> _loadingParent;
    engine::Vector2 _panelCanvasSize{};
    engine::Event<>::Connection _safeAreaConnection;
};
