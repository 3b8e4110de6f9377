/*
 * Builds a parentless scope that lets a test drive the board without the game manager. The
 * constructor does the whole set-up in fixed phases: it creates the managers and services,
 * attaches a data scope, injects dependencies and only then starts the few parts that need it.
 * After that, a test calls Build to lay out a level and Collect to apply found words, both of
 * which work through the same objective, word path and grid objects. The member pointers are
 * public, so tests can inspect or drive any part directly.
 */
#pragma once
// A gameplay-like scope around the level's board: the grid manager with the board's services
// (word paths, obstacles, objectives, classic target words, the daily gem, the weekend-event
// items and the tutorial board service). On request it adds the tutorial manager with the
// gameplay's tutorial steps, or that and the interface and effect managers the board calls.
// Members a scope was not asked for stay null.
#include <memory>
#include <string>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/ApplicationScreens.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/DailyPuzzleBoardService.h"
#include "GameplayScope/Services/GameplayTutorialBoardService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "GameplayScope/Services/WeekendEventBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/Tutorial/GameplayTutorialSteps.h"
#include "GameplayScope/UI/GameplayScreens.h"
#include "MainMenuScope/UI/MainMenuScreens.h"

class BoardTestScope final : public BaseScope {
public:
    // The constructor compares these by equality, not as rising levels. Interface creates all that
    // Tutorials creates but does not start the tutorial manager, and a new value would fall under
    // the "not Board" test without any further change.
    enum class Parts {
        Board,      // the board and its services
        Tutorials,  // and the tutorial manager (started) with the gameplay's steps
        Interface,  // and the tutorial manager, the interface with every screen, sound and effects
    };

    // Nothing may use a dependency before InjectDependencies has run, so creation, injection and
    // start-up stay separate phases. A member added here also needs a line in DeclareMembers, and
    // if it is created under a condition, tests for the other parts must expect null.
    explicit BoardTestScope(Parts parts = Parts::Board) : BaseScope(nullptr, "BoardTestScope") {
        CreateManager(_pools, Container());
        CreateManager(_time, Container());
        CreateManager(_camera, Container());
        if (parts == Parts::Interface) {
            CreateManager(_layers, Container());
            CreateService(_popups);
            CreateService(_statistics);
            CreateService(_definitions);
            CreateManager(_sound, Container());
            CreateManager(_music, Container());
        }
        // Covers both Tutorials and Interface. The step factory is registered under its interface
        // type, so the tutorial manager need not know the gameplay class behind it.
        if (parts != Parts::Board) {
            CreateService<ITutorialStepFactory, GameplayTutorialSteps>(_tutorialSteps);
            CreateManager(_tutorials, Container());
        }
        // Interface has two blocks so that the tutorial step factory and manager are created
        // between them, ahead of the UI manager. The Install calls dereference _ui, so they must
        // follow its creation.
        if (parts == Parts::Interface) {
            CreateManager(_ui, Container());
            GameplayScreens::Install(*_ui);
            MainMenuScreens::Install(*_ui);
            ApplicationScreens::Install(*_ui);
            CreateManager(_fx, Container());
        }
        CreateManager(_daily, Container());
        CreateManager(_levels, Container());
        CreateService(_safeArea);
        CreateService(_objectives);
        CreateService(_wordPaths);
        CreateService(_obstacles);
        CreateService(_random);
        CreateService(_weekend);
        CreateService(_bonus);
        // Registered as ITargetWordService, with the board's implementation behind it; the member
        // has the interface type too.
        CreateService<ITargetWordService, TargetWordBoardService>(_targetWords);
        CreateManager(_grid, Container());
        CreateService(_items);
        CreateService(_gem);
        CreateService(_tutorial);
        // The data scope takes this scope as its parent and must be set as a dependency before
        // injection, which may then resolve what it provides.
        _data = std::make_unique<DataScope>(this);
        SetDependencies(_data.get(), nullptr);
        GetDependencyInjector().InjectDependencies(this);
        // Start-up begins only here, once injection is done. The pools come first because the
        // Interface branch below fills them.
        _pools->Initialize();
        // Only Tutorials starts the tutorial manager. With Interface it is created and injected,
        // but a test that wants it running must initialize it.
        if (parts == Parts::Tutorials) _tutorials->Initialize();
        if (parts == Parts::Interface) {
            // The pools for the board's views are ensured before the grid is initialized. This is
            // the only branch that initializes the grid: with Board or Tutorials, Build calls
            // CreateBoard on a grid that was created and injected but not started.
            BoardObjectPools::EnsurePool<WordCellVisualController>(_pools, 4);
            BoardObjectPools::EnsurePool<WordLetterVisualController>(_pools, 4);
            BoardObjectPools::EnsurePool<TargetWordLetter>(_pools, 4);
            BoardObjectPools::EnsurePool<TargetWord>(_pools, 2);
            BoardObjectPools::EnsurePool<WordPreview>(_pools, 1);
            _grid->Initialize();
        }
    }
    // Nothing is left to do here: the scope is ready as soon as its constructor returns, so tests
    // need not run this routine.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // The list is the same for every Parts value, so it also names pointers that are null in a
    // smaller scope. The data scope is absent because it is handed over through SetDependencies
    // instead.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<BoardTestScope, BaseScope>()
            .Walk(_pools)
            .Walk(_time)
            .Walk(_camera)
            .Walk(_layers)
            .Walk(_popups)
            .Walk(_statistics)
            .Walk(_definitions)
            .Walk(_sound)
            .Walk(_music)
            .Walk(_tutorialSteps)
            .Walk(_tutorials)
            .Walk(_ui)
            .Walk(_fx)
            .Walk(_daily)
            .Walk(_levels)
            .Walk(_bonus)
            .Walk(_safeArea)
            .Walk(_objectives)
            .Walk(_wordPaths)
            .Walk(_obstacles)
            .Walk(_random)
            .Walk(_weekend)
            .Walk(_targetWords)
            .Walk(_grid)
            .Walk(_items)
            .Walk(_gem)
            .Walk(_tutorial);
    }

    // The level as the game manager sets it up: paths, objectives, then the board.
    void Build(const LevelData& level, GameMode mode = GameMode::Campaign) {
        _wordPaths->FindWordPaths(level);
        _obstacles->Setup(level);
        _objectives->SetObjectives(level.TargetWords, level.ExtraWords);
        _grid->CreateBoard(level, 1, mode);
    }
    // A collected target word as the collect manager applies it to the board.
    void Collect(const std::u16string& word) {
        // Must come before the next line, which reads the pending words: the usage update has to
        // see the objectives as they stand after this word. The result is not checked, so the
        // usage counts are updated whatever TryCollect reports.
        _objectives->TryCollect(word);
        _grid->UpdateUsageCounts(_wordPaths->ConsumeTargetWordUsage(word, _objectives->PendingTargetWords()));
    }

    // Filled in by CreateManager and CreateService. This class never deletes them, so a test must
    // not keep one beyond the scope's life.
    ObjectPoolManager* _pools = nullptr;
    TimeManager* _time = nullptr;
    CameraManager* _camera = nullptr;
    UILayerManager* _layers = nullptr;
    PopupQueueService* _popups = nullptr;
    PlayerStatisticsService* _statistics = nullptr;
    WordDefinitionService* _definitions = nullptr;
    SoundManager* _sound = nullptr;
    MusicManager* _music = nullptr;
    ITutorialStepFactory* _tutorialSteps = nullptr;
    TutorialManager* _tutorials = nullptr;
    UIManager* _ui = nullptr;
    VisualFXManager* _fx = nullptr;
    DailyPuzzleManager* _daily = nullptr;
    LevelManager* _levels = nullptr;
    BonusLevelService* _bonus = nullptr;
    SafeAreaService* _safeArea = nullptr;
    ObjectiveService* _objectives = nullptr;
    WordPathService* _wordPaths = nullptr;
    ObstacleService* _obstacles = nullptr;
    RandomService* _random = nullptr;
    WeekendEventService* _weekend = nullptr;
    ITargetWordService* _targetWords = nullptr;
    GridManager* _grid = nullptr;
    WeekendEventBoardService* _items = nullptr;
    DailyPuzzleBoardService* _gem = nullptr;
    GameplayTutorialBoardService* _tutorial = nullptr;
    // The one member this class owns itself. Being declared last, it is destroyed first, before
    // the BaseScope part of the parent it was given.
    std::unique_ptr<DataScope> _data;
};
