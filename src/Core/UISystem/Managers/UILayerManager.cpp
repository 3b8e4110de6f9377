/*
 * Builds one canvas per interface layer under a common root and places the fixed contents on them:
 * background, two overlays, banner background and loading view. The layers must exist first, since
 * the contents are attached through SetLayer and GetLayerParent, which look the canvas up in
 * _layers. After that, callers move rectangles between layers and switch the overlays and banner
 * through the same lookups. A change of safe area resizes the layers until Reset disconnects it
 * and destroys the root.
 */
#include "Core/UISystem/Managers/UILayerManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Components/BannerBackground.h"
#include "Core/UISystem/Components/ParentCanvas.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Interfaces/IMainCameraProvider.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Gives null both for a null object and for one whose transform is not a RectTransform, so callers
// need a single test.
engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? dynamic_cast<engine::ui::RectTransform*>(&object->GetTransform()) : nullptr;
}
}  // namespace

// The camera provider and the feedback may be absent: MainCamera falls back to the engine's main
// camera, and the overlays are given whatever _uiFeedback holds.
void UILayerManager::DeclareMembers(InjectionMembers& members) {
    members.Of<UILayerManager, VorelManager>()
        .Inject(_safeAreaService)
        .InjectOptional(_mainCameraProvider)
        .InjectOptional(_uiFeedback);
}

void UILayerManager::Initialize() {
    // Building again over a live tree would create a second root and overwrite the only handles to
    // the first.
    if (IsBuilt()) return;
    VorelManager::Initialize();
    engine::GameObject& root = engine::GameObject::Create(UI_LAYERS_NAME, &Scope()->Container());
    _root = &root;
    for (size_t i = 0; i < UI_SORTING_LAYER_NAMES.size(); ++i) {
        const auto layer = static_cast<UISortingLayer>(i);
        // Only the Panel layer is fitted to the safe area; the other layers take the full screen
        // size.
        CreateLayer(layer, root, layer == UISortingLayer::Panel);
    }
    if (ParentCanvas* panel = GetParentCanvas(UISortingLayer::Panel)) _canvasSize = panel->GetCanvasSize();

    // Without a resources scope the layers are still built: the overlays and the banner are
    // created here, while the background and loading parents stay null.
    ResourcesScope* resources = GetResourcesScope();
    _backgroundParent = Place(resources != nullptr ? resources->GetBackgroundParent() : nullptr, UISortingLayer::Background);
    BuildOverlay(resources != nullptr ? resources->GetPanelOverlay() : nullptr, UISortingLayer::PanelOverlay, "PanelOverlay",
                 "PanelOverlay", "Multiple panel overlay fade animations are active. Killing the previous one.");
    BuildOverlay(resources != nullptr ? resources->GetOverlayParent() : nullptr, UISortingLayer::Overlay, "PopupOverlay",
                 "Overlay", "Multiple overlay fade animations are active. Killing the previous one.");
    engine::GameObject* banner = resources != nullptr ? resources->GetBannerBackground() : nullptr;
    if (banner == nullptr || banner->GetComponent<BannerBackground>() == nullptr) {
        // A banner lacking the BannerBackground behaviour is replaced by a created one, so the
        // GetComponent result used for Initialize below is not null.
        if (banner != nullptr) engine::GameObject::Destroy(*banner);
        banner = &BannerBackground::Create(*GetLayerParent(UISortingLayer::BannerBackground)).GetGameObject();
    }
    _bannerBackground = banner;
    if (engine::ui::RectTransform* rect = RectOf(banner)) SetLayer(*rect, UISortingLayer::BannerBackground, true);
    banner->GetComponent<BannerBackground>()->Initialize();
    // This canvas starts switched off, like the loading and overlay ones; ToggleBannerBackground
    // turns it on.
    GetParentCanvas(UISortingLayer::BannerBackground)->ActivateParent(false);
    _loadingParent = Place(resources != nullptr ? resources->GetLoadingParent() : nullptr, UISortingLayer::Loading);
    GetParentCanvas(UISortingLayer::Loading)->ActivateParent(false);

    if (_safeAreaService != nullptr) {
        // Subscribed last, when all the layers are in place to be resized. The handler captures
        // this, so Reset has to disconnect it.
        _safeAreaConnection = _safeAreaService->OnSafeAreaSizeChanged.Subscribe([this] { ResizeLayers(); });
    }
}

void UILayerManager::CreateLayer(UISortingLayer sortingLayer, engine::GameObject& parent, bool configureSafeArea) {
    const char* name = ToLayerName(sortingLayer);
    ParentCanvas& canvas = ParentCanvas::Create(name, &parent);
    // Camera canvases take their place among the board's sorting layers: the background behind
    // the board, overlays and tutorials over it.
    canvas.SetCamera(MainCamera());
    canvas.SetSortingLayer(name);
    // The enum value doubles as the sorting order: Popup, 6, draws over Overlay, 5, so renumbering
    // the enum restacks the canvases.
    if (engine::ui::Canvas* engineCanvas = canvas.GetCanvas()) engineCanvas->SetSortingOrder(static_cast<int>(sortingLayer));
    // Stored before the resize, because ResizeLayer finds the canvas through _layers and would do
    // nothing without this entry.
    _layers[static_cast<size_t>(sortingLayer)] = &canvas.GetGameObject();
    ResizeLayer(sortingLayer, configureSafeArea);
}

void UILayerManager::ResizeLayer(UISortingLayer sortingLayer, bool configureSafeArea) {
    ParentCanvas* canvas = GetParentCanvas(sortingLayer);
    engine::ui::RectTransform* content = canvas != nullptr ? canvas->GetParentRect() : nullptr;
    // With no safe area service the content keeps the size its canvas was created with.
    if (content == nullptr || _safeAreaService == nullptr) return;
    if (configureSafeArea) {
        _safeAreaService->ConfigureForSafeArea(*content);
    } else {
        _safeAreaService->ConfigureForScreenSize(*content);
    }
}

void UILayerManager::ResizeLayers() {
    for (size_t i = 0; i < UI_SORTING_LAYER_NAMES.size(); ++i) {
        const auto layer = static_cast<UISortingLayer>(i);
        if (layer == UISortingLayer::BannerBackground) continue;  // keeps the size it got at creation
        // Must pass the same safe-area choice as Initialize does, or the first size change would
        // refit the Panel layer to the whole screen.
        ResizeLayer(layer, layer == UISortingLayer::Panel);
    }
}

PopupOverlay* UILayerManager::BuildOverlay(engine::GameObject* fromResources, UISortingLayer layer, const char* name,
                                           const char* logTag, const char* fadeWarning) {
    // A template without the overlay behaviour is replaced by the built-in full-screen overlay.
    if (fromResources != nullptr && fromResources->GetComponent<PopupOverlay>() == nullptr) {
        engine::GameObject::Destroy(*fromResources);
        fromResources = nullptr;
    }
    // The layer has to be created already: content is dereferenced below when the built-in overlay
    // is made.
    engine::GameObject* content = GetLayerParent(layer);
    PopupOverlay* overlay = fromResources != nullptr ? fromResources->GetComponent<PopupOverlay>()
                                                     : &PopupOverlay::Create(*content, name, logTag, fadeWarning);
    if (engine::ui::RectTransform* rect = RectOf(&overlay->GetGameObject())) SetLayer(*rect, layer, true);
    // Comes after SetLayer, so that the overlay fills its new parent rather than the one it came
    // with.
    if (auto* rect = RectOf(&overlay->GetGameObject())) rect->Stretch();
    // The overlay is told its own layer's content, the place SetOverlayObjectLayerToDefault brings
    // the popup overlay back to.
    overlay->SetHomeLayer(content);
    overlay->SetFeedback(_uiFeedback);
    (layer == UISortingLayer::Overlay ? _overlay : _panelOverlay) = &overlay->GetGameObject();
    GetParentCanvas(layer)->ActivateParent(false);
    return overlay;
}

// The provider is asked first; the engine's main camera serves when there is no provider or it has
// no camera yet.
engine::ui::Camera* UILayerManager::MainCamera() const {
    engine::ui::Camera* camera = _mainCameraProvider != nullptr ? _mainCameraProvider->GetMainCamera() : nullptr;
    return camera != nullptr ? camera : engine::ui::Camera::Main();
}

void UILayerManager::Reset() {
    VorelManager::Reset();
    // Disconnected before the root is destroyed, so a size change cannot reach layers that are
    // being taken down.
    _safeAreaConnection.Disconnect();
    // Handlers are cleared while the overlay handles are still set, since GetOverlay and
    // GetPanelOverlay read them.
    for (PopupOverlay* overlay : {GetOverlay(), GetPanelOverlay()}) {
        if (overlay != nullptr) overlay->ClearHandlers();
    }
    if (engine::GameObject* root = _root.Get()) engine::GameObject::Destroy(*root);
    _root = nullptr;
    // With the handles emptied, the layer and overlay lookups give null, and calls such as
    // ActivateOverlay do nothing until the next Initialize.
    for (auto& layer : _layers) layer = nullptr;
    _backgroundParent = nullptr;
    _panelOverlay = nullptr;
    _overlay = nullptr;
    _bannerBackground = nullptr;
    _loadingParent = nullptr;
}

// ---- layers ----

size_t UILayerManager::LayerIndex(UISortingLayer sortingLayer, const char* argumentName) {
    // Kept signed so that a negative value is caught before it becomes a huge size_t. With eleven
    // names, 10 passes and 11 throws.
    const auto index = static_cast<int32_t>(sortingLayer);
    if (index < 0 || index >= static_cast<int32_t>(UI_SORTING_LAYER_NAMES.size())) {
        throw std::out_of_range(std::string(argumentName) + ": no interface layer " + std::to_string(index));
    }
    return static_cast<size_t>(index);
}

// Throws for a value outside the enum's range, but returns null for a valid layer that is not
// built.
ParentCanvas* UILayerManager::GetParentCanvas(UISortingLayer sortingLayer) const {
    engine::GameObject* layer = _layers[LayerIndex(sortingLayer, "sortingLayer")].Get();
    return layer != nullptr ? layer->GetComponent<ParentCanvas>() : nullptr;
}

// Returns the canvas's content rectangle, not the canvas object. That rectangle is the one
// ResizeLayer fits, so children placed here follow the layer's size.
engine::GameObject* UILayerManager::GetLayerParent(UISortingLayer sortingLayer) const {
    ParentCanvas* canvas = GetParentCanvas(sortingLayer);
    engine::ui::RectTransform* content = canvas != nullptr ? canvas->GetParentRect() : nullptr;
    return content != nullptr ? &content->GetGameObject() : nullptr;
}

void UILayerManager::SetLayer(engine::ui::RectTransform& rectTransform, UISortingLayer sortingLayer, bool resetTransform) {
    // When the layer is not built, the rectangle stays under its present parent.
    if (ParentCanvas* canvas = GetParentCanvas(sortingLayer)) canvas->SetChild(rectTransform, resetTransform);
}

void UILayerManager::SetLayerPlaneDistance(UISortingLayer uiSortingLayer, float distance) {
    // Looks the layer up directly instead of through GetParentCanvas, so an out-of-range error
    // names this method's own argument.
    engine::GameObject* layer = _layers[LayerIndex(uiSortingLayer, "uiSortingLayer")].Get();
    if (ParentCanvas* canvas = layer != nullptr ? layer->GetComponent<ParentCanvas>() : nullptr)
        canvas->SetPlaneDistance(distance);
}

void UILayerManager::SetParent(engine::Transform* parentTransform) {
    // All layers hang under the root, so moving it carries the whole interface along.
    if (engine::GameObject* root = _root.Get()) root->GetTransform().SetParent(parentTransform, false);
}

engine::GameObject* UILayerManager::Place(engine::GameObject* view, UISortingLayer layer) {
    if (view == nullptr) return nullptr;
    // Rectangles go through the canvas and have their transform reset; an object with a plain
    // transform is only parented to the layer's content. A null view passes through as null, so
    // the caller can store the result directly.
    if (engine::ui::RectTransform* rect = RectOf(view)) {
        SetLayer(*rect, layer, true);
    } else if (engine::GameObject* parent = GetLayerParent(layer)) {
        view->SetParent(parent);
    }
    return view;
}

// ---- overlays ----

PopupOverlay* UILayerManager::GetOverlay() const {
    engine::GameObject* overlay = _overlay.Get();
    return overlay != nullptr ? overlay->GetComponent<PopupOverlay>() : nullptr;
}

PopupOverlay* UILayerManager::GetPanelOverlay() const {
    engine::GameObject* overlay = _panelOverlay.Get();
    return overlay != nullptr ? overlay->GetComponent<PopupOverlay>() : nullptr;
}

engine::ui::Image* UILayerManager::GetOverlayImage() const {
    PopupOverlay* overlay = GetOverlay();
    return overlay != nullptr ? overlay->GetImage() : nullptr;
}

engine::ui::Image* UILayerManager::GetPanelOverlayImage() const {
    PopupOverlay* overlay = GetPanelOverlay();
    return overlay != nullptr ? overlay->GetImage() : nullptr;
}

void UILayerManager::ActivateOverlay(bool isActive, Action handleOverlayPointerUp, Action handleOverlayPointerDown,
                                     float duration, bool isAllBlack, float opacity, SoundType clickSoundType,
                                     bool isHapticEnabled) {
    if (PopupOverlay* overlay = GetOverlay()) {
        // Activate takes isAllBlack last, while this method takes it before opacity. Bools and
        // floats convert silently, so a swapped argument would still compile.
        overlay->Activate(isActive, std::move(handleOverlayPointerUp), std::move(handleOverlayPointerDown), duration, opacity,
                          clickSoundType, isHapticEnabled, isAllBlack);
    }
}

void UILayerManager::ActivatePanelOverlay(bool isActive, Action handleOverlayPointerUp, Action handleOverlayPointerDown,
                                          float duration, bool isAllBlack, float opacity, SoundType clickSoundType,
                                          bool isHapticEnabled) {
    if (PopupOverlay* overlay = GetPanelOverlay()) {
        // Uses the same argument order as ActivateOverlay, but acts on the overlay that lies
        // beneath the Panel layer.
        overlay->Activate(isActive, std::move(handleOverlayPointerUp), std::move(handleOverlayPointerDown), duration, opacity,
                          clickSoundType, isHapticEnabled, isAllBlack);
    }
}

void UILayerManager::FadeOutOverlay(float fadeDuration) {
    if (PopupOverlay* overlay = GetOverlay()) overlay->FadeOut(fadeDuration);
    // The move home follows as soon as FadeOut returns, not from a completion callback, and keeps
    // the overlay's active state.
    SetOverlayObjectLayerToDefault();
}

void UILayerManager::UpdateOverlayObjectLayer(UISortingLayer sortingLayer) {
    if (engine::ui::RectTransform* rect = RectOf(_overlay.Get())) {
        // A move must neither show nor hide the overlay, so its own active flag is read first and
        // put back at the end.
        const bool wasActive = rect->GetGameObject().ActiveSelf();
        SetLayer(*rect, sortingLayer, true);
        // The transform was reset under a new parent, so the overlay is stretched again to cover
        // that layer.
        rect->Stretch();
        rect->GetGameObject().SetActive(wasActive);
    }
}

void UILayerManager::SetOverlayObjectLayerToDefault() { UpdateOverlayObjectLayer(UISortingLayer::Overlay); }

// ---- fixed contents ----

BannerBackground* UILayerManager::GetBannerBackground() const {
    engine::GameObject* banner = _bannerBackground.Get();
    return banner != nullptr ? banner->GetComponent<BannerBackground>() : nullptr;
}

void UILayerManager::ToggleBannerBackground(bool isActive, float height) {
    if (ParentCanvas* canvas = GetParentCanvas(UISortingLayer::BannerBackground)) canvas->ActivateParent(isActive);
    // The height is passed on even when the canvas is being switched off, so a caller must give a
    // meaningful value in both cases.
    if (BannerBackground* banner = GetBannerBackground()) banner->UpdateHeight(height);
}
