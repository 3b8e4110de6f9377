/*
 * Connects the game to its screens: it initialises panel and popup controllers from the screen
 * registry, keeps a name-to-controller map for popups, and forwards overlay, layer and queue calls
 * to the managers that do the work. Start-up has a fixed order: CreateMembers empties the
 * registry, controllers are installed, DeclareMembers walks them for injection, and Initialize
 * then registers templates before it requests views. A popup request goes from its key through the
 * map to a controller, is checked for a view, and only then reaches the queue. The saga road is
 * reached through a separate pointer set from outside, which may be null.
 */
#include "Core/UISystem/Managers/UIManager.h"

#include <utility>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopup.h"
#include "Core/UISystem/Interfaces/IPanelIndicators.h"
#include "Core/UISystem/Interfaces/ISagaJourneyPanel.h"
#include "Core/UISystem/Interfaces/IToastText.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
constexpr const char* LOG_TAG = "UIManager";
constexpr const char* COLLECT_SPAWN_NAME = "CollectSpawn";
constexpr const char* SAGA_PANEL_SOURCE = "MainPanelController";
}  // namespace

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

// ---- lifecycle ----

void UIManager::DeclareMembers(InjectionMembers& members) {
    members.Of<UIManager, VorelManager>().Inject(_uiLayerManager).Inject(_popupQueueService).InjectOptional(_toastText);
    // Injection reaches the screen controllers only through this walk, so a controller installed
    // after it is not visited here. The toast above is optional, which is why its users test for
    // null.
    for (const auto& entry : _screens.Entries()) members.Walk(entry->Controller);
}

void UIManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    // The map holds raw pointers to controllers, so it is emptied together with the registry they
    // were installed in; otherwise lookups could return controllers of the previous set.
    _popupDictionary.clear();
    _screens.Clear();
}

void UIManager::Initialize() {
    _uiCamera = _uiLayerManager != nullptr ? _uiLayerManager->GetUICamera() : nullptr;
    // Falls back to the main camera when there is no layer manager or it has no camera yet. The
    // pointer is kept from here on, and WorldToLocalPoint projects with it.
    if (_uiCamera == nullptr) _uiCamera = engine::ui::Camera::Main();
    // Templates go in before InitializePanels and InitializePopups, which ask for views by name.
    RegisterViewTemplates();
    if (_popupQueueService != nullptr) {
        // Gives the queue a way to switch the popup overlay off at once: duration 0, no handlers,
        // no haptics. The opacity 150/255 is about 0.59. The callback captures this manager, so
        // Reset takes it back.
        _popupQueueService->SetOverlayOff(
            [this] { ActivateOverlay(false, nullptr, nullptr, 0.0f, 150.0f / 255.0f, SoundType::Undefined, false); });
    }
    InitializePanels();
    InitializePopups();
}

void UIManager::Reset() {
    _popupDictionary.clear();
    if (_popupQueueService != nullptr) _popupQueueService->SetOverlayOff(nullptr);
}

void UIManager::RegisterViewTemplates() {
    for (const auto& entry : _screens.Entries()) {
        if (entry->RegisterTemplate) entry->RegisterTemplate();
    }
}

void UIManager::InitializePanels() {
    ResourcesScope* resources = GetResourcesScope();
    for (const auto& entry : _screens.Entries()) {
        if (entry->Panel == nullptr) continue;
        // Without a resources scope the controller is still initialised, but with a null view.
        // HasPanelView then tells callers whether the panel has a view to open.
        BasePanel* panel = resources != nullptr ? resources->GetPanel<BasePanel>(entry->ViewName) : nullptr;
        entry->Panel->Initialize(panel);
    }
}

void UIManager::InitializePopups() {
    for (const auto& entry : _screens.Entries()) {
        // Kind decides which concrete type the queueable is cast to, so it must match the
        // installed controller's class. Entries of other kinds are passed over.
        if (entry->Kind == ScreenKind::Popup) {
            InitializePopup(*static_cast<BasePopupController*>(dynamic_cast<BasePopupController*>(entry->Queueable)),
                            entry->ViewName);
        } else if (entry->Kind == ScreenKind::FullScreenPopup) {
            InitializeFullScreenPopup(*dynamic_cast<BaseFullScreenPopupController*>(entry->Queueable), entry->ViewName);
        }
    }
}

void UIManager::InitializePopup(BasePopupController& controller, const std::string& viewName) {
    // The controller receives this manager and its view name before Initialize runs, and enters
    // the map last, so a lookup during its set-up does not find it yet.
    controller.CreateMembers(*this, viewName);
    controller.Initialize();
    RegisterPopupController(viewName, &controller);
}

void UIManager::InitializeFullScreenPopup(BaseFullScreenPopupController& controller, const std::string& viewName) {
    // Full-screen popups take the manager and the view name in two separate calls, both of which
    // precede Initialize.
    controller.CreateMembers(*this);
    controller.CreateMembers(viewName);
    controller.Initialize();
    RegisterPopupController(viewName, &controller);
}

bool UIManager::HasPanelView(std::string_view viewName) const {
    const BasePanelController* panel = GetPanelController(viewName);
    return panel != nullptr && panel->GetPanel() != nullptr;
}

bool UIManager::HasPopupView(std::string_view viewName) const {
    IQueueableController* controller = GetPopupController(viewName);
    // The map stores only the queueable interface, so the view is asked for through the concrete
    // type. An unknown name gives a null controller, both casts then give null, and the answer is
    // false.
    if (const auto* popup = dynamic_cast<const BasePopupController*>(controller)) return popup->GetPopup() != nullptr;
    if (const auto* full = dynamic_cast<const BaseFullScreenPopupController*>(controller))
        return full->GetFullScreenPopup() != nullptr;
    return false;
}

PopupOverlay* UIManager::GetPopupOverlay() const { return _uiLayerManager != nullptr ? _uiLayerManager->GetOverlay() : nullptr; }

// ---- layers and coordinates ----

engine::GameObject* UIManager::GetLayerParent(UISortingLayer layer) const {
    return _uiLayerManager != nullptr ? _uiLayerManager->GetLayerParent(layer) : nullptr;
}

engine::Vector2 UIManager::WorldToLocalPoint(const engine::ui::RectTransform& parent, engine::Vector3 worldPosition) const {
    // Two steps, possibly with two cameras: the interface camera projects the world position to
    // the screen, then the canvas's own event camera maps that screen point into the rectangle.
    // Using one camera for both would shift the result wherever the two differ.
    const engine::Vector2 screenPoint = engine::ui::RectTransformUtility::WorldToScreenPoint(_uiCamera, worldPosition);
    // The screen point goes into the rectangle through the camera its own canvas draws with.
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(parent.GetGameObject());
    const engine::ui::Camera* canvasCamera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
    engine::Vector2 local{};
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint, canvasCamera, local);
    return local;
}

engine::Transform* UIManager::PlaceCollectSpawn(engine::Vector3 worldPosition) {
    // One spawn object is shared by successive calls, so a later call also moves the transform an
    // earlier caller still holds. The weak reference reads null once the object is destroyed, and
    // a new one is then built.
    engine::GameObject* spawn = _collectSpawn.Get();
    if (spawn == nullptr) {
        engine::GameObject* layer = GetLayerParent(UISortingLayer::Animation);
        if (layer == nullptr) return nullptr;
        spawn = &engine::GameObject::CreateWith<engine::ui::RectTransform>(COLLECT_SPAWN_NAME, nullptr);
        // The world position is not preserved here because the line after the block sets it on new
        // and reused objects alike.
        spawn->SetParent(layer, false);
        _collectSpawn = spawn;
    }
    spawn->GetTransform().SetPosition(worldPosition);
    return &spawn->GetTransform();
}

void UIManager::SetLayer(engine::ui::RectTransform& rectTransform, UISortingLayer sortingLayer, bool resetTransform,
                         engine::Transform* parentTransform) {
    if (_uiLayerManager != nullptr) _uiLayerManager->SetLayer(rectTransform, sortingLayer, resetTransform);
    // Runs after the layer change so that the pose set there is the one kept under the new parent.
    // It also runs when there is no layer manager.
    if (parentTransform != nullptr) rectTransform.GetGameObject().SetParent(&parentTransform->GetGameObject(), true);
}

void UIManager::ActivateOverlay(bool usesOverlay, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                                float opacity, SoundType clickSoundType, bool isHapticEnabled) {
    if (_uiLayerManager == nullptr) return;
    // The false after duration is isAllBlack: callers of this manager get the dimming by opacity
    // and cannot ask for the all-black form.
    _uiLayerManager->ActivateOverlay(usesOverlay, std::move(handleOverlayPointerUp), std::move(handleOverlayPointerDown),
                                     duration, false, opacity, clickSoundType, isHapticEnabled);
}

void UIManager::ActivatePanelOverlay(bool usesOverlay, Action handleOverlayPointerUp, Action handleOverlayPointerDown,
                                     float duration, float opacity, SoundType clickSoundType, bool isHapticEnabled) {
    if (_uiLayerManager == nullptr) return;
    _uiLayerManager->ActivatePanelOverlay(usesOverlay, std::move(handleOverlayPointerUp), std::move(handleOverlayPointerDown),
                                          duration, false, opacity, clickSoundType, isHapticEnabled);
}

// ---- the popup registry and queue ----

void UIManager::RegisterPopupController(const std::string& popupKey, IQueueableController* controller) {
    if (controller == nullptr) return;
    // emplace leaves an existing entry alone, so a controller registered under a key before
    // Initialize keeps it even when an installed screen has the same view name.
    _popupDictionary.emplace(popupKey, controller);
}

IQueueableController* UIManager::GetPopupController(std::string_view popupKey) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = _popupDictionary.find(popupKey);
    return it != _popupDictionary.end() ? it->second : nullptr;
}

void UIManager::AddPopupQueue(std::string_view popupKey, std::shared_ptr<IQueueableOpenData> popupOpenData, int priority) {
    IQueueableController* controller = GetPopupController(popupKey);
    if (controller == nullptr) {
        // A request nothing can answer is a fault of the caller, never a quiet no-op.
        TavrixLog::ErrorLog(fmt::format("No popup is registered as \"{0}\"; the request is dropped.", popupKey), LOG_TAG);
        return;
    }
    // The view is checked before the queue service, so the player gets the toast even when there
    // is no queue to add to.
    if (!controller->HasView()) {
        // Queued, it would be skipped when its turn came and the press would go unanswered.
        ShowScreenNotAvailable(popupKey);
        return;
    }
    if (_popupQueueService == nullptr) return;
    _popupQueueService->AddPopup(controller, std::move(popupOpenData), priority);
}

bool UIManager::CanOpenPopup(std::string_view popupKey) const {
    const IQueueableController* controller = GetPopupController(popupKey);
    return controller != nullptr && controller->HasView();
}

void UIManager::ShowScreenNotAvailable(std::string_view viewName, std::string_view messageKey) {
    TavrixLog::WarningLog(fmt::format("The {0} has no view yet; the player is told it is not available.", viewName), LOG_TAG);
    // The log line is written in either case; the toast appears only when the scope supplied one.
    if (_toastText != nullptr) _toastText->ShowToastText(LocalizationSystem::Localize(messageKey));
}

void UIManager::HidePopup() {
    // This and the queue calls below do nothing without a queue service, and the two queries then
    // answer false.
    if (_popupQueueService != nullptr) _popupQueueService->HidePopup();
}
void UIManager::ClearQueue() {
    if (_popupQueueService != nullptr) _popupQueueService->ClearQueue();
}
void UIManager::HoldPopupQueue() {
    if (_popupQueueService != nullptr) _popupQueueService->HoldPopupQueue();
}
void UIManager::ReleasePopupQueue() {
    if (_popupQueueService != nullptr) _popupQueueService->ReleasePopupQueue();
}
void UIManager::WaitPopupQueueActions() {
    if (_popupQueueService != nullptr) _popupQueueService->WaitPopupQueueActions();
}
void UIManager::ResumePopupQueueActions() {
    if (_popupQueueService != nullptr) _popupQueueService->ResumePopupQueueActions();
}
bool UIManager::IsAnyPopupOpen() const { return _popupQueueService != nullptr && _popupQueueService->IsAnyPopupOpen(); }
bool UIManager::IsAnyVisiblePopupOpen() const {
    return _popupQueueService != nullptr && _popupQueueService->IsAnyVisiblePopupOpen();
}
bool UIManager::PressTopPanelBackKeyButton() {
    // A full-screen popup over the panels takes the key first (its own closers go before this).
    for (const auto& entry : _screens.Entries()) {
        if (entry->Kind == ScreenKind::FullScreenPopup && entry->Queueable != nullptr && entry->Queueable->IsOpen()) return false;
    }
    engine::GameObject* layer = GetLayerParent(UISortingLayer::Panel);
    if (layer == nullptr) return false;
    // A panel is moved to the end of its layer when it shows: the last open one is on top.
    for (int i = layer->ChildCount() - 1; i >= 0; --i) {
        const engine::GameObject& child = layer->GetChild(i);
        const BasePanel* panel = child.ActiveSelf() ? child.GetComponent<BasePanel>() : nullptr;
        // Inactive children and children without a BasePanel are skipped. The first active panel
        // found decides the outcome: if its button is missing or cannot be pressed, the search
        // stops with false and no panel beneath it receives the key.
        if (panel == nullptr) continue;
        engine::ui::Button* button = panel->GetBackKeyButton();
        if (button == nullptr || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
        button->Press();
        return true;
    }
    return false;
}

void UIManager::TryHideActivePopup() {
    if (_popupQueueService != nullptr) _popupQueueService->TryHideActivePopup();
}

// ---- both panels' coin holders and weekend indicators ----

void UIManager::ToggleFreePackNotification(bool state) {
    for (const auto& entry : _screens.Entries()) {
        // The cast gives null both for entries without a panel and for panels without indicators,
        // so only controllers that implement IPanelIndicators are called.
        if (auto* panel = dynamic_cast<IPanelIndicators*>(entry->Panel)) panel->ToggleCoinHolderNotification(state);
    }
}

void UIManager::RefreshWeekendEventIndicatorView(bool isInstant) {
    for (const auto& entry : _screens.Entries()) {
        if (auto* panel = dynamic_cast<IPanelIndicators*>(entry->Panel)) panel->RefreshWeekendEventIndicatorView(isInstant);
    }
}

// ---- saga journey ----

void UIManager::ShowOverActiveSagaJourneyPopup(IQueueableController& popupController, std::shared_ptr<PopupOpenData> openData) {
    if (!popupController.HasView()) {
        ShowScreenNotAvailable(popupController.GetControllerName());
        return;
    }
    // Missing data is replaced by a default object, since the flag below needs somewhere to live.
    // With data supplied, the flag is set on the caller's shared object and stays set if that
    // object is used again.
    if (openData == nullptr) openData = std::make_shared<PopupOpenData>();
    openData->ExcludeFromQueue = true;
    popupController.Show(std::move(openData));
}

void UIManager::ShowSagaJourneyPanelAfterLevel() {
    if (_sagaJourneyPanel == nullptr) {
        TavrixLog::WarningLog("No saga journey panel is registered; the saga road cannot be shown.", LOG_TAG);
        return;
    }
    // An open panel is left as it is, including its input lock. Otherwise the lock set below stays
    // until UnlockSagaJourneyPanelAfterLevelEnd lifts it, so the two calls belong together.
    if (_sagaJourneyPanel->IsSagaJourneyPanelOpen()) return;
    _sagaJourneyPanel->ShowSagaJourneyPanel(SAGA_PANEL_SOURCE);
    _sagaJourneyPanel->BringToFront();
    _sagaJourneyPanel->SetTransitionInputLocked(true);
}

void UIManager::UnlockSagaJourneyPanelAfterLevelEnd() {
    if (_sagaJourneyPanel != nullptr && _sagaJourneyPanel->IsSagaJourneyPanelOpen())
        _sagaJourneyPanel->SetTransitionInputLocked(false);
}

engine::Routine UIManager::HideSagaJourneyPanel() {
    // The local copy keeps the check, the raise and the hide on the same panel, even if
    // SetSagaJourneyPanel changes the member meanwhile.
    ISagaJourneyPanel* panel = _sagaJourneyPanel;
    if (panel == nullptr || !panel->IsSagaJourneyPanelOpen()) co_return;
    panel->BringToFront();
    co_await panel->HideSagaJourneyPanel();
}

void UIManager::CloseSagaJourneyPanel() {
    if (_sagaJourneyPanel == nullptr || !_sagaJourneyPanel->IsSagaJourneyPanelOpen()) return;
    // The caller gets no handle to the hide; code that must continue after it should await
    // HideSagaJourneyPanel instead. That routine checks again that the panel is open.
    GetNewTask([this] { return HideSagaJourneyPanel(); })->Start();
}
