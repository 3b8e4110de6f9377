#include "Core/UISystem/Managers/UILayerManager.h"

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Interfaces/IMainCameraProvider.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void UILayerManager::DeclareMembers(InjectionMembers& members) {
    members.Of<UILayerManager, VorelManager>().Inject(_safeAreaService).InjectOptional(_mainCameraProvider);
}

void UILayerManager::Initialize() {
    if (IsBuilt()) return;
    engine::GameObject& root = engine::GameObject::Create(UI_LAYERS_NAME, &Scope()->Container());
    _root = &root;
    for (size_t i = 0; i < UI_SORTING_LAYER_NAMES.size(); ++i) {
        engine::GameObject& layer = engine::GameObject::CreateWith<engine::ui::RectTransform>(UI_SORTING_LAYER_NAMES[i], &root);
        auto& canvas = layer.AddComponent<engine::ui::Canvas>();
        canvas.SetSortingLayerName(UI_SORTING_LAYER_NAMES[i]);
        canvas.SetSortingOrder(static_cast<int>(i));
        // Camera canvases take their place among the board's sorting layers: the background
        // behind the board, overlays and tutorials over it.
        if (engine::ui::Camera* camera = MainCamera()) {
            canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
            canvas.SetWorldCamera(camera);
            canvas.SetPlaneDistance(LAYER_PLANE_DISTANCE);
        }
        if (_safeAreaService != nullptr) {
            if (auto* rect = engine::ui::RectTransform::Of(layer)) {
                _safeAreaService->ConfigureForScreenSize(*rect);
            }
        }
        _layers[i] = &layer;
    }
    if (auto* panelRect = dynamic_cast<engine::ui::RectTransform*>(&GetLayer(UISortingLayer::Panel)->GetTransform())) {
        _panelCanvasSize = panelRect->SizeDelta();
    }
    if (ResourcesScope* resources = GetResourcesScope()) {
        _backgroundParent = Place(resources->GetBackgroundParent(), UISortingLayer::Background);
        _panelOverlay = Place(resources->GetPanelOverlay(), UISortingLayer::PanelOverlay);
        _overlay = Place(resources->GetOverlayParent(), UISortingLayer::Overlay);
        _bannerBackground = Place(resources->GetBannerBackground(), UISortingLayer::BannerBackground);
        _loadingParent = Place(resources->GetLoadingParent(), UISortingLayer::Loading);
    }
    if (_safeAreaService != nullptr) {
        _safeAreaConnection = _safeAreaService->OnSafeAreaSizeChanged.Subscribe([this] { OnSafeAreaSizeChanged(); });
    }
}

engine::ui::Camera* UILayerManager::MainCamera() const {
    engine::ui::Camera* camera = _mainCameraProvider != nullptr ? _mainCameraProvider->GetMainCamera() : nullptr;
    return camera != nullptr ? camera : engine::ui::Camera::Main();
}

void UILayerManager::Reset() {
    _safeAreaConnection.Disconnect();
    if (engine::GameObject* root = _root.Get()) engine::GameObject::Destroy(*root);
    _root = nullptr;
    for (auto& layer : _layers) layer = nullptr;
    _backgroundParent = nullptr;
    _panelOverlay = nullptr;
    _overlay = nullptr;
    _bannerBackground = nullptr;
    _loadingParent = nullptr;
}

engine::GameObject* UILayerManager::Place(engine::GameObject* view, UISortingLayer layer) {
    engine::GameObject* parent = GetLayer(layer);
    if (view != nullptr && parent != nullptr) view->SetParent(parent);
    return view;
}

void UILayerManager::OnSafeAreaSizeChanged() {
    // The banner moved the safe area: the banner background follows the new bottom edge.
    if (_safeAreaService == nullptr) return;
    if (engine::GameObject* banner = _bannerBackground.Get()) {
        if (auto* rect = engine::ui::RectTransform::Of(*banner)) {
            rect->SetSizeDelta({_safeAreaService->ScreenWidth(), _safeAreaService->BannerHeightOffset()});
        }
    }
}
