#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Interfaces/IPanelIndicators.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/MainPanelLevelCompletedBridge.h"
#include "engine/core/Event.h"

class BackgroundManager;
enum class DailyDashRewardPopupFlow : int32_t;
enum class WeekendEventRewardPopupFlow : int32_t;
class CoinHolderView;
class ConnectivityManager;
class DailyDashService;
class DailyPuzzleManager;
class FortuneWheelMenuView;
class ITimerText;
class LeaderboardManager;
class MainPanel;
class LevelEndCelebrationsService;
class PopupQueueService;
class ProfileService;
class SagaJourneyManager;
class SagaJourneyService;
class TimeManager;
class ToastTextService;
class TutorialManager;
class SoundManager;
class VisualFXManager;
class WeekendEventService;
class WordDefinitionService;
class DailyPuzzleCompletedPanelOpenData;
namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

// The logic half of the main menu's home screen: routes each opening by its source, hands the
// screen to child panels and takes it back, runs the popups the menu pushes on entry (the forced
// flow) and feeds the tiles. Application-wide like every screen. Main thread only.
class MainPanelController final : public BasePanelController, public IPanelIndicators {
public:
    static constexpr const char* VIEW_NAME = "MainPanel";
    static constexpr const char* SOURCE = "MainPanelController";
    static constexpr const char* LOG_TAG = "MainPanel";

    static constexpr float LEVEL_COMPLETED_OVERLAY_FADE_DURATION = 0.2f;
    static constexpr float LEVEL_COMPLETED_OVERLAY_OPACITY = 150.0f / 255.0f;
    static constexpr float FORCE_SHOW_FLOW_DELAY = 0.2f;  // seconds
    static constexpr const char* FORTUNE_WHEEL_TIMER_ID = "FortuneWheelMenuTimer";
    static constexpr const char* SAGA_MENU_REFRESH_TIMER_ID = "saga_journey_timer_menu_refresh";
    static constexpr const char* FORCE_SHOW_FLOW_INPUT_LOCK_KEY = "MainMenuForceShowFlowInputLock";
    static constexpr const char* BOOSTER_COLLECT_INPUT_LOCK_KEY = "MainPanelBoosterCollectInputLock";
    static constexpr const char* DAILY_DASH_COLLECT_INPUT_LOCK_KEY = "MainPanelDailyDashCollectInputLock";
    static constexpr const char* LEADERBOARD_COLLECT_INPUT_LOCK_KEY = "MainPanelLeaderboardCollectInputLock";
    static constexpr const char* DAILY_PUZZLE_INPUT_LOCK_KEY = "DailyPuzzleMenuViewInputLock";
    static constexpr const char* NEXT_CHAPTER_INPUT_LOCK_KEY = "NextChapterMenuViewInputLock";
    static constexpr int LEADERBOARD_CURRENCY_COLLECT_ITEM_COUNT = 6;
    static constexpr int LEVEL_WIN_DASH_SEED_OFFSET = 1;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize(BasePanel* panel) override;
    engine::Routine Reset() override;
    void Show(const PanelOpenData& panelOpenData) override;
    engine::Routine Hide(Action onComplete) override;

    // ---- state ----
    bool IsMenuState() const;  // open, not in the level-completed state, show/hide finished
    bool IsHiddenForChildPanel() const { return _isHiddenForChildPanel; }
    bool IsNextChapterTransitioning() const { return _isNextChapterTransitioning; }
    bool IsWaitingForForceShowFlow() const { return _isWaitingForForceShowFlow; }
    bool HasStartedForceShowFlowTask() const { return _hasStartedForceShowFlowTask; }
    bool IsForceShowFlowSuppressed() const { return _isForceShowFlowSuppressed; }
    bool ShouldReturnToLevelCompletedState() const { return _shouldReturnToLevelCompletedState; }
    bool KeepLevelCompletedOverlay() const { return _keepLevelCompletedOverlay; }
    bool HasPendingCompletedLevelDictionaryFeedback() const { return _hasPendingCompletedLevelDictionaryFeedback; }
    bool HasOpenedLeaderboardProfileIntro() const { return _hasOpenedLeaderboardProfileIntro; }
    bool CanReturnFromLevelCompletedState() const;
    void ReturnToMainMenuState();
    bool ShouldContinueIntoNextChapter() const;
    MainPanel* GetMainPanel() const { return _mainPanel; }

    // ---- scene exits and child panels ----
    void PlayNextLevel();  // the gameplay scene opens after the hide animation
    void SuppressForceShowFlow();
    // Hides the panel without animation, then runs showChildPanel; the child comes back with an
    // empty source.
    void HideForChildPanel(Action showChildPanel);
    void ShowSettingsPanel();
    void OpenSagaJourney();
    void ShowSagaJourneyRoute();
    void PlayDailyPuzzleLevel();
    void ShowDailyPuzzleCompletedPanel();
    DailyPuzzleCompletedPanelOpenData BuildDailyPuzzleCompletedPanelOpenData() const;
    void OnFortuneWheelButtonClicked();
    void ShowFortuneWheelPanel();
    void ShowLeaderboardPanel();
    void ShowProfilePopup();
    void OnRemoveAdsButtonClicked();
    void ShowShopPopup();
    void StartNextChapterAnimation();
    void ContinueNextChapterFromLeaderboard();
    void ShowNextChapterTransition();
    void ShowDailyDashRewardPopup();
    void ShowWeekendEventRewardPopup();
    void ShowRewardPopup(int rewardAmount, const std::string& source);
    void GiveLevelEndRewardedAdReward(const std::string& source);

    // ---- the forced flow ----
    void TryStartMainMenuForceShowFlow();
    bool ShouldForceShowFortuneWheel() const;
    bool IsFortuneWheelForceEligible() const;
    void TryDeferFortuneWheelForceShowIfBlockedByTutorial();
    int GetFortuneWheelDateKey() const;  // year * 10000 + month * 100 + day of the game clock
    // Stores today as the wheel's day (spins and slices of an older day dropped) when it is not yet.
    void MarkFortuneWheelForcedToday();
    bool ShouldShowWeekendEventIntro() const;
    bool ShouldShowDailyDashIntro() const;
    bool ShouldForceShowRemoveAdsPopup() const;
    bool ShouldShowLeaderboardRewardPopup() const;
    bool ShouldShowLeaderboardIntro() const;
    bool IsTutorialBlockingMainMenuForceShow() const;
    void TryShowLeaderboardIntro();

    // ---- menu tutorials and late popups ----
    void TryStartDailyPuzzleButtonTutorial();
    void TryStartSagaJourneyButtonTutorial();
    void TryStartDailyPuzzleButtonTutorialAfterPopups();
    void TryShowLeaderboardRewardPopupInMenu();
    MenuTutorials& GetMenuTutorials() { return _menuTutorials; }
    // The tiles' taps: a tutorial spotlighting the tile ends first, then the tile's action runs.
    void OnDailyPuzzleButtonClicked();
    void OnSagaJourneyButtonClicked();
    void OnLeaderboardButtonClicked();

    // ---- what the tiles read ----
    int GetCurrentLevel() const;
    int GetCoinAmount() const;
    bool IsFreePackAvailable() const;
    bool IsConnected() const;
    int GetTodayDayOfMonth() const;
    int GetTodayMonth() const;
    bool IsDailyPuzzleCompletedToday() const;
    int GetDailyPuzzleStreak() const;
    bool IsDailyPuzzleUnlocked() const;
    static int GetEarnedGemCount(const std::vector<bool>& flags);
    int GetCompletedFortuneWheelSpinCount() const;
    int GetRemainingFortuneWheelSpinCount() const;
    bool HasFreeFortuneWheelSpin() const;
    void RefreshFortuneWheelMenuView(FortuneWheelMenuView& view);
    void StartFortuneWheelTimer(ITimerText& timerText, FortuneWheelMenuView& view);
    void StopFortuneWheelTimer(ITimerText& timerText);
    void RemoveFortuneWheelTimerListener(ITimerText& timerText);  // the timer itself runs on
    bool IsRemoveAdsMenuViewVisible() const;
    void RefreshRemoveAdsMenuView();
    DailyDashService* GetDailyDashService() const { return _dailyDashService; }
    void ShowDailyDashMenuView();
    void ShowDailyDashMenuViewAtWinCount(int winCount, bool animateEventsPanels);
    void RefreshDailyDashMenuView();
    void RefreshDailyDashForNewDay();
    bool IsSagaJourneyMenuViewVisible() const;
    void RefreshSagaJourneyMenuView();
    void StartSagaJourneyTimer(ITimerText& stateText);
    void WaitForSagaJourneyCity(int postcardId);  // refreshes the tile once the city is loaded
    bool ShouldShowSagaJourneyCountdown() const;
    std::string GetSagaJourneyStateText() const;
    void ApplySagaJourneyExpiredState();
    bool IsSagaJourneyExpired() const;
    bool IsSagaJourneyRoadCompleted() const;
    void ShowLeaderboardMenuView();
    void ShowLeaderboardMenuViewAtRank(int rank);
    void UpdateLeaderboardMenuViewRank(int rank, bool isInstant);
    void RefreshLeaderboardMenuView();  // the win flights' refresh: only while the tile shows
    void StartLeaderboardSeasonTimer(ITimerText& timerText);
    void StopLeaderboardSeasonTimer(ITimerText& timerText);
    bool HasActiveLeaderboardSeason() const;
    bool CanShowProfileMenuView() const;
    void RefreshProfileMenuView();
    void ShowProfileMenuView() { RefreshProfileMenuView(); }
    ProfileService* GetProfileService() const { return _profileService; }
    void RefreshWeekendEventIndicatorView(bool isInstant) override;

    // ---- what the level-completed screen reads ----
    bool ShouldShowNextChapterOnLevelEnd() const;  // the chapter is done: next-chapter offer instead of the next level
    int GetLevelEndProgress() const;
    int GetLevelEndProgressTotal() const;
    int GetLevelEndProgressReward() const;
    // The celebration of the last completed level; the generic line when none matched.
    std::string GetLevelEndCelebrationMessage() const;
    // The dark overlay under the level-completed screen: on with a short fade (none when the
    // wheel opened on this screen kept it), off at once unless that wheel keeps it.
    void ShowLevelCompletedOverlay();
    void HideLevelCompletedOverlay();
    void ShowCompletedLevelDictionary();
    // The level-completed screen's share: flights and their locks, the popup chain, word feedback.
    LevelCompletedController& GetLevelCompletedController() { return _levelCompleted.Controller(); }
    LevelWinFlow* GetLevelWinFlow() const { return _levelCompleted.GetFlow(); }
    // Development builds: adds the score and replays the leaderboard flight; false when none started.
    bool DebugPlayLeaderboardCurrencyCollect(int scoreGain);
    void RefreshDailyPuzzleMenuView();

    // ---- forwarded to the view ----
    CoinHolderView* GetCoinHolderView() const;
    engine::Transform* GetCoinImageTransform() const;
    void ToggleCoinHolderNotification(bool state) override;
    void UpdateCoinAmount(int amount);
    engine::ui::RectTransform* GetDailyPuzzleButtonRectTransform() const;
    void SetDailyPuzzleButtonTutorialClickMode(bool enabled);
    void SetDailyPuzzleButtonParentLayoutGroupEnabled(bool enabled);
    engine::ui::RectTransform* GetSagaJourneyButtonRectTransform() const;
    void SetSagaJourneyMenuViewTutorialClickMode(bool enabled);
    engine::ui::RectTransform* GetLeaderboardMenuViewRectTransform() const;
    void SetLeaderboardMenuViewTutorialClickMode(bool enabled);
    void SetEventsLeftPanelLayoutGroupEnabled(bool enabled);

private:
    engine::Routine RunMainMenuForceShowFlow();
    void StartWaitingForForceShowFlow();
    void StopWaitingForForceShowFlow();
    void RunSagaReturn();
    void SettleExpiredRewards();
    void RefreshCoinsFromInventory();
    void OnPopupQueueEmptied();
    void OnConnectionUpdated(bool isConnected);
    void OnLeaderboardSeasonSettled();
    bool IsMenuTutorialGuardOpen() const;
    MenuTutorialButton MenuTutorialButtonOf(MenuTutorialType type);
    void OfferMenuTutorialsOnceShown();
    engine::Routine OfferMenuTutorialsOnceShownRoutine();
    void ShowWeekendEventIntroPopup();
    void ShowDailyDashIntroPopup();
    void TryForceShowRemoveAdsPopup();
    void TryShowLeaderboardRewardPopup();
    void QueueDailyDashRewardPopup(DailyDashRewardPopupFlow flow, bool canClaim);
    void QueueWeekendEventRewardPopup(WeekendEventRewardPopupFlow flow, bool canClaim);
    bool CanOpenChildPanel(const char* viewName) const;  // a screen without a view says so in a toast
    // A popup the menu opens unasked (the forced flow) has its view; one without is passed over.
    bool IsPopupAvailable(const char* viewName) const;

    // Injected, each optional.
    BackgroundManager* _backgroundManager = nullptr;
    SagaJourneyManager* _sagaJourneyManager = nullptr;
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;
    TutorialManager* _tutorialManager = nullptr;
    TimeManager* _timeManager = nullptr;
    ToastTextService* _toastTextService = nullptr;
    WeekendEventService* _weekendEventService = nullptr;
    SagaJourneyService* _sagaJourneyService = nullptr;
    std::shared_ptr<VorelTask> _sagaCityTask;
    DailyDashService* _dailyDashService = nullptr;
    LeaderboardManager* _leaderboardManager = nullptr;
    ProfileService* _profileService = nullptr;
    ConnectivityManager* _connectivityManager = nullptr;
    LevelEndCelebrationsService* _levelEndCelebrationsService = nullptr;
    PopupQueueService* _popupQueueService = nullptr;
    VisualFXManager* _visualFXManager = nullptr;
    SoundManager* _soundManager = nullptr;
    WordDefinitionService* _wordDefinitionService = nullptr;
    MainPanelLevelCompletedBridge _levelCompleted;
    MenuTutorials _menuTutorials;
    MainPanel* _mainPanel = nullptr;

    engine::Event<>::Connection _popupQueueEmptiedConnection;
    engine::Event<bool>::Connection _connectionUpdatedConnection;
    engine::Event<>::Connection _seasonSettledConnection;

    bool _shouldReturnToLevelCompletedState = false;
    bool _keepLevelCompletedOverlay = false;
    bool _isHiddenForChildPanel = false;
    bool _isWaitingForForceShowFlow = false;
    bool _hasStartedForceShowFlowTask = false;
    bool _isForceShowFlowSuppressed = false;
    bool _hasPendingCompletedLevelDictionaryFeedback = false;
    bool _isNextChapterTransitioning = false;
    bool _hasOpenedLeaderboardProfileIntro = false;
    bool _isMenuTutorialOfferPending = false;
};
