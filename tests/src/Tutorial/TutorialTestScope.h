/*
 * Puts the board and tutorial services into one dependency-injection scope and gives each test a
 * fresh copy of it over its own preference store. SetUp clears the engine's static state, opens
 * the store, then constructs the scope, whose constructor creates the members, injects them and
 * starts the tutorial manager. Tests lay out a level with Build, play words with Collect and let
 * routines and tweens advance with Frames. TearDown goes the other way: the tutorial's runtime
 * state and the scope go first, the static engine state and the store after them.
 */
#pragma once
// A scope with a playable board (grid, classic target words, word paths, objectives, the daily
// gem and the tutorial board services) and the tutorial manager, over a throw-away preference
// store. No interface: the manager records the popup it would show.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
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
#include "engine/loop/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "src/GameplayScope/Support/BoardFixtures.h"

namespace tutorialtest {

class TutorialScope final : public BaseScope {
public:
    // Creation, injection and initialisation are three separate passes. All pointers are filled
    // before InjectDependencies runs, so services that refer to one another do not depend on the
    // order of the Create calls for their injected members.
    TutorialScope() : BaseScope(nullptr, "TutorialScope") {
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
        // The member points to the interface, so the class to construct has to be named as a
        // second template argument.
        CreateService<ITargetWordService, TargetWordBoardService>(_targetWords);
        CreateManager(_grid, Container());
        CreateService(_items);
        CreateService(_gem);
        CreateService(_tutorialBoard);
        CreateManager(_tutorial, Container());
        _data = std::make_unique<DataScope>(this);
        SetDependencies(_data.get(), nullptr);
        // Comes after SetDependencies, so the data scope is already in place when the members are
        // resolved. The two Initialize calls below must follow it, because they run on injected
        // objects; the pools start before the tutorial manager.
        GetDependencyInjector().InjectDependencies(this);
        _pools->Initialize();
        _tutorial->Initialize();
    }
    // Ends at once, since the constructor has already done the setup; a test need not run it as a
    // routine.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Lists the members that take part in injection. A member added to this class needs both a
    // Create call in the constructor and a Walk here.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<TutorialScope, BaseScope>()
            .Walk(_pools).Walk(_time).Walk(_camera).Walk(_daily).Walk(_levels).Walk(_bonus).Walk(_safeArea).Walk(_objectives)
            .Walk(_wordPaths).Walk(_obstacles).Walk(_random).Walk(_weekend).Walk(_targetWords).Walk(_grid).Walk(_items)
            .Walk(_gem).Walk(_tutorialBoard).Walk(_tutorial);
    }

    // The level as the game manager sets it up: paths, objectives, then the board.
    void Build(const LevelData& level, GameMode mode) {
        _wordPaths->FindWordPaths(level);
        _obstacles->Setup(level);
        _objectives->SetObjectives(level.TargetWords, level.ExtraWords);
        // The second argument is fixed at 1, whatever level.Id holds and whatever level the
        // fixture's SetLevel stored.
        _grid->CreateBoard(level, 1, mode);
    }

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
    GameplayTutorialBoardService* _tutorialBoard = nullptr;
    TutorialManager* _tutorial = nullptr;
    // Declared last, so it is destroyed before the other members and before the BaseScope part of
    // the object it was constructed with.
    std::unique_ptr<DataScope> _data;
};

class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's files. Tests
        // within one process share the name, which works because TearDown deletes the folder.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_tutorial_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        // These are static, so whatever an earlier test in the same process left behind would
        // otherwise run on into this one.
        engine::Scene::Clear();
        engine::RoutineScheduler::Clear();
        engine::Time::Reset();
        engine::Tweens::Clear();
        engine::io::Files::SetPersistentDir(_dir);
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine::Random::InitState(1234);
        RemoteValues::ResetForTests();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        _scope = std::make_unique<TutorialScope>();
        // Goes through the scope's data, so it can only follow the construction above.
        SetLevel(1);
    }
    void TearDown() override {
        // Needs the manager alive, so it precedes the reset of the scope. The scope in turn is
        // destroyed while the scene and the preference store still exist.
        _scope->_tutorial->CleanupGameplayTutorialRuntime();
        _scope.reset();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        // Closed before the folder holding prefs.db is removed.
        engine::io::Prefs::Close();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        std::filesystem::remove_all(_dir);
    }

    TutorialManager& Tutorial() { return *_scope->_tutorial; }
    GridManager& Grid() { return *_scope->_grid; }
    DataScope& Data() { return *_scope->_data; }
    void SetLevel(int level) { Data().SetCurrentLevel(level); }
    int Stored(int key) { return Data().GetPlayerConfig(key); }
    void Store(int key, int value) { Data().UpdatePlayerConfig(key, value); }

    // Plays a word as the collect manager does: accepted, then its letters arrive.
    void Collect(const std::u16string& word) {
        // Fails just when a forced collection is active and the word is not allowed; with no
        // forced collection, a disallowed word passes. A failure returns from Collect alone, so
        // the calling test carries on with its next statement.
        ASSERT_TRUE(Tutorial().IsAllowedWord(word) || !Tutorial().IsForcedCollectionActive()) << "not allowed";
        // Comes first, so that the collected words read for the save below can include this one.
        _scope->_objectives->TryCollect(word);
        Tutorial().HideWrongMoveHint();
        Tutorial().OnForcedTargetWordCollectStarted(word);
        // The save falls between the start of the collection and the arrival of the letters, so a
        // test covers the state stored while the word is still on its way.
        Tutorial().PersistTutorialStateForSave(_scope->_objectives->GetCollectedTargetWords());
        Tutorial().OnForcedTargetWordCollected(word);
    }

    // Runs the routine and tween phases of the given number of frames.
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            // Time moves first, so routines and tweens of this frame see the new time. Frames(60)
            // at the default step amounts to about one second.
            engine::Time::BeginFrame(seconds);
            engine::RoutineScheduler::RunFrame();
            engine::Tweens::Step(static_cast<float>(seconds), static_cast<float>(seconds));
            engine::RoutineScheduler::RunEndOfFrame();
            // Destroyed objects are flushed after the end-of-frame routines, and the scheduler is
            // compacted last, once no phase of this frame has routines left to run.
            engine::Scene::FlushDestroyed();
            engine::RoutineScheduler::Compact();
        }
    }

    std::filesystem::path _dir;
    std::unique_ptr<TutorialScope> _scope;
};

}  // namespace tutorialtest
