#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "ResourcesScope/Data/LevelData.h"
#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "engine/core/Event.h"
#include "engine/core/LifetimeToken.h"
#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"

class SoundManager;
class BonusLevelService;
class DailyDashService;
class DailyPuzzleBoardService;
class DailyPuzzleManager;
class ExpressionManager;
class ExtraWordService;
class GameplayScope;
class GridManager;
class InGameBoosterManager;
class InputManager;
class LeaderboardManager;
class LevelManager;
class ObjectiveService;
class ObstacleService;
class PlayerStatisticsService;
class SagaJourneyManager;
class TimeManager;
class TutorialManager;
class UIManager;
class VisualFXManager;
class WeekendEventBoardService;
class WeekendEventService;
class WordDefinitionService;
class WordPathService;
class DailyPuzzleCompletedPanelOpenData;
struct DailyLevelProgressSaveData;

// Runs the level inside the gameplay scope: starts it in its mode, restores or clears saved
// progress, saves on every trigger and on pause, relays extra words, and decides and plays out
// the win down to the switch to the main menu. Its frame step is the scene's only per-frame
// work: it steps the input manager. Main thread only.
class GameManager final : public VorelManager, public IDebugLevel {
public:
    static constexpr float BOARD_ANIMATION_START_OFFSET = 0.3f;
    static constexpr float LEVEL_WIN_FALL_ANIMATION_DELAY = 0.1f;
    static constexpr float COLLECT_ANIMATION_MAX_WAIT_DURATION = 2.0f;
    static constexpr float DAILY_PUZZLE_CURRENCY_RESPAWN_DELAY = 0.4f;
    static constexpr double INTERSTITIAL_WAIT_TIMEOUT_SECONDS = 180.0;
    static constexpr int THREE_LETTER_WORD_LENGTH = 3;
    static constexpr const char* DAILY_PUZZLE_COMPLETED_SOURCE_NAME = "daily_puzzle_completed";
    static constexpr const char* DAILY_PUZZLE_LEVEL_COMPLETED_EVENT_NAME = "daily_puzzle_level_completed";
    static constexpr const char* LEVEL_COMPLETED_SOURCE_NAME = "level_completed";
    static constexpr const char* SAGA_JOURNEY_COMPLETED_SOURCE_NAME = "saga_journey_completed";
    static constexpr const char* BACK_TO_MENU_SOURCE_NAME = "ingame_back_to_menu";
    static constexpr const char* WIN_LOCK_KEY = "CompleteLevelWin";
    static constexpr const char* LOG_TAG = "GameManager";
    // A win sequence whose effects never report back still reaches the main menu after this.
    static constexpr float WIN_ANIMATION_MAX_WAIT_SECONDS = 5.0f;

    // Off only through the debug options: nothing is saved while it is off.
    static inline bool& SaveLevelActive = DebugLevelFlags::SaveLevelActive;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Update() override;  // the frame step
    void OnUpdate() override;

    // ---- the level ----
    void StartGame(int currentLevelIndex, const LevelData& currentLevelData, const LevelProgressSaveData* saveData,
                   InGameBoosterManager* inGameBoosterManager, GameMode mode,
                   const DailyLevelProgressSaveData* dailySaveData = nullptr);
    void ApplySaveData(const LevelProgressSaveData& saveData);
    void SetupWeekendEventItems(const LevelProgressSaveData* saveData);
    void TryStartBonusLevelFlow();
    void HandleBonusLevelTimerExpired();
    void SaveProgress();
    void HandleApplicationPause(bool paused);
    void SuspendLevel();
    void HandleLevelExit();
    void ReturnToMainMenu();

    // ---- words ----
    void HandleTargetWordCollected(const std::u16string& word);
    void OnExtraWordCollected(const std::u16string& extraWord);
    bool RegisterExtraWordCollectProgress();
    void PlayExtraWordCollectFlow(const std::u16string& extraWord, std::function<void()> onSpawn, std::function<void()> onHit);
    void RefreshExtraWordView();
    void DuplicateExtraWordCollected(const std::u16string& extraWord);
    void TryShowNoThreeLetterNotification(const std::u16string& word);

    // ---- the daily gem ----
    void PlayDailyPuzzleGemCollectAnimation();
    void ScheduleDailyPuzzleCurrencyRefresh();
    void OnDailyPuzzleGemCollectAnimationComplete();
    void ClearPendingDailyPuzzleGemCollect();
    void RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate);
    int PendingDailyPuzzleGemCollectCount() const { return _pendingDailyPuzzleGemCollectCount; }

    // ---- the win ----
    void CheckLevelWin();
    void CompleteLevelWin();
    AnalyticsParameters CreateLevelCompletedParameters(const std::vector<std::u16string>& collectedExtraWords) const;
    // The whole seconds a saga step reports: halves to the even neighbour, never below 0.
    static int ToReportedSagaSeconds(float elapsedSeconds);
    std::string GetMainMenuSourceName() const;
    // Runs inside the scene opening before the gameplay scope is reset; waits at most 180 s of
    // real time for the interstitial's callbacks.
    engine::Routine ShowInterstitialWithRewardPopup();
    engine::Routine ReturnFromSagaJourneyLevel();
    void FadeGameplayWithWinScreen();

    // ---- debug ----
    void DebugWinLevel() override;
    std::vector<std::u16string> DebugCollectAllExtraWords() override;

    const LevelData* CurrentLevelData() const { return _currentLevelData ? &*_currentLevelData : nullptr; }
    bool IsLevelWon() const { return _levelWon; }
    bool IsGameStarted() const { return _gameStarted; }
    GameMode Mode() const { return _mode; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }

private:
    void StoreProgress(const LevelProgressSaveData& record);
    void SendCampaignLevelCompletedAnalytics(const std::vector<std::u16string>& collectedExtraWords);
    void SendDailyPuzzleLevelCompletedAnalytics(const std::vector<std::u16string>& collectedExtraWords);
    engine::Routine StartBoardAnimationAfterDelay(float delay, std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData);
    engine::Routine WaitForCollectAnimations();
    engine::Routine RefreshDailyPuzzleCurrencyAfterDelay();
    void OnLevelWinAnimationCompleted(std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData);
    void ShowSagaJourneyWinScreen(std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData);
    void TransitionToMainMenu(std::shared_ptr<DailyPuzzleCompletedPanelOpenData> openData);
    bool IsSagaStepOnCurrentRoad() const;
    GameplayScope* GetGameplayScope() const;

    UIManager* _uiManager = nullptr;                                // injected
    InputManager* _inputManager = nullptr;                          // injected
    GridManager* _gridManager = nullptr;                            // injected
    ObjectiveService* _objectiveService = nullptr;                  // injected
    WordPathService* _wordPathService = nullptr;                    // injected
    LevelManager* _levelManager = nullptr;                          // injected
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;              // injected
    SagaJourneyManager* _sagaJourneyManager = nullptr;              // injected
    ExtraWordService* _extraWordService = nullptr;                  // injected
    WordDefinitionService* _wordDefinitionService = nullptr;        // injected
    VisualFXManager* _visualFXManager = nullptr;                    // injected
    ExpressionManager* _expressionManager = nullptr;                // injected
    ObstacleService* _obstacleService = nullptr;                    // injected
    PlayerStatisticsService* _playerStatisticsService = nullptr;    // injected
    TutorialManager* _tutorialManager = nullptr;                    // injected
    BonusLevelService* _bonusLevelService = nullptr;                // injected
    WeekendEventService* _weekendEventService = nullptr;            // injected
    DailyDashService* _dailyDashService = nullptr;                  // injected
    WeekendEventBoardService* _weekendEventBoardService = nullptr;  // injected
    DailyPuzzleBoardService* _dailyPuzzleBoardService = nullptr;    // injected
    LeaderboardManager* _leaderboardManager = nullptr;              // injected
    TimeManager* _timeManager = nullptr;                            // injected
    InGameBoosterManager* _inGameBoosterManager = nullptr;

    std::optional<LevelData> _currentLevelData;
    int32_t _currentLevelIndex = 0;
    engine::DateTime _levelStartTime{};
    GameMode _mode = GameMode::Campaign;
    int32_t _pendingDailyPuzzleGemCollectCount = 0;
    engine::LifetimeToken _dailyPuzzleCurrencyRespawn;  // renewed: a pending respawn is dropped
    bool _levelWon = false;
    bool _gameStarted = false;
    bool _pendingLevelWinAfterGemCollect = false;
    bool _transitionStarted = false;  // the main menu was asked for, or the saga win screen shown
    bool _mainMenuRequested = false;
    // Popups of the application-wide queue and application services can outlive this manager;
    // their callbacks are guarded by it (renewed on reset, gone on destruction).
    engine::LifetimeToken _lifetime;
    engine::Event<const std::u16string&>::Connection _targetWordCollectedConnection;
    engine::Event<>::Connection _bonusTimerExpiredConnection;
    // Optional collaborators, injected when the scope has them (null otherwise).
    SoundManager* _soundManager = nullptr;
};
