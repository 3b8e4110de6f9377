/*
 * Runs one play of a level, from building its services and managers to tearing them down. The
 * constructor creates and injects the members, Initialize wires them together and loads the level
 * for the mode, and Show starts the routine that prepares the board and hands the level to the
 * game manager. The optional level data is the link between the steps: when Initialize leaves it
 * empty, Show heads for the main menu instead. Reset saves and fades out first, then returns board
 * objects, then resets the members, and destroys the container at the very end.
 */
#include "GameplayScope/GameplayScope.h"

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationKeys.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "GameplayScope/Animations/RewardedHintView.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordCoinCurrency.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/WeekendEventItem.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/ComboManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GameplayExtrasBridge.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Managers/InputManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/DailyPuzzleBoardService.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/GameplayTutorialBoardService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/RewardedHintService.h"
#include "GameplayScope/Services/SagaTargetWordBoardService.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "GameplayScope/Services/WeekendEventBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"

namespace {
// Board pieces the first gameplay scene puts into the shared pools.
// Scopes without the application's start-up pools (tools, some tests) fill these on the first level.
constexpr int INITIAL_TILE_POOL_SIZE = ObjectPoolManager::INITIAL_POOL_SIZE;
constexpr int INITIAL_TARGET_LETTER_POOL_SIZE = ObjectPoolManager::INITIAL_POOL_SIZE;
constexpr int INITIAL_TARGET_WORD_POOL_SIZE = ObjectPoolManager::INITIAL_POOL_SIZE;
}  // namespace

// The order matters: the services and managers must exist before injection, because DeclareMembers
// hands them to the injector, and the pools come last because their manager is itself an injected
// member. The mode decides which target word service stands behind the shared interface.
GameplayScope::GameplayScope(BaseScope* parentScope, GameMode mode) : BaseScope(parentScope, "GameplayScope"), _mode(mode) {
    CreateService(_objectiveService);
    CreateService(_wordPathService);
    CreateService(_extraWordService);
    CreateService(_obstacleService);
    CreateService(_rewardedHintService);
    CreateService(_bonusLevelService);
    CreateService(_weekendEventBoardService);
    CreateService(_dailyPuzzleBoardService);
    CreateService(_gameplayTutorialBoardService);
    if (mode == GameMode::SagaJourney) {
        CreateService<ITargetWordService, SagaTargetWordBoardService>(_targetWordService);
    } else {
        CreateService<ITargetWordService, TargetWordBoardService>(_targetWordService);
    }

    engine::GameObject& container = Container();
    CreateManager(_inputManager, container);
    CreateManager(_gameManager, container);
    CreateManager(_gridManager, container);
    CreateManager(_collectManager, container);
    CreateManager(_inGameBoosterManager, container);
    CreateManager(_expressionManager, container);
    CreateManager(_comboManager, container);
    GetDependencyInjector().InjectDependencies(this);
    EnsureBoardPools();
}

GameplayScope::~GameplayScope() { BeginResetOnce(); }

// Inject and InjectOptional name what comes from outside this scope, and Walk names the members
// that the constructor created. The three optional pointers may stay null, so code using them has
// to allow for that. A new service or manager needs its own Walk entry here besides its creation
// in the constructor.
void GameplayScope::DeclareMembers(InjectionMembers& members) {
    members.Of<GameplayScope, BaseScope>()
        .Inject(_cameraManager)
        .Inject(_levelManager)
        .Inject(_dailyPuzzleManager)
        .Inject(_sagaJourneyManager)
        .Inject(_sagaJourneyService)
        .Inject(_uiManager)
        .Inject(_uiLayerManager)
        .Inject(_musicManager)
        .Inject(_visualFXManager)
        .Inject(_backgroundManager)
        .Inject(_tutorialManager)
        .Inject(_wordDefinitionService)
        .Inject(_dailyDashService)
        .InjectOptional(_objectPoolManager)
        .InjectOptional(_soundManager)
        .InjectOptional(_hapticManager)
        .Walk(_gameManager)
        .Walk(_gridManager)
        .Walk(_inputManager)
        .Walk(_collectManager)
        .Walk(_inGameBoosterManager)
        .Walk(_expressionManager)
        .Walk(_comboManager)
        .Walk(_objectiveService)
        .Walk(_wordPathService)
        .Walk(_extraWordService)
        .Walk(_obstacleService)
        .Walk(_rewardedHintService)
        .Walk(_bonusLevelService)
        .Walk(_weekendEventBoardService)
        .Walk(_dailyPuzzleBoardService)
        .Walk(_gameplayTutorialBoardService)
        .Walk(_targetWordService);
}

// Needs the injected pool manager, so it cannot run before InjectDependencies. The pointer is
// optional and is passed on even when null. Coins get as many initial objects as target letters,
// while the preview, the hint view and the daily currency start with one each.
void GameplayScope::EnsureBoardPools() {
    ObjectPoolManager* pools = _objectPoolManager;
    BoardObjectPools::EnsurePool<WordCellVisualController>(pools, INITIAL_TILE_POOL_SIZE);
    BoardObjectPools::EnsurePool<WordLetterVisualController>(pools, INITIAL_TILE_POOL_SIZE);
    BoardObjectPools::EnsurePool<TargetWordLetter>(pools, INITIAL_TARGET_LETTER_POOL_SIZE);
    BoardObjectPools::EnsurePool<TargetWord>(pools, INITIAL_TARGET_WORD_POOL_SIZE);
    BoardObjectPools::EnsurePool<WordPreview>(pools, 1);
    BoardObjectPools::EnsurePool<RewardedHintView>(pools, 1);
    BoardObjectPools::EnsurePool<DailyPuzzleCurrency>(pools, 1);
    BoardObjectPools::EnsurePool<TargetWordCoinCurrency>(pools, INITIAL_TARGET_LETTER_POOL_SIZE);
    BoardObjectPools::EnsurePool<WeekendEventItem>(pools, ObjectPoolManager::INITIAL_POOL_SIZE);
}

// ---- lifecycle ----

engine::Routine GameplayScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    (void)data;
    // The services are initialised before the managers, and both before any level data is loaded,
    // so nothing in these calls can rely on _currentLevelData.
    _objectiveService->Initialize();
    _wordPathService->Initialize();
    _extraWordService->Initialize();
    _obstacleService->Initialize();
    // The pool and sound managers are optional injections and can be null here.
    _obstacleService->UseCurtainVisuals(_gridManager, _visualFXManager, _objectPoolManager, _soundManager);
    // The bridge only keeps the managers, so it can serve the hint bubble before they start.
    _extrasBridge =
        std::make_unique<GameplayExtrasBridge>(_gridManager, _gameManager, _cameraManager, GetDataScope(), _inGameBoosterManager);
    // Captures the manager pointer by value, so the query does not depend on this scope object.
    _extrasBridge->SetTutorialQuery([tutorial = _tutorialManager] { return tutorial->IsAnyTutorialActive(); });
    _extrasBridge->SetEffects(_visualFXManager, _objectPoolManager);
    // One bridge fills four of the collaborator roles: board, game, visual effects and camera. The
    // booster manager receives raw pointers to it, while this scope keeps the ownership through
    // _extrasBridge.
    InGameBoosterManager::Collaborators boosters;
    boosters.board = _extrasBridge.get();
    boosters.game = _extrasBridge.get();
    boosters.visualFX = _extrasBridge.get();
    boosters.camera = _extrasBridge.get();
    boosters.objectiveService = _objectiveService;
    boosters.wordPathService = _wordPathService;
    boosters.rewardedHintService = _rewardedHintService;
    boosters.dataScope = GetDataScope();
    // The haptic manager is optional. Without one, the callback is still set but does nothing, so
    // the boosters can call it without a check of their own.
    boosters.playHaptic = [haptics = _hapticManager](engine::HapticPattern pattern) {
        if (haptics != nullptr) haptics->PlayHaptic(pattern);
    };
    // Has to precede the booster manager's Initialize further down, so that its collaborators are
    // already in place.
    _inGameBoosterManager->Bind(boosters);
    // The hint service gets its level and the address of the objective service's event before it
    // is initialised. The event stays a member of the objective service, which must therefore
    // outlive this use.
    _rewardedHintService->SetLevel(_extrasBridge.get());
    _rewardedHintService->SetObjectiveEvents(&_objectiveService->OnTargetWordCollected);
    _rewardedHintService->Initialize();
    _bonusLevelService->SetTimerTextProvider([ui = _uiManager] { return ui->GetBonusLevelTimerText(); });
    _bonusLevelService->Initialize();
    _weekendEventBoardService->Initialize();
    _dailyPuzzleBoardService->Initialize();
    _gameplayTutorialBoardService->Initialize();
    _targetWordService->Initialize();
    _inputManager->Initialize();
    _gridManager->Initialize();
    _gameManager->Initialize();
    _collectManager->Initialize();
    _inGameBoosterManager->Initialize();
    _expressionManager->Initialize();
    _comboManager->Initialize();

    // Each mode fills the same members from its own manager: the level data, the index and the
    // saved progress. The level is copied into this scope, and stays empty when the manager has
    // none.
    switch (_mode) {
        case GameMode::DailyPuzzle:
            if (_dailyPuzzleManager->CurrentDailyLevelData()) _currentLevelData = *_dailyPuzzleManager->CurrentDailyLevelData();
            _currentLevelIndex = _dailyPuzzleManager->CurrentLevelId();
            if (auto daily = _dailyPuzzleManager->LoadProgress()) {
                // The level progress must be copied out before the next line moves the whole daily
                // record away. Swapping the two would read from a moved-from object.
                if (daily->LevelProgress) _saveData = *daily->LevelProgress;
                _dailySaveData = std::make_shared<DailyLevelProgressSaveData>(std::move(*daily));
            }
            break;
        case GameMode::SagaJourney:
            if (_sagaJourneyManager->CurrentStepLevelData()) _currentLevelData = *_sagaJourneyManager->CurrentStepLevelData();
            // In this mode the index is the step within the journey, not the level's id.
            // GetLevelStartedIndex makes up for the difference.
            _currentLevelIndex = _sagaJourneyManager->CurrentStepIndex();
            _saveData = _sagaJourneyManager->LoadProgress();
            break;
        case GameMode::Campaign:
            if (_levelManager->CurrentLevelData()) _currentLevelData = *_levelManager->CurrentLevelData();
            // Without a data scope there is no stored level to ask for, so the default one is
            // used.
            _currentLevelIndex = GetDataScope() != nullptr ? GetDataScope()->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
            _saveData = _levelManager->LoadLevelProgress(_currentLevelIndex);
            break;
    }
    // Leaving here keeps _currentLevelData empty, which makes HasLevel false and sends Show down
    // its main menu path. The managers and services are already initialised by then, so Reset
    // still applies to them.
    if (!_currentLevelData) {
        TavrixLog::ErrorLog(fmt::format("Failed to load level data for index: {0}", _currentLevelIndex), LOG_TAG);
        co_return;
    }
    TavrixLog::Log(fmt::format("Starting gameplay with level index: {0}, level id: {1}, mode: {2}", _currentLevelIndex,
                               _currentLevelData->Id, static_cast<int>(_mode)),
                   LOG_TAG);
    // A huge board's word paths take many frames to find: they are searched meanwhile, on a
    // worker, and the level starts once they are known.
    _wordPathService->BeginSearch(*_currentLevelData);
    // Awaits the definitions only. The path search begun above may still be running when this
    // routine ends, and ShowRoutine waits for it.
    co_await _wordDefinitionService->LoadDefinitionsForLevel(*_currentLevelData);
}

void GameplayScope::Show() {
    _isShown = true;
    if (!_currentLevelData) {
        // ShowRoutine normally hides this panel once the game has started, but it does not run for
        // a missing level.
        _uiManager->CloseSagaJourneyPanel();
        // A level that could not be loaded must not leave the player on an empty, locked board.
        GetNewTask([this] { return OpenMainMenuWhenFree(); })->Start();
        return;
    }
    if (_mode == GameMode::DailyPuzzle) {
        // Pairs with ShowRoutine, which prepares a gameplay background for the other modes only.
        _backgroundManager->KeepMainMenuBackgroundForDailyPuzzle();
    } else {
        _backgroundManager->HideMainMenuBackground();
    }
    GetNewTask([this] { return ShowRoutine(); })->Start();
}

// Show can run while the application is still opening this scene, so the switch back waits until
// that opening has ended. Under any other parent there is nothing to wait for.
engine::Routine GameplayScope::OpenMainMenuWhenFree() {
    if (ApplicationScope* application = dynamic_cast<ApplicationScope*>(ParentScope())) {
        engine::WaitWhile opening([application] { return application->IsSceneOpening(); });
        co_await opening;
    }
    // Packaged levels always read, so a level that failed came from the content hosts.
    auto data = std::make_shared<MainMenuTransferData>();
    data->SetNoticeKey(NO_CONNECTION_NOTICE_KEY);
    OpenMainMenu(std::move(data), {});
}

// Prepares everything the player will see before the game starts: background, board views, then
// word paths. The steps after StartGame rely on a running level.
engine::Routine GameplayScope::ShowRoutine() {
    if (_mode != GameMode::DailyPuzzle) co_await _backgroundManager->PrepareGameplayBackground();
    SendLevelStartedReport();
    // The board's views are taken from their pools a share a frame while the paths are searched.
    _gridManager->BeginBoardViews(*_currentLevelData, _mode);
    // The condition also does the work: each check takes another share of the board views. The
    // step is called before the || so that a pending search cannot skip it. If the views are ready
    // after 10 checks and the paths after 40, the wait lasts for all 40.
    engine::WaitWhile searching([paths = _wordPathService, grid = _gridManager] {
        const bool preparing = grid->StepBoardViews();
        return preparing || paths->IsSearchPending();
    });
    co_await searching;
    // The save arguments are pointers into members of this scope, and null when there is no save.
    // The daily record is set in DailyPuzzle mode alone.
    _gameManager->StartGame(_currentLevelIndex, *_currentLevelData, _saveData ? &*_saveData : nullptr, _inGameBoosterManager,
                            _mode, _dailySaveData.get());
    _musicManager->PlayMusic(MusicType::Gameplay);
    // Started as a task of its own because it loops without end. Awaiting it here would keep the
    // lines below from ever running.
    GetNewTask([this] { return FollowSaveFailuresRoutine(); })->Start();
    // The journey panel stays up until the game has started, so it goes away over a board that is
    // already set up.
    if (_mode == GameMode::SagaJourney) co_await _uiManager->HideSagaJourneyPanel();
    if (ApplicationScope* application = dynamic_cast<ApplicationScope*>(ParentScope())) {
        application->GetFpsSample("gameplay", 7.0f, 7.0f);
    }
}

engine::Routine GameplayScope::FollowSaveFailuresRoutine() {
    // The level goes on while saves fail (a full disk, a store another process holds): the
    // player reads so above the board each time they start failing, the menu says it for as long.
    while (true) {
        engine::WaitUntil failing([] { return engine::io::Prefs::IsSaveFailing(); });
        co_await failing;
        // Another notice in the same place first ends.
        engine::WaitWhile noticeShown([ui = _uiManager] {
            const InGamePanelController* controller = ui->GetInGamePanelController();
            // A missing controller or panel counts as no notice showing, so the wait ends instead
            // of hanging.
            const InGamePanel* panel = controller != nullptr ? controller->GetInGamePanel() : nullptr;
            return panel != nullptr && panel->IsNoThreeLetterNotificationVisible();
        });
        co_await noticeShown;
        _uiManager->ShowGridTopNotification(_gridManager->GetBackgroundTopWorldY(), LocalizationKeys::PROGRESS_NOT_SAVED,
                                            SAVE_FAILURE_NOTICE_HOLD_SECONDS);
        // Holds the loop until saving works again, so one unbroken run of failures gives one
        // notice. Failing, working and failing again gives two. Without this wait the loop would
        // show the notice over and over.
        engine::WaitWhile stillFailing([] { return engine::io::Prefs::IsSaveFailing(); });
        co_await stillFailing;
    }
}

// For the journey, _currentLevelIndex holds the step index, so the level's id is taken from the
// manager instead. The other modes report the index as it is.
int GameplayScope::GetLevelStartedIndex() const {
    if (_mode == GameMode::SagaJourney) return _sagaJourneyManager->CurrentLevelId();
    return _currentLevelIndex;
}

// Reports the start of a level at most once per call and leaves early in two cases: a valid save
// exists, meaning the level is being resumed, or the level manager's record of earlier reports
// rules it out. Needs _currentLevelData, which ShowRoutine can count on because Show checks it
// first.
void GameplayScope::SendLevelStartedReport() {
    const int levelIndex = GetLevelStartedIndex();
    const std::string language = LocalizationSystem::GetSelectedLanguageString();
    // Checks the save against _currentLevelIndex, the index it was loaded for, and not against the
    // reported levelIndex, which differs in the journey mode.
    if (_levelManager->IsSaveDataValid(_saveData ? &*_saveData : nullptr, _currentLevelIndex, &*_currentLevelData)) return;
    // Takes the same index, mode and language that SaveLevelStartedReport is given at the end. The
    // two calls have to stay in step, or the record will not match the question.
    if (_levelManager->HasReportedLevelStartInAnotherLanguage(levelIndex, _mode, language)) return;
    const LevelData* level = &*_currentLevelData;
    AnalyticsParameters parameters;
    parameters.emplace_back("level_id", level->Id);
    parameters.emplace_back("language", language);
    parameters.emplace_back("is_daily_puzzle", _mode == GameMode::DailyPuzzle);
    parameters.emplace_back("game_mode", static_cast<int>(_mode));
    parameters.emplace_back("hard_word_count", LevelDataExtensions::GetTargetWordCount(level, WordType::Hard));
    parameters.emplace_back("hard_word_letter_count", LevelDataExtensions::GetTargetWordLetterCount(level, WordType::Hard));
    const bool isBonusLevel = _bonusLevelService->IsBonusLevelIndex(_currentLevelIndex, _mode);
    parameters.emplace_back("is_bonus_level", isBonusLevel);
    // These two counts cover the level without a word type filter, and other levels send the event
    // without the keys.
    if (isBonusLevel) {
        parameters.emplace_back("bonus_level_word_count", LevelDataExtensions::GetTargetWordCount(level));
        parameters.emplace_back("bonus_level_letter_count", LevelDataExtensions::GetTargetWordLetterCount(level));
    }
    TavrixAnalytics::SendLevelStarted(std::move(parameters));
    if (_mode == GameMode::SagaJourney) _sagaJourneyService->SendLevelStartedAnalytics();
    _levelManager->SaveLevelStartedReport(levelIndex, _mode, language);
}

// Runs in stages. The level exit is handled while every member is still intact, the screen then
// fades, the board objects go back to their pools, and only after that are the services and
// managers reset. Moving a reset up would take state away from a stage that still reads it.
engine::Routine GameplayScope::Reset() {
    BeginReset();
    _gameManager->HandleLevelExit();
    _rewardedHintService->CancelPendingAd();
    // These locks are not members of this scope, so a lock still held here could outlast it and
    // keep input blocked in the next scene.
    InputLock::GameplayInputLock().Reset();
    InputLock::GameplayUIInputLock().Reset();
    // The two fades are started without waiting and play while the panel hides. That panel is what
    // the routine waits for.
    _gridManager->PlayFadeAnimation(true);
    _rewardedHintService->PlayFadeAnimation(true);
    co_await _uiManager->HideInGamePanel();

    _visualFXManager->Reset();
    _rewardedHintService->Reset();
    _tutorialManager->CleanupGameplayTutorialRuntime();
    _obstacleService->Reset();
    // A large board's views go back to their pools a share a frame, from the next frame on, while
    // the rest of the scene (the board a save reads included) still stands; they wait clear under
    // the container until then.
    _gridManager->BeginReturnBoardObjects();
    // A board that needs no gradual return skips the extra frames and goes straight on to
    // ReturnBoardObjects.
    if (_gridManager->AreBoardViewsReturning()) {
        co_await engine::NextFrame();
        // As in ShowRoutine, the condition does the work: each check returns another share of the
        // views, and the wait ends once the step reports that none are left.
        engine::WaitWhile returning([grid = _gridManager] { return grid->StepReturnBoardObjects(); });
        co_await returning;
    }
    // Has to come before the grid manager's own Reset below, which runs when the board objects
    // have already been given back.
    _gridManager->ReturnBoardObjects();
    _objectiveService->Reset();
    _wordPathService->Reset();
    _extraWordService->Reset();
    _bonusLevelService->Reset();
    _weekendEventBoardService->Reset();
    _dailyPuzzleBoardService->Reset();
    _gameplayTutorialBoardService->Reset();
    _targetWordService->Reset();
    _dailyDashService->EndLevelSession();
    _inputManager->Reset();
    _gridManager->Reset();
    _gameManager->Reset();
    _collectManager->Reset();
    _inGameBoosterManager->Reset();
    _expressionManager->Reset();
    _comboManager->Reset();
    // The session of the mode ends after the members are reset, so it is still open during the
    // exit handling and the resets above.
    if (_mode == GameMode::DailyPuzzle) _dailyPuzzleManager->EndSession();
    if (_mode == GameMode::SagaJourney) _sagaJourneyManager->EndSession();
    _isShown = false;
    // Must stay last, because the managers were created on this container and are called up to
    // this point.
    if (HasContainer()) engine::GameObject::DestroyImmediate(Container());
}

// Counts pauses and not resumes, so pause, resume, pause gives 2. A selection in progress is
// cancelled before the game manager hears of the pause, while the game manager is told of both
// changes.
void GameplayScope::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        ++_pauseCount;
        _inputManager->CancelSelection();
    }
    _gameManager->HandleApplicationPause(pauseStatus);
}

// Also refuses while the in-game panel is not stable, for example partway through a change, so the
// exit cannot start on top of it.
bool GameplayScope::TryReturnToMainMenuFromBack() {
    if (_gameManager->IsLevelWon() || !_uiManager->IsInGamePanelStable()) return false;
    _gameManager->ReturnToMainMenu();
    return true;
}

// Exactly one of the two paths runs, which is why both may move data and routine. The application
// is used only if it is the parent and this scope is its active one.
void GameplayScope::OpenMainMenu(std::shared_ptr<MainMenuTransferData> data, engine::RoutineFactory routine) {
    ApplicationScope* application = dynamic_cast<ApplicationScope*>(ParentScope());
    if (application != nullptr && application->ActiveScope() == this) {
        application->OpenScene(SceneType::MainMenu, std::move(data), false, std::move(routine));
        return;
    }
    // Reached without an application as parent, and also when the application has another scope
    // active, in which case opening the menu is left to whoever listens to the event.
    OnMainMenuRequested.Invoke(std::move(data), std::move(routine));
}
