#include "Core/UISystem/Managers/UIManager.h"

#include <utility>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Interfaces/ISagaJourneyPanel.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "Core/UISystem/Popup/PopupOpenData.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopup.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupController.h"
#include "GameplayScope/UI/BonusLevelIntroPopup/BonusLevelIntroPopupOpenData.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelOpenData.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopup.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupController.h"
#include "GameplayScope/UI/InterstitialRewardPopup/InterstitialRewardPopupOpenData.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupOpenData.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopup.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupController.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedPopupOpenData.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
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
    members.Of<UIManager, VorelManager>()
        .Inject(_cameraManager)
        .Inject(_uiLayerManager)
        .Inject(_popupQueueService)
        .InjectOptional(_uiFeedback)
        .Walk(_inGamePanelController)
        .Walk(_inGameDictionaryPopupController)
        .Walk(_inGameSettingsPopupController)
        .Walk(_interstitialRewardPopupController)
        .Walk(_sagaWordsCollectedPopupController)
        .Walk(_sagaJourneyWinFullScreenPopupController)
        .Walk(_bonusLevelIntroPopupController);
}

void UIManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _popupDictionary.clear();
    _inGamePanelController = std::make_unique<InGamePanelController>();
    _inGamePanelController->CreateMembers(*this);
    _inGameDictionaryPopupController = std::make_unique<InGameDictionaryPopupController>();
    _inGameSettingsPopupController = std::make_unique<InGameSettingsPopupController>();
    _interstitialRewardPopupController = std::make_unique<InterstitialRewardPopupController>();
    _sagaWordsCollectedPopupController = std::make_unique<SagaWordsCollectedPopupController>();
    _sagaJourneyWinFullScreenPopupController = std::make_unique<SagaJourneyWinFullScreenPopupController>();
    _bonusLevelIntroPopupController = std::make_unique<BonusLevelIntroPopupController>();
}

void UIManager::Initialize() {
    _uiCamera = _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
    RegisterViewTemplates();
    EnsureLayerScalers();
    BuildPopupOverlay();
    if (_popupQueueService != nullptr) {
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
    InGamePanel::RegisterTemplate();
    InGameDictionaryPopup::RegisterTemplate();
    InGameSettingsPopup::RegisterTemplate();
    InterstitialRewardPopup::RegisterTemplate();
    SagaWordsCollectedPopup::RegisterTemplate();
    SagaJourneyWinFullScreenPopup::RegisterTemplate();
    BonusLevelIntroPopup::RegisterTemplate();
}

void UIManager::InitializePanels() {
    ResourcesScope* resources = GetResourcesScope();
    BasePanel* panel = resources != nullptr ? resources->GetPanel<BasePanel>(InGamePanel::VIEW_NAME) : nullptr;
    _inGamePanelController->Initialize(panel);
}

void UIManager::InitializePopups() {
    auto initializePopup = [this](BasePopupController& controller, const char* viewName) {
        controller.CreateMembers(*this, viewName);
        controller.Initialize();
        RegisterPopupController(viewName, &controller);
    };
    auto initializeFullScreenPopup = [this](BaseFullScreenPopupController& controller, const char* viewName) {
        controller.CreateMembers(*this);
        controller.CreateMembers(std::string(viewName));
        controller.Initialize();
        RegisterPopupController(viewName, &controller);
    };
    initializePopup(*_inGameDictionaryPopupController, InGameDictionaryPopupController::VIEW_NAME);
    initializePopup(*_inGameSettingsPopupController, InGameSettingsPopupController::VIEW_NAME);
    initializePopup(*_interstitialRewardPopupController, InterstitialRewardPopupController::VIEW_NAME);
    initializePopup(*_sagaWordsCollectedPopupController, SagaWordsCollectedPopupController::VIEW_NAME);
    initializeFullScreenPopup(*_sagaJourneyWinFullScreenPopupController, SagaJourneyWinFullScreenPopupController::VIEW_NAME);
    initializePopup(*_bonusLevelIntroPopupController, BonusLevelIntroPopupController::VIEW_NAME);
}

void UIManager::EnsureLayerScalers() {
    // Screens are laid out on the 1170 x 2532 reference canvas fitted to the screen height.
    for (size_t i = 0; i < UI_SORTING_LAYER_NAMES.size(); ++i) {
        engine::GameObject* layer = GetLayerParent(static_cast<UISortingLayer>(i));
        if (layer == nullptr || layer->GetComponent<engine::ui::CanvasScaler>() != nullptr) continue;
        auto& scaler = layer->AddComponent<engine::ui::CanvasScaler>();
        scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
        scaler.SetMatchWidthOrHeight(1.0f);
        scaler.Apply();
    }
}

void UIManager::BuildPopupOverlay() {
    if (_popupOverlay.IsAlive()) return;
    if (engine::GameObject* layer = GetLayerParent(UISortingLayer::Overlay)) {
        PopupOverlay& overlay = PopupOverlay::Create(*layer);
        overlay.SetFeedback(_uiFeedback);
        _popupOverlay = &overlay.GetGameObject();
    }
}

PopupOverlay* UIManager::GetPopupOverlay() const {
    engine::GameObject* overlay = _popupOverlay.Get();
    return overlay != nullptr ? overlay->GetComponent<PopupOverlay>() : nullptr;
}

// ---- layers and coordinates ----

engine::GameObject* UIManager::GetLayerParent(UISortingLayer layer) const {
    return _uiLayerManager != nullptr ? _uiLayerManager->GetLayer(layer) : nullptr;
}

engine::Vector2 UIManager::WorldToLocalPoint(const engine::ui::RectTransform& parent, engine::Vector3 worldPosition) const {
    const engine::Vector2 screenPoint = engine::ui::RectTransformUtility::WorldToScreenPoint(_uiCamera, worldPosition);
    // The screen point goes into the rectangle through the camera its own canvas draws with.
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(parent.GetGameObject());
    const engine::ui::Camera* canvasCamera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
    engine::Vector2 local{};
    engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint, canvasCamera, local);
    return local;
}

engine::Transform* UIManager::PlaceCollectSpawn(engine::Vector3 worldPosition) {
    engine::GameObject* spawn = _collectSpawn.Get();
    if (spawn == nullptr) {
        engine::GameObject* layer = GetLayerParent(UISortingLayer::Animation);
        if (layer == nullptr) return nullptr;
        spawn = &engine::GameObject::CreateWith<engine::ui::RectTransform>(COLLECT_SPAWN_NAME, nullptr);
        spawn->SetParent(layer, false);
        _collectSpawn = spawn;
    }
    spawn->GetTransform().SetPosition(worldPosition);
    return &spawn->GetTransform();
}

void UIManager::SetLayer(engine::ui::RectTransform& rectTransform, UISortingLayer sortingLayer, bool resetTransform,
                         engine::Transform* parentTransform) {
    if (engine::GameObject* layer = GetLayerParent(sortingLayer)) {
        rectTransform.GetGameObject().SetParent(layer, !resetTransform);
        if (resetTransform) {
            rectTransform.SetLocalPosition({0.0f, 0.0f, 0.0f});
            rectTransform.SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
    if (parentTransform != nullptr) rectTransform.GetGameObject().SetParent(&parentTransform->GetGameObject(), true);
}

void UIManager::ActivateOverlay(bool usesOverlay, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                                float opacity, SoundType clickSoundType, bool isHapticEnabled) {
    if (PopupOverlay* overlay = GetPopupOverlay()) {
        overlay->Activate(usesOverlay, std::move(handleOverlayPointerUp), std::move(handleOverlayPointerDown), duration, opacity,
                          clickSoundType, isHapticEnabled);
    }
}

// ---- the popup registry and queue ----

void UIManager::RegisterPopupController(const std::string& popupKey, IQueueableController* controller) {
    if (controller == nullptr) return;
    _popupDictionary.emplace(popupKey, controller);
}

IQueueableController* UIManager::GetPopupController(std::string_view popupKey) const {
    auto it = _popupDictionary.find(popupKey);
    return it != _popupDictionary.end() ? it->second : nullptr;
}

void UIManager::AddPopupQueue(std::string_view popupKey, std::shared_ptr<IQueueableOpenData> popupOpenData, int priority) {
    IQueueableController* controller = GetPopupController(popupKey);
    if (controller == nullptr || _popupQueueService == nullptr) return;
    _popupQueueService->AddPopup(controller, std::move(popupOpenData), priority);
}

void UIManager::HidePopup() {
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
void UIManager::TryHideActivePopup() {
    if (_popupQueueService != nullptr) _popupQueueService->TryHideActivePopup();
}

// ---- queued popups ----

void UIManager::ShowSagaWordsCollectedPopup(const SagaWordsCollectedPopupOpenData& openData) {
    AddPopupQueue(SagaWordsCollectedPopupController::VIEW_NAME, std::make_shared<SagaWordsCollectedPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowInGameDictionaryPopup(const InGameDictionaryPopupOpenData& openData) {
    const DataScope* data = GetDataScope();
    if (data == nullptr || !data->IsDictionaryAvailable()) return;
    AddPopupQueue(InGameDictionaryPopupController::VIEW_NAME, std::make_shared<InGameDictionaryPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowInterstitialRewardPopup(const InterstitialRewardPopupOpenData& openData) {
    AddPopupQueue(InterstitialRewardPopupController::VIEW_NAME, std::make_shared<InterstitialRewardPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowBonusLevelIntroPopup(const BonusLevelIntroPopupOpenData& openData) {
    AddPopupQueue(BonusLevelIntroPopupController::VIEW_NAME, std::make_shared<BonusLevelIntroPopupOpenData>(openData),
                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

void UIManager::ShowShopPopup(bool openedFromGameplay) {
    auto openData = std::make_shared<PopupOpenData>();
    openData->Source = openedFromGameplay ? "gameplay" : "main_menu";
    AddPopupQueue("ShopPopup", std::move(openData), PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// ---- the in-game panel ----

void UIManager::ShowInGamePanel(const InGamePanelOpenData& openData) { _inGamePanelController->Show(openData); }

engine::Routine UIManager::HideInGamePanel() { co_await _inGamePanelController->Hide(nullptr); }

bool UIManager::IsInGamePanelOpen() const { return _inGamePanelController->IsOpen(); }
bool UIManager::IsInGamePanelStable() const { return _inGamePanelController->IsStable(); }
void UIManager::PlayLevelWinOutroAnimation() { _inGamePanelController->PlayLevelWinOutroAnimation(); }
void UIManager::RefreshInGameDictionaryButton() { _inGamePanelController->RefreshDictionaryButton(); }
void UIManager::ShowDuplicateExtraWordTooltip(const std::u16string& extraWord) {
    _inGamePanelController->ShowDuplicateExtraWordTooltip(extraWord);
}
void UIManager::ShowNoThreeLetterNotification(float gridBackgroundTopWorldY) {
    _inGamePanelController->ShowNoThreeLetterNotification(gridBackgroundTopWorldY);
}
void UIManager::ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey) {
    _inGamePanelController->ShowGridTopNotification(gridBackgroundTopWorldY, localizationKey);
}
engine::Transform* UIManager::GetExtraWordViewTransform() const { return _inGamePanelController->GetExtraWordViewTransform(); }
engine::ui::RectTransform* UIManager::GetExtraWordViewRectTransform() const {
    return _inGamePanelController->GetExtraWordViewRectTransform();
}
void UIManager::SetExtraWordViewVisible(bool isVisible) { _inGamePanelController->SetExtraWordViewVisible(isVisible); }
void UIManager::SetExtraWordViewTutorialClickMode(bool enabled) { _inGamePanelController->SetExtraWordViewTutorialClickMode(enabled); }
void UIManager::RefreshExtraWordView() { _inGamePanelController->RefreshExtraWordView(); }
void UIManager::SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled) {
    _inGamePanelController->SetBoosterViewTutorialClickMode(boosterType, enabled);
}
engine::ui::RectTransform* UIManager::GetBoosterViewRectTransform(BoosterType boosterType) const {
    return _inGamePanelController->GetBoosterViewRectTransform(boosterType);
}
void UIManager::RefreshInGameBoosterViews() { _inGamePanelController->RefreshInGameBoosterViews(); }
void UIManager::RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) {
    _inGamePanelController->RefreshDailyPuzzleProgressView(shouldDelayProgressTextUpdate);
}
engine::Transform* UIManager::GetDailyPuzzleProgressCurrencyTransform() const {
    return _inGamePanelController->GetDailyPuzzleProgressCurrencyTransform();
}
void UIManager::PlayDailyPuzzleCurrencyHitAnimation() { _inGamePanelController->PlayDailyPuzzleCurrencyHitAnimation(); }
ITimerText* UIManager::GetBonusLevelTimerText() const { return _inGamePanelController->GetBonusLevelTimerText(); }
void UIManager::HideBonusLevelTimer() { _inGamePanelController->HideBonusLevelTimer(); }
engine::Transform* UIManager::GetWeekendEventIndicatorTransform() const {
    return _inGamePanelController->GetWeekendEventIndicatorTransform();
}
void UIManager::RefreshWeekendEventIndicatorView(bool isInstant) {
    _inGamePanelController->RefreshWeekendEventIndicatorView(isInstant);
}
CoinHolderView* UIManager::GetInGameCoinHolder() const { return _inGamePanelController->GetInGameCoinHolder(); }
engine::Transform* UIManager::GetInGameCoinHolderImageTransform() const {
    return _inGamePanelController->GetInGameCoinHolderImageTransform();
}
void UIManager::UpdateInGameCoinAmount(int amount) { _inGamePanelController->UpdateInGameCoinAmount(amount); }
void UIManager::ToggleFreePackNotification(bool state) { _inGamePanelController->ToggleCoinHolderNotification(state); }

// ---- saga journey ----

void UIManager::ShowOverActiveSagaJourneyPopup(IQueueableController& popupController, std::shared_ptr<PopupOpenData> openData) {
    if (openData == nullptr) openData = std::make_shared<PopupOpenData>();
    openData->ExcludeFromQueue = true;
    popupController.Show(std::move(openData));
}

void UIManager::ShowSagaJourneyWinFullScreenPopup(const SagaJourneyWinFullScreenPopupOpenData& openData) {
    ShowOverActiveSagaJourneyPopup(*_sagaJourneyWinFullScreenPopupController,
                                   std::make_shared<SagaJourneyWinFullScreenPopupOpenData>(openData));
}

bool UIManager::IsSagaJourneyWinFullScreenPopupOpen() const { return _sagaJourneyWinFullScreenPopupController->IsOpen(); }

void UIManager::HideSagaJourneyWinFullScreenPopup(Action onCompleted) {
    if (_sagaJourneyWinFullScreenPopupController->IsOpen()) {
        _sagaJourneyWinFullScreenPopupController->HideWithFade(std::move(onCompleted));
        return;
    }
    if (onCompleted) onCompleted();
}

void UIManager::ShowSagaJourneyPanelAfterLevel() {
    if (_sagaJourneyPanel == nullptr) {
        TavrixLog::WarningLog("No saga journey panel is registered; the saga road cannot be shown.", LOG_TAG);
        return;
    }
    if (_sagaJourneyPanel->IsSagaJourneyPanelOpen()) return;
    _sagaJourneyPanel->ShowSagaJourneyPanel(SAGA_PANEL_SOURCE);
    _sagaJourneyPanel->BringToFront();
    _sagaJourneyPanel->SetTransitionInputLocked(true);
}

void UIManager::UnlockSagaJourneyPanelAfterLevelEnd() {
    if (_sagaJourneyPanel != nullptr && _sagaJourneyPanel->IsSagaJourneyPanelOpen()) _sagaJourneyPanel->SetTransitionInputLocked(false);
}

engine::Routine UIManager::HideSagaJourneyPanel() {
    ISagaJourneyPanel* panel = _sagaJourneyPanel;
    if (panel == nullptr || !panel->IsSagaJourneyPanelOpen()) co_return;
    panel->BringToFront();
    co_await panel->HideSagaJourneyPanel();
}

void UIManager::CloseSagaJourneyPanel() {
    if (_sagaJourneyPanel == nullptr || !_sagaJourneyPanel->IsSagaJourneyPanelOpen()) return;
    GetNewTask([this] { return HideSagaJourneyPanel(); })->Start();
}
