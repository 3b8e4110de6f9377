#pragma once
// A scope with a playable board (grid, classic target words, word paths, objectives, the daily
// gem and the tutorial board services) and the tutorial manager with the gameplay's steps, over
// a throw-away preference store. No interface: the manager records the popup it would show.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "support/BoardTestScope.h"
#include "support/TempDir.h"
#include "tests/support/BoardFixtures.h"

namespace tutorialtest {

class TutorialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::RoutineScheduler::Clear();
        engine::Time::Reset();
        engine::Tweens::Clear();
        engine::io::Files::SetPersistentDir(_dir.Path());
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        engine::Random::InitState(1234);
        RemoteValues::ResetForTests();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        _scope = std::make_unique<BoardTestScope>(BoardTestScope::Parts::Tutorials);
        SetLevel(1);
    }
    void TearDown() override {
        _scope->_tutorials->CleanupGameplayTutorialRuntime();
        _scope.reset();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::io::Prefs::Close();
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
    }

    TutorialManager& Tutorial() { return *_scope->_tutorials; }
    GridManager& Grid() { return *_scope->_grid; }
    DataScope& Data() { return *_scope->_data; }
    void SetLevel(int level) { Data().SetCurrentLevel(level); }
    int Stored(int key) { return Data().GetPlayerConfig(key); }
    void Store(int key, int value) { Data().UpdatePlayerConfig(key, value); }

    // Plays a word as the collect manager does: accepted, then its letters arrive.
    void Collect(const std::u16string& word) {
        ASSERT_TRUE(Tutorial().IsAllowedWord(word) || !Tutorial().IsForcedCollectionActive()) << "not allowed";
        _scope->_objectives->TryCollect(word);
        Tutorial().HideWrongMoveHint();
        Tutorial().OnForcedTargetWordCollectStarted(word);
        Tutorial().PersistTutorialStateForSave(_scope->_objectives->GetCollectedTargetWords());
        Tutorial().OnForcedTargetWordCollected(word);
    }

    // Runs the routine and tween phases of the given number of frames.
    static void Frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(seconds);
            engine::RoutineScheduler::RunFrame();
            engine::Tweens::Step(static_cast<float>(seconds), static_cast<float>(seconds));
            engine::RoutineScheduler::RunEndOfFrame();
            engine::Scene::FlushDestroyed();
            engine::RoutineScheduler::Compact();
        }
    }

    TempDir _dir;
    std::unique_ptr<BoardTestScope> _scope;
};

}  // namespace tutorialtest
