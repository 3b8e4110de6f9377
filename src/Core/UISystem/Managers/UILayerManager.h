#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

enum class SoundType : int32_t;
class BannerBackground;
class IMainCameraProvider;
class IUIFeedback;
class ParentCanvas;
class PopupOverlay;
class SafeAreaService;
namespace engine {
class Transform;
}
namespace engine::ui {
class Camera;
class Image;
class RectTransform;
}  // namespace engine::ui

// The eleven interface canvases under "UILayers", from back to front, and what lives on fixed
// layers: the chapter background, the two dimming overlays, the banner strip and the loading
// screen's parent. Only the Panel layer is fitted to the safe area. Main thread only.
class UILayerManager final : public VorelManager {
public:
    using Action = std::function<void()>;
    static constexpr const char* UI_LAYERS_NAME = "UILayers";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // builds the layers; first step of the service start-up
    void Reset() override;

    // ---- layers ----
    bool IsBuilt() const { return _layers[0].IsAlive(); }
    // The content parent of a layer; a value outside 0 to 10 throws std::out_of_range.
    engine::GameObject* GetLayerParent(UISortingLayer sortingLayer) const;
    ParentCanvas* GetParentCanvas(UISortingLayer sortingLayer) const;
    void SetLayer(engine::ui::RectTransform& rectTransform, UISortingLayer sortingLayer, bool resetTransform);
    void SetLayerPlaneDistance(UISortingLayer uiSortingLayer, float distance);
    // Fits every layer again: Panel to the safe area, the others but the banner strip to the screen.
    void ResizeLayers();
    void SetParent(engine::Transform* parentTransform);
    engine::ui::Camera* GetUICamera() const { return MainCamera(); }

    // ---- overlays ----
    void ActivateOverlay(bool isActive, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                         bool isAllBlack, float opacity, SoundType clickSoundType, bool isHapticEnabled);
    void ActivatePanelOverlay(bool isActive, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                              bool isAllBlack, float opacity, SoundType clickSoundType, bool isHapticEnabled);
    // Forgets the handlers, fades the popup overlay out and moves it back onto its own layer.
    void FadeOutOverlay(float fadeDuration);
    void UpdateOverlayObjectLayer(UISortingLayer sortingLayer);
    void SetOverlayObjectLayerToDefault();
    PopupOverlay* GetOverlay() const;
    PopupOverlay* GetPanelOverlay() const;
    engine::ui::Image* GetOverlayImage() const;
    engine::ui::Image* GetPanelOverlayImage() const;

    // ---- fixed contents ----
    void ToggleBannerBackground(bool isActive, float height);
    BannerBackground* GetBannerBackground() const;
    engine::GameObject* GetBackgroundParent() const { return _backgroundParent.Get(); }
    engine::GameObject* GetLoadingParent() const { return _loadingParent.Get(); }
    ParentCanvas* GetLoadingParentCanvas() const { return GetParentCanvas(UISortingLayer::Loading); }
    engine::Vector2 GetCanvasSize() const { return _canvasSize; }

private:
    static constexpr float LAYER_PLANE_DISTANCE = 6.0f;
    static size_t LayerIndex(UISortingLayer sortingLayer, const char* argumentName);
    engine::ui::Camera* MainCamera() const;
    void CreateLayer(UISortingLayer sortingLayer, engine::GameObject& parent, bool configureSafeArea);
    void ResizeLayer(UISortingLayer sortingLayer, bool configureSafeArea);
    engine::GameObject* Place(engine::GameObject* view, UISortingLayer layer);
    PopupOverlay* BuildOverlay(engine::GameObject* fromResources, UISortingLayer layer, const char* name, const char* logTag,
                               const char* fadeWarning);

    SafeAreaService* _safeAreaService = nullptr;         // injected
    IMainCameraProvider* _mainCameraProvider = nullptr;  // injected when the scope has a camera
    IUIFeedback* _uiFeedback = nullptr;                  // injected when the scope has sound
    engine::WeakRef<engine::GameObject> _root;
    std::array<engine::WeakRef<engine::GameObject>, UI_SORTING_LAYER_NAMES.size()> _layers{};  // the ParentCanvas objects
    engine::WeakRef<engine::GameObject> _backgroundParent;
    engine::WeakRef<engine::GameObject> _panelOverlay;
    engine::WeakRef<engine::GameObject> _overlay;
    engine::WeakRef<engine::GameObject> _bannerBackground;
    engine::WeakRef<engine::GameObject> _loadingParent;
    engine::Vector2 _canvasSize{};
    engine::Event<>::Connection _safeAreaConnection;
};
