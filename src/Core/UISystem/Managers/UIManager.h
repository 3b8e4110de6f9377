#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Core/UISystem/Data/SoundType.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "GameplayScope/Board/Booster/BoosterType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class BonusLevelIntroPopupController;
class CameraManager;
class IUIFeedback;
class CoinHolderView;
class IQueueableController;
class IQueueableOpenData;
class ISagaJourneyPanel;
class ITimerText;
class InGameDictionaryPopupController;
class InGamePanelController;
class InGameSettingsPopupController;
class InterstitialRewardPopupController;
class PopupOverlay;
class SagaJourneyWinFullScreenPopupController;
class SagaWordsCollectedPopupController;
class UILayerManager;
struct BonusLevelIntroPopupOpenData;
struct InGameDictionaryPopupOpenData;
struct InGamePanelOpenData;
struct InterstitialRewardPopupOpenData;
struct PopupOpenData;
struct SagaJourneyWinFullScreenPopupOpenData;
struct SagaWordsCollectedPopupOpenData;
namespace engine {
class Transform;
}
namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

// The one place through which the game opens, closes and talks to screens. It creates the
// controllers once, builds their views through the resources scope at start-up, keeps the popup
// registry keyed by view name and forwards the popup queue. The same screens serve the main menu
// and the gameplay scene. Main thread only.
class UIManager final : public VorelManager {
public:
    using Action = std::function<void()>;

    UIManager();
    ~UIManager() override;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(BaseScope& scope) override;  // the controllers
    void Initialize() override;  // after the camera manager and the UI layers: builds the views
    void Reset() override;       // clears the popup registry

    // ---- layers and coordinates ----
    engine::ui::Camera* GetUICamera() const { return _uiCamera; }
    engine::GameObject* GetLayerParent(UISortingLayer layer) const;
    // A world position through the interface camera into parent's local coordinates.
    engine::Vector2 WorldToLocalPoint(const engine::ui::RectTransform& parent, engine::Vector3 worldPosition) const;
    // "CollectSpawn" on the Animation layer, moved to worldPosition; collect effects start there.
    engine::Transform* PlaceCollectSpawn(engine::Vector3 worldPosition);
    // Moves a rectangle onto a layer (with resetTransform: zero pose), then under parentTransform
    // keeping its world position when one is given.
    void SetLayer(engine::ui::RectTransform& rectTransform, UISortingLayer sortingLayer, bool resetTransform,
                  engine::Transform* parentTransform = nullptr);
    // The dimming overlay under popups. duration 0 switches at once; opacity is 0..1.
    void ActivateOverlay(bool usesOverlay, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                         float opacity, SoundType clickSoundType, bool isHapticEnabled);
    PopupOverlay* GetPopupOverlay() const;

    // ---- the popup registry and queue ----
    // Adds a controller built elsewhere under its view name; the first registration of a key wins.
    void RegisterPopupController(const std::string& popupKey, IQueueableController* controller);
    IQueueableController* GetPopupController(std::string_view popupKey) const;
    // An unregistered key does nothing.
    void AddPopupQueue(std::string_view popupKey, std::shared_ptr<IQueueableOpenData> popupOpenData, int priority);
    void HidePopup();
    void ClearQueue();
    void HoldPopupQueue();
    void ReleasePopupQueue();
    void WaitPopupQueueActions();
    void ResumePopupQueueActions();
    bool IsAnyPopupOpen() const;
    bool IsAnyVisiblePopupOpen() const;
    void TryHideActivePopup();
    template <class TController>
    bool IsActivePopup() const {
        return _popupQueueService != nullptr && _popupQueueService->IsActivePopup<TController>();
    }

    // ---- queued popups (priority 500) ----
    void ShowSagaWordsCollectedPopup(const SagaWordsCollectedPopupOpenData& openData);
    // Nothing while the dictionary is unavailable (DataScope::IsDictionaryAvailable).
    void ShowInGameDictionaryPopup(const InGameDictionaryPopupOpenData& openData);
    void ShowInterstitialRewardPopup(const InterstitialRewardPopupOpenData& openData);
    void ShowBonusLevelIntroPopup(const BonusLevelIntroPopupOpenData& openData);
    // Queues "ShopPopup" (nothing until a shop controller is registered).
    void ShowShopPopup(bool openedFromGameplay);

    // ---- the in-game panel ----
    void ShowInGamePanel(const InGamePanelOpenData& openData);
    engine::Routine HideInGamePanel();  // ends when the panel is hidden
    bool IsInGamePanelOpen() const;
    bool IsInGamePanelStable() const;  // open, and its show or hide sequence has finished
    void PlayLevelWinOutroAnimation();
    void RefreshInGameDictionaryButton();
    void ShowDuplicateExtraWordTooltip(const std::u16string& extraWord);
    void ShowNoThreeLetterNotification(float gridBackgroundTopWorldY);
    void ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey);
    engine::Transform* GetExtraWordViewTransform() const;  // none while the panel is not built
    engine::ui::RectTransform* GetExtraWordViewRectTransform() const;
    void SetExtraWordViewVisible(bool isVisible);
    void SetExtraWordViewTutorialClickMode(bool enabled);
    void RefreshExtraWordView();
    void SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled);
    engine::ui::RectTransform* GetBoosterViewRectTransform(BoosterType boosterType) const;
    void RefreshInGameBoosterViews();
    void RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate);
    engine::Transform* GetDailyPuzzleProgressCurrencyTransform() const;
    void PlayDailyPuzzleCurrencyHitAnimation();
    ITimerText* GetBonusLevelTimerText() const;  // the label the bonus level service writes
    void HideBonusLevelTimer();
    engine::Transform* GetWeekendEventIndicatorTransform() const;
    void RefreshWeekendEventIndicatorView(bool isInstant);
    CoinHolderView* GetInGameCoinHolder() const;
    engine::Transform* GetInGameCoinHolderImageTransform() const;
    void UpdateInGameCoinAmount(int amount);
    void ToggleFreePackNotification(bool state);

    // ---- saga journey ----
    void SetSagaJourneyPanel(ISagaJourneyPanel* panel) { _sagaJourneyPanel = panel; }
    // Shown at once past the queue: ExcludeFromQueue is set on the open data.
    void ShowOverActiveSagaJourneyPopup(IQueueableController& popupController, std::shared_ptr<PopupOpenData> openData);
    void ShowSagaJourneyWinFullScreenPopup(const SagaJourneyWinFullScreenPopupOpenData& openData);
    bool IsSagaJourneyWinFullScreenPopupOpen() const;
    // Fades the win screen out, then onCompleted; when it is not open, onCompleted at once.
    void HideSagaJourneyWinFullScreenPopup(Action onCompleted);
    // Unless open: shows the saga road (source "MainPanelController"), brings it to the front and
    // locks its input for the transition.
    void ShowSagaJourneyPanelAfterLevel();
    void UnlockSagaJourneyPanelAfterLevelEnd();
    engine::Routine HideSagaJourneyPanel();  // ends at once when the panel is not open
    void CloseSagaJourneyPanel();            // HideSagaJourneyPanel as a task, when open

    // ---- controllers (tests and the tutorials) ----
    InGamePanelController* GetInGamePanelController() const { return _inGamePanelController.get(); }
    InGameDictionaryPopupController* GetInGameDictionaryPopupController() const { return _inGameDictionaryPopupController.get(); }
    SagaWordsCollectedPopupController* GetSagaWordsCollectedPopupController() const {
        return _sagaWordsCollectedPopupController.get();
    }
    BonusLevelIntroPopupController* GetBonusLevelIntroPopupController() const { return _bonusLevelIntroPopupController.get(); }
    InGameSettingsPopupController* GetInGameSettingsPopupController() const { return _inGameSettingsPopupController.get(); }
    InterstitialRewardPopupController* GetInterstitialRewardPopupController() const {
        return _interstitialRewardPopupController.get();
    }
    SagaJourneyWinFullScreenPopupController* GetSagaJourneyWinFullScreenPopupController() const {
        return _sagaJourneyWinFullScreenPopupController.get();
    }

private:
    static void RegisterViewTemplates();
    void InitializePanels();
    void InitializePopups();
    void EnsureLayerScalers();
    void BuildPopupOverlay();

    CameraManager* _cameraManager = nullptr;          // injected
    UILayerManager* _uiLayerManager = nullptr;        // injected
    PopupQueueService* _popupQueueService = nullptr;  // injected
    IUIFeedback* _uiFeedback = nullptr;               // injected when the scope has sound

    std::unique_ptr<InGamePanelController> _inGamePanelController;
    std::unique_ptr<InGameDictionaryPopupController> _inGameDictionaryPopupController;
    std::unique_ptr<InGameSettingsPopupController> _inGameSettingsPopupController;
    std::unique_ptr<InterstitialRewardPopupController> _interstitialRewardPopupController;
    std::unique_ptr<SagaWordsCollectedPopupController> _sagaWordsCollectedPopupController;
    std::unique_ptr<SagaJourneyWinFullScreenPopupController> _sagaJourneyWinFullScreenPopupController;
    std::unique_ptr<BonusLevelIntroPopupController> _bonusLevelIntroPopupController;
    ISagaJourneyPanel* _sagaJourneyPanel = nullptr;  // not owned

    engine::WeakRef<engine::GameObject> _collectSpawn;
    engine::WeakRef<engine::GameObject> _popupOverlay;  // holds the PopupOverlay
    engine::ui::Camera* _uiCamera = nullptr;
    std::map<std::string, IQueueableController*, std::less<>> _popupDictionary;
};
