#pragma once
#include <memory>
#include <optional>

#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/core/Event.h"

class BackgroundManager;
class BonusLevelService;
class CameraManager;
class DailyDashService;
class DailyPuzzleBoardService;
class DailyPuzzleManager;
class ExpressionManager;
class GameplayTutorialBoardService;
class HapticManager;
class MusicManager;
class ObjectPoolManager;
class SoundManager;
class SagaJourneyManager;
class SagaJourneyService;
class TutorialManager;
class UILayerManager;
class UIManager;
class VisualFXManager;
class WeekendEventBoardService;
class WordDefinitionService;
struct DailyLevelProgressSaveData;
class CollectManager;
class ComboManager;
class GameplayExtrasBridge;
class InGameBoosterManager;
class RewardedHintService;
class ExtraWordService;
class GameManager;
class GridManager;
class ITargetWordService;
class InputManager;
class LevelManager;
class MainMenuTransferData;
class ObjectiveService;
class ObstacleService;
class WordPathService;

// The scene scope of the gameplay scene: lives while one level of its mode is played and owns
// every manager and service of that play. Built and shown by the scene opening, reset when the
// next scene opens (saving the level first). Main thread only.
class GameplayScope final : public BaseScope, public ISceneScope {
public:
    // What the menu says when the level could not be opened.
    static constexpr const char* NO_CONNECTION_NOTICE_KEY = "id_network_error_info_text";
    // Two lines to read: the save-failure notice above the board stays this much longer.
    static constexpr float SAVE_FAILURE_NOTICE_HOLD_SECONDS = 2.5f;
    static constexpr const char* LOG_TAG = "GameplayScope";

    GameplayScope(BaseScope* parentScope, GameMode mode);
    ~GameplayScope() override;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;  // data unused
    void Show() override;
    // Saves, fades out, gives every board object back, resets the members and destroys the
    // container. Both gameplay locks are set to 0.
    engine::Routine Reset() override;
    void OnApplicationPause(bool pauseStatus) override;

    // The back key: false (nothing done) once the level is won.
    bool TryReturnToMainMenuFromBack() override;
    int GetLevelStartedIndex() const;
    // The scene switch to the main menu; routine (may be empty) runs inside the opening before
    // this scope is reset. A scope the application did not open (tools, tests) raises
    // OnMainMenuRequested instead.
    void OpenMainMenu(std::shared_ptr<MainMenuTransferData> data, engine::RoutineFactory routine);

    // ---- queries ----
    GameMode Mode() const { return _mode; }
    bool HasLevel() const { return _currentLevelData.has_value(); }
    const std::optional<LevelData>& CurrentLevelData() const { return _currentLevelData; }
    bool IsShown() const { return _isShown; }
    int PauseCount() const { return _pauseCount; }
    int CurrentLevelIndex() const { return _currentLevelIndex; }
    GameManager& GetGameManager() const { return *_gameManager; }
    GridManager& GetGridManager() const { return *_gridManager; }
    InputManager& GetInputManager() const { return *_inputManager; }
    CollectManager& GetCollectManager() const { return *_collectManager; }
    ObjectiveService& GetObjectiveService() const { return *_objectiveService; }
    WordPathService& GetWordPathService() const { return *_wordPathService; }
    ITargetWordService& GetTargetWordService() const { return *_targetWordService; }
    ComboManager& GetComboManager() const { return *_comboManager; }
    InGameBoosterManager& GetInGameBoosterManager() const { return *_inGameBoosterManager; }
    RewardedHintService& GetRewardedHintService() const { return *_rewardedHintService; }

    engine::Event<std::shared_ptr<MainMenuTransferData>, engine::RoutineFactory> OnMainMenuRequested;

private:
    engine::Routine ShowRoutine();
    engine::Routine FollowSaveFailuresRoutine();
    engine::Routine OpenMainMenuWhenFree();
    void SendLevelStartedReport();
    void EnsureBoardPools();

    CameraManager* _cameraManager = nullptr;                  // injected
    LevelManager* _levelManager = nullptr;                    // injected
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;        // injected
    SagaJourneyManager* _sagaJourneyManager = nullptr;        // injected
    SagaJourneyService* _sagaJourneyService = nullptr;        // injected
    UIManager* _uiManager = nullptr;                          // injected
    UILayerManager* _uiLayerManager = nullptr;                // injected
    MusicManager* _musicManager = nullptr;                    // injected
    VisualFXManager* _visualFXManager = nullptr;              // injected
    BackgroundManager* _backgroundManager = nullptr;          // injected
    TutorialManager* _tutorialManager = nullptr;              // injected
    WordDefinitionService* _wordDefinitionService = nullptr;  // injected
    DailyDashService* _dailyDashService = nullptr;            // injected
    ObjectPoolManager* _objectPoolManager = nullptr;          // injected when the scope has pools
    SoundManager* _soundManager = nullptr;                    // injected when the scope has sound
    HapticManager* _hapticManager = nullptr;                  // injected when the scope has haptics

    GameManager* _gameManager = nullptr;
    GridManager* _gridManager = nullptr;
    InputManager* _inputManager = nullptr;
    CollectManager* _collectManager = nullptr;
    ComboManager* _comboManager = nullptr;
    InGameBoosterManager* _inGameBoosterManager = nullptr;
    ExpressionManager* _expressionManager = nullptr;

    ObjectiveService* _objectiveService = nullptr;
    WordPathService* _wordPathService = nullptr;
    ExtraWordService* _extraWordService = nullptr;
    ObstacleService* _obstacleService = nullptr;
    BonusLevelService* _bonusLevelService = nullptr;
    ITargetWordService* _targetWordService = nullptr;
    RewardedHintService* _rewardedHintService = nullptr;
    WeekendEventBoardService* _weekendEventBoardService = nullptr;
    DailyPuzzleBoardService* _dailyPuzzleBoardService = nullptr;
    GameplayTutorialBoardService* _gameplayTutorialBoardService = nullptr;
    std::unique_ptr<GameplayExtrasBridge> _extrasBridge;

    std::optional<LevelProgressSaveData> _saveData;
    std::shared_ptr<DailyLevelProgressSaveData> _dailySaveData;
    std::optional<LevelData> _currentLevelData;
    int32_t _currentLevelIndex = 0;
    GameMode _mode;
    bool _isShown = false;
    int _pauseCount = 0;
};
