/*
 * Wires a board out of the project's own managers and services so that tests can question it
 * directly, and clears it away afterwards. The scope's constructor creates the members, adds a
 * data scope, injects the dependencies and then initialises the object pools. The fixture prepares
 * a private directory, an empty scene, the preference store and the random seed before it
 * constructs that scope. A test calls Build with a level before it asks about words, cells or
 * obstacles, and then reaches the services through the scope's public pointers.
 */
#pragma once
// A scope with the board's members (grid manager, classic target words, word paths,
// objectives) and the board services under test, over a throw-away preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/DailyPuzzleBoardService.h"
#include "GameplayScope/Services/GameplayTutorialBoardService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "GameplayScope/Services/WeekendEventBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace extrastest {

class BoardScope final : public BaseScope {
public:
    BoardScope() : BaseScope(nullptr, "BoardScope") {
        CreateManager(_pools, Container());
        CreateManager(_time, Container());
        CreateManager(_camera, Container());
        CreateManager(_daily, Container());
        CreateManager(_levels, Container());
        CreateService(_safeArea);
        CreateService(_objectives);
        CreateService(_wordPaths);
        CreateService(_obstacles);
        CreateService(_random);
        CreateService(_weekend);
        CreateService(_bonus);
        // Registered under its interface, so the member has the interface type while the classic
        // implementation sits behind it.
        CreateService<ITargetWordService, TargetWordBoardService>(_targetWords);
        CreateManager(_grid, Container());
        CreateService(_items);
        CreateService(_gem);
        CreateService(_tutorial);
        _data = std::make_unique<DataScope>(this);
        // The data scope has to be in place before injection runs, and the pools are initialised
        // only once their dependencies are filled in.
        SetDependencies(_data.get(), nullptr);
        GetDependencyInjector().InjectDependencies(this);
        _pools->Initialize();
    }
    // The constructor has already done the setup, so these coroutines finish at once and no test
    // has to wait for them.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // A member added to this scope needs both a create call in the constructor and a Walk entry
    // here.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<BoardScope, BaseScope>()
            .Walk(_pools).Walk(_time).Walk(_camera).Walk(_daily).Walk(_levels).Walk(_bonus).Walk(_safeArea).Walk(_objectives).Walk(_wordPaths)
            .Walk(_obstacles).Walk(_random).Walk(_weekend).Walk(_targetWords).Walk(_grid).Walk(_items).Walk(_gem).Walk(_tutorial);
    }

    // The level as the game manager sets it up: paths, objectives, then the board.
    void Build(const LevelData& level, GameMode mode) {
        _wordPaths->FindWordPaths(level);
        _obstacles->Setup(level);
        _objectives->SetObjectives(level.TargetWords, level.ExtraWords);
        // Last, because by now the path, obstacle and objective services hold this level's data.
        _grid->CreateBoard(level, 1, mode);
    }

    // Filled in by the create calls in the constructor. Nothing in this class deletes these raw
    // pointers, and tests use them only while the scope lives.
    ObjectPoolManager* _pools = nullptr;
    TimeManager* _time = nullptr;
    CameraManager* _camera = nullptr;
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
    // Declared last, so it is destroyed before the BaseScope part of this object.
    std::unique_ptr<DataScope> _data;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's preference
        // files.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_extras_b_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        engine::Scene::Clear();
        engine::io::Files::SetPersistentDir(_dir);
        // A failed open ends SetUp and skips the test body, but TearDown still runs; resetting the
        // empty scope pointer is then harmless.
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        // Seeded before the scope exists, so draws from engine::Random repeat from run to run,
        // including those made during construction.
        engine::Random::InitState(1234);
        _scope = std::make_unique<BoardScope>();
    }
    void TearDown() override {
        // The scope goes first, while the scene and preferences it was built on still exist. The
        // store is closed before its directory is deleted.
        _scope.reset();
        engine::Scene::Clear();
        engine::io::Prefs::Close();
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path _dir;
    std::unique_ptr<BoardScope> _scope;
};

}  // namespace extrastest
