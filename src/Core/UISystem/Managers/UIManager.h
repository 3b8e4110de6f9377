#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/ScreenRegistry.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

// The screens themselves live with their folders, which install them (GameplayScreens,
// MainMenuScreens, ApplicationScreens); the facades for a folder's screens are defined beside it.
enum class BoosterType : int32_t;
enum class SoundType : int32_t;
class BackgroundTransitionFullScreenPopupController;
class BonusLevelIntroPopupController;
class CameraManager;
class DailyDashService;
class CoinHolderView;
class DailyDashRewardPopupController;
class ExtraWordsPopupController;
class IQueueableController;
class IQueueableOpenData;
class ISagaJourneyPanel;
class MainPanelController;
class DailyPuzzleCompletedPanelOpenData;
class ITimerText;
class InGameDictionaryPopupController;
class InGamePanelController;
class InGameSettingsPopupController;
class InterstitialRewardPopupController;
class IToastText;
class PopupOverlay;
class SagaJourneyWinFullScreenPopupController;
class SagaWordsCollectedPopupController;
class TutorialPopupController;
class UILayerManager;
class WeekendEventRewardPopupController;
class WeekendEventService;
struct BackgroundTransitionFullScreenPopupOpenData;
struct BonusLevelIntroPopupOpenData;
struct DailyDashRewardPopupOpenData;
struct HelpCenterFullScreenPopupOpenData;
struct InGameDictionaryPopupOpenData;
struct InGamePanelOpenData;
struct InterstitialRewardPopupOpenData;
struct LanguagePanelOpenData;
struct SettingsPanelOpenData;
struct LeaderboardInfoFullScreenPopupOpenData;
struct LeaderboardJoinPopupOpenData;
struct LeaderboardRewardFullScreenPopupOpenData;
struct LeaderboardEntry;
class RewardData;
struct PopupOpenData;
struct ProfilePopupOpenData;
struct QuitGamePopupOpenData;
struct RateUsPopupOpenData;
struct RemoveAdsPopupOpenData;
struct RewardPopupOpenData;
struct SagaJourneyCollectionFullScreenPopupOpenData;
struct SagaJourneyInfoFullScreenPopupOpenData;
struct SagaJourneyPostcardDetailPopupOpenData;
struct SagaJourneyPostcardPopupOpenData;
struct SagaJourneyWinFullScreenPopupOpenData;
struct SagaWordsCollectedPopupOpenData;
struct ShareFeedbackPopupOpenData;
struct TutorialPopupOpenData;
struct WeekendEventRewardPopupOpenData;
namespace engine {
class Transform;
}
namespace engine::ui {
class Camera;
class RectTransform;
}  // namespace engine::ui

// The one place through which the game opens, closes and talks to screens. It owns the screen
// registry the folders install into, builds every view through the resources scope at start-up,
// keeps the popup registry keyed by view name and forwards the popup queue and the layers. The
// same screens serve the main menu and the gameplay scene. Main thread only.
class UIManager final : public VorelManager {
public:
    using Action = std::function<void()>;

    UIManager();
    ~UIManager() override;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(BaseScope& scope) override;  // an empty screen registry; folders install next
    void Initialize() override;                     // after the camera manager and the UI layers: builds the views
    void Reset() override;                          // clears the popup registry

    // ---- the screens ----
    // Folders install their controllers here before the scope's injection pass.
    ScreenRegistry& Screens() { return _screens; }
    const ScreenRegistry& Screens() const { return _screens; }
    // The installed controller of that class; null when its folder did not install it.
    template <class TController>
    TController* GetScreen() const {
        return _screens.Find<TController>();
    }
    BasePanelController* GetPanelController(std::string_view viewName) const { return _screens.FindPanel(viewName); }
    // Gets the controller's view from the resources scope, then registers it under viewName.
    void InitializePopup(BasePopupController& controller, const std::string& viewName);
    void InitializeFullScreenPopup(BaseFullScreenPopupController& controller, const std::string& viewName);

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
    // The dimming overlays under popups and under panels. duration 0 switches at once; opacity is 0..1.
    void ActivateOverlay(bool usesOverlay, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                         float opacity, SoundType clickSoundType, bool isHapticEnabled);
    void ActivatePanelOverlay(bool usesOverlay, Action handleOverlayPointerUp, Action handleOverlayPointerDown, float duration,
                              float opacity, SoundType clickSoundType, bool isHapticEnabled);
    PopupOverlay* GetPopupOverlay() const;

    // ---- the popup registry and queue ----
    // Adds a controller built elsewhere under its view name; the first registration of a key wins.
    void RegisterPopupController(const std::string& popupKey, IQueueableController* controller);
    IQueueableController* GetPopupController(std::string_view popupKey) const;
    // An unregistered key is a logged error; a popup without a view is not queued and the
    // player is told it is not available yet.
    void AddPopupQueue(std::string_view popupKey, std::shared_ptr<IQueueableOpenData> popupOpenData, int priority);
    // A registered popup whose view is built: what a request needs to show. Flows nobody asked
    // for check this and go on without the popup; an opener the player pressed is answered by
    // the queue itself.
    bool CanOpenPopup(std::string_view popupKey) const;
    // The answer to a press whose screen this build does not have yet: a toast of messageKey
    // (localised) and a log line, instead of nothing.
    void ShowScreenNotAvailable(std::string_view viewName, std::string_view messageKey = SCREEN_NOT_AVAILABLE_KEY);
    static constexpr const char* SCREEN_NOT_AVAILABLE_KEY = "id_coming_soon";
    void HidePopup();
    void ClearQueue();
    void HoldPopupQueue();
    void ReleasePopupQueue();
    void WaitPopupQueueActions();
    void ResumePopupQueueActions();
    bool IsAnyPopupOpen() const;
    bool IsAnyVisiblePopupOpen() const;
    // The back key over a side panel: presses the button the topmost panel names for it, as a
    // finger would. False when that panel names none or cannot take a press now, or when a
    // full-screen popup is over the panels.
    bool PressTopPanelBackKeyButton();
    void TryHideActivePopup();
    template <class TController>
    bool IsActivePopup() const {
        return _popupQueueService != nullptr && _popupQueueService->IsActivePopup<TController>();
    }

    // ---- queued popups (priority 500) ----
    void ShowSagaWordsCollectedPopup(const SagaWordsCollectedPopupOpenData& openData);
    // Nothing while the dictionary is unavailable (DataScope::IsDictionaryAvailable).
    void ShowInGameDictionaryPopup(const InGameDictionaryPopupOpenData& openData);
    // The same dictionary from a screen that does not build the gameplay's open data (the
    // level-completed screen): parallel lists, startIndex the word shown first.
    void ShowInGameDictionaryPopup(const std::string& source, const std::vector<std::u16string>& words,
                                   const std::vector<std::string>& definitions,
                                   const std::vector<std::optional<bool>>& wordFeedbackStates, int startIndex);
    // The reward-progress popups, filled from their services: flow is the popup's own flow number
    // (daily dash: main menu 0, level end 1, intro 2; weekend event: in game 0, level end 1,
    // intro 2, main menu 3).
    void ShowDailyDashRewardPopup(DailyDashService& dailyDashService, const std::string& source, int flow, bool canClaim,
                                  int priority);
    void ShowWeekendEventRewardPopup(WeekendEventService& weekendEventService, const std::string& source, int flow, bool canClaim,
                                     int priority);
    void ShowInterstitialRewardPopup(const InterstitialRewardPopupOpenData& openData);
    void ShowBonusLevelIntroPopup(const BonusLevelIntroPopupOpenData& openData);
    void ShowTutorialPopup(const TutorialPopupOpenData& openData);
    void HideTutorialPopup(Action onHideComplete);
    void UpdateTutorialPopupTargetWord(const std::u16string& targetWord, int forcedWordIndex, bool isDailyPuzzleSwipe);
    void ShowTutorialUsageCountStep();
    // The reward popups of the timed events, at their own priorities (daily dash 40, weekend 30).
    void ShowDailyDashRewardPopup(const DailyDashRewardPopupOpenData& openData);
    void ShowWeekendEventRewardPopup(const WeekendEventRewardPopupOpenData& openData);
    // Queues "ShopPopup" with OpenedFromGameplay set as given.
    void ShowShopPopup(bool openedFromGameplay);
    bool IsFreePackAvailable() const;
    // Queues "ShopResultPopup" at 500 for a purchase that ended so (PurchaseResultEnum); the
    // screen that bought closes itself first, so the result shows once it has gone.
    void ShowShopResultPopup(int purchaseResult);

    // ---- menu popups ----
    void ShowHelpCenterFullScreenPopup(const HelpCenterFullScreenPopupOpenData& openData);
    void ShowQuitGamePopup(const QuitGamePopupOpenData& openData);
    void QueueQuitGamePopup(const std::string& source);  // the back key's offer in the menu
    void ShowProfilePopup(const ProfilePopupOpenData& openData);
    void ShowLeaderboardJoinPopup(const LeaderboardJoinPopupOpenData& openData);
    void ShowLeaderboardInfoFullScreenPopup(const LeaderboardInfoFullScreenPopupOpenData& openData);
    void ShowLeaderboardRewardFullScreenPopup(const LeaderboardRewardFullScreenPopupOpenData& openData);
    // The debug options' preview of a season's reward at a place: the reward popup with its
    // podium, the season untouched. Says why (and answers false) when the popup has no view.
    bool ShowLeaderboardRewardPreviewPopup(int rank, const RewardData& reward, const std::vector<LeaderboardEntry>& podium,
                                           bool includesLeaderboardFrame);
    void ShowRewardPopup(const RewardPopupOpenData& openData);
    // The coin reward popup for coins already granted; in a level they fly to the in-game counter.
    void ShowRewardPopup(int rewardAmount, const std::string& source, bool useInGameCoinHolder);
    void ShowRateUsPopup(const RateUsPopupOpenData& openData);
    void ShowBackgroundTransitionFullScreenPopup(const BackgroundTransitionFullScreenPopupOpenData& openData);
    void ShowShareFeedbackPopup(const ShareFeedbackPopupOpenData& openData);
    void ShowRemoveAdsPopup(const RemoveAdsPopupOpenData& openData);
    // Past the queue, over the saga road.
    void ShowSagaJourneyCollectionFullScreenPopup(const SagaJourneyCollectionFullScreenPopupOpenData& openData);
    void ShowSagaJourneyInfoFullScreenPopup(const SagaJourneyInfoFullScreenPopupOpenData& openData);
    void ShowSagaJourneyPostcardPopup(const SagaJourneyPostcardPopupOpenData& openData);
    void ShowSagaJourneyPostcardDetailPopup(const SagaJourneyPostcardDetailPopupOpenData& openData);
    // The back key: closes the postcard detail, else the album, else the info screen; false when none was open.
    bool TryHideSagaJourneyOverlayPopup();
    // While the chapter transition is the queue's active popup.
    bool IsNextChapterTransitioning() const;

    // ---- menu panels ----
    // A panel can open only once its view is built.
    bool HasPanelView(std::string_view viewName) const;
    // A registered popup or full-screen popup whose view is built; the queue skips any other.
    bool HasPopupView(std::string_view viewName) const;
    MainPanelController* GetMainPanelController() const;
    void ShowMainPanel(const std::string& source);
    // Hides the main panel (its hide animation unless it was told to skip it), then onHidden.
    void HideMainPanel(Action onHidden);
    bool IsMainPanelOpen() const;
    bool IsMainPanelMenuState() const;
    // The level-completed screen's way back (the back key asks first); the leaderboard panel's
    // way on into a chapter earned on that screen.
    bool CanReturnFromLevelCompletedState() const;
    void ReturnToMainMenuState();
    bool ShouldContinueIntoNextChapter() const;
    void ContinueNextChapterFromLeaderboard();
    // Opens the next campaign level; withHideAnimation lets the main panel slide out first.
    void PlayNextLevel(bool withHideAnimation);
    void PlayDailyPuzzleLevel();
    // False when the panel cannot open (no view): the caller goes on without it.
    bool ShowLanguagePanel(const LanguagePanelOpenData& openData);
    // Runs the language panel's hide as a task, then onComplete (at once when it is closed).
    void HideLanguagePanel(Action onComplete);
    void ShowDailyPuzzleCompletedPanel(const DailyPuzzleCompletedPanelOpenData& openData);
    void ShowSettingsPanel(const SettingsPanelOpenData& openData);
    void ShowFortuneWheelPanel(bool keepPanelOverlayOnHide);
    void ShowLeaderboardPanel();
    void ShowSagaJourneyPanel(const std::string& source);
    // Suspends the saga road's timers, then opens the saga level of the current step at once.
    void PlaySagaJourneyLevel();
    void UpdateSagaJourneyCoinAmount(int amount);
    bool IsSettingsPanelOpen() const;  // the controller's shown flag, not its view's state
    void HideSettingsPanel();
    void HideFortuneWheelPanel();
    bool IsFortuneWheelPanelOpen() const;
    bool IsSagaJourneyPanelOpen() const;
    bool IsMainOrInGamePanelShowHideAnimating() const;
    CoinHolderView* GetMainPanelCoinHolder() const;
    engine::Transform* GetMainPanelCoinHolderImageTransform() const;
    void UpdateMainPanelCoinAmount(int amount);
    void RefreshDailyDashMenuView();
    void RefreshRemoveAdsMenuView();  // after a purchase or restore
    // A booster reward flies from startWorldPosition to the main panel's booster display.
    void PlayMainPanelBoosterCollectAnimation(const std::string& sprite, engine::Vector3 startWorldPosition, float startDelay,
                                              float sourceWorldWidth);
    engine::ui::RectTransform* GetSagaJourneyInfoButtonRectTransform() const;
    engine::ui::RectTransform* GetLeaderboardInfoButtonRectTransform() const;
    // The buttons the menu tutorials spotlight, on the main panel and the feature panels.
    engine::ui::RectTransform* GetDailyPuzzleButtonRectTransform() const;
    void SetDailyPuzzleButtonTutorialClickMode(bool enabled);
    void SetDailyPuzzleButtonParentLayoutGroupEnabled(bool enabled);
    engine::ui::RectTransform* GetSagaJourneyButtonRectTransform() const;
    void SetSagaJourneyButtonTutorialClickMode(bool isTutorialActive);
    engine::ui::RectTransform* GetLeaderboardMenuViewRectTransform() const;
    void SetLeaderboardMenuViewTutorialClickMode(bool enabled);
    void SetEventsLeftPanelLayoutGroupEnabled(bool enabled);
    void SetSagaJourneyInfoButtonTutorialClickMode(bool isTutorialActive);
    void SetLeaderboardInfoButtonTutorialClickMode(bool enabled);

    // ---- the in-game panel ----
    void ShowInGamePanel(const InGamePanelOpenData& openData);
    engine::Routine HideInGamePanel();  // ends when the panel is hidden
    bool IsInGamePanelOpen() const;
    bool IsInGamePanelStable() const;  // open, and its show or hide sequence has finished
    void PlayLevelWinOutroAnimation();
    void RefreshInGameDictionaryButton();
    void ShowDuplicateExtraWordTooltip(const std::u16string& extraWord);
    void ShowNoThreeLetterNotification(float gridBackgroundTopWorldY);
    void ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey, float holdSeconds = 0.0f);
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
    CoinHolderView* GetInGameCoinHolder() const;
    engine::Transform* GetInGameCoinHolderImageTransform() const;
    // The in-game coin holder onto `layer`, where it rests on the shown top bar.
    void LiftInGameCoinHolderAtRest(engine::Transform& layer);
    void UpdateInGameCoinAmount(int amount);

    // ---- both panels' coin holders and weekend indicators ----
    // Each reaches the main panel and the in-game panel, whichever is on screen.
    void ToggleFreePackNotification(bool state);
    void RefreshWeekendEventIndicatorView(bool isInstant);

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
    InGamePanelController* GetInGamePanelController() const;
    InGameDictionaryPopupController* GetInGameDictionaryPopupController() const;
    SagaWordsCollectedPopupController* GetSagaWordsCollectedPopupController() const;
    BonusLevelIntroPopupController* GetBonusLevelIntroPopupController() const;
    InGameSettingsPopupController* GetInGameSettingsPopupController() const;
    InterstitialRewardPopupController* GetInterstitialRewardPopupController() const;
    SagaJourneyWinFullScreenPopupController* GetSagaJourneyWinFullScreenPopupController() const;
    TutorialPopupController* GetTutorialPopupController() const;
    ExtraWordsPopupController* GetExtraWordsPopupController() const;
    DailyDashRewardPopupController* GetDailyDashRewardPopupController() const;
    WeekendEventRewardPopupController* GetWeekendEventRewardPopupController() const;

private:
    void RegisterViewTemplates();
    void InitializePanels();
    void InitializePopups();

    CameraManager* _cameraManager = nullptr;          // injected
    UILayerManager* _uiLayerManager = nullptr;        // injected
    PopupQueueService* _popupQueueService = nullptr;  // injected
    IToastText* _toastText = nullptr;                 // injected when the scope has one

    ScreenRegistry _screens;
    ISagaJourneyPanel* _sagaJourneyPanel = nullptr;  // not owned

    engine::WeakRef<engine::GameObject> _collectSpawn;
    engine::ui::Camera* _uiCamera = nullptr;
    std::map<std::string, IQueueableController*, std::less<>> _popupDictionary;
};
