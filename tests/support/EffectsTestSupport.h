/*
 * Lets a test play visual effects and step time by hand, with no real waiting. SetUp clears the
 * global engine state, builds an FxScope and creates a board object that serves as parent for the
 * points and letters a test makes. Frame then advances one frame in a fixed phase order, and
 * RunUntil and RunFor repeat it. Effects report back through callbacks, which CallLog can record
 * for checking order and count.
 */
#pragma once
// A scope with the visual-effects manager, its popup queue and the interface layers, and a
// frame stepper that runs the phases effects depend on (updates, routines, tweens).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/VisualFXManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/loop/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CoreTestSupport.h"

namespace effectstest {

class FxScope final : public BaseScope {
public:
    // Without pools, _pools stays null although DeclareMembers still lists it, so a test can cover
    // the effects manager both ways. Every Initialize call follows injection, and the effects
    // manager starts last, after the pools and layers.
    explicit FxScope(bool withPools) : BaseScope(nullptr, "FxScope") {
        CreateService(_safeArea);
        CreateManager(_layers, Container());
        CreateService(_popupQueue);
        if (withPools) CreateManager(_pools, Container());
        CreateManager(_fx, Container());
        GetDependencyInjector().InjectDependencies(this);
        if (_pools != nullptr) _pools->Initialize();
        _layers->Initialize();
        _fx->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<FxScope, BaseScope>().Walk(_safeArea).Walk(_layers).Walk(_popupQueue).Walk(_pools).Walk(_fx);
    }

    SafeAreaService* _safeArea = nullptr;
    UILayerManager* _layers = nullptr;
    PopupQueueService* _popupQueue = nullptr;
    ObjectPoolManager* _pools = nullptr;
    VisualFXManager* _fx = nullptr;
};

// Records callbacks by name, in the order they ran.
struct CallLog {
    std::vector<std::string> calls;
    // The returned callback points at this log, so the log must stay in place and outlive every
    // effect that may still call it.
    std::function<void()> Add(std::string name) {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RoutineScheduler::Clear();
        engine::Tweens::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
        // Built after the clears, which would otherwise wipe whatever the scope adds to the scene.
        // UsePools is asked here rather than in a constructor, so a derived fixture's override
        // takes effect.
        _scope = std::make_unique<FxScope>(UsePools());
        _fx = _scope->_fx;
        _board = &engine::GameObject::Create("Board");
    }
    void TearDown() override {
        // The scope goes first, while the scene and schedulers it worked with are still intact.
        // From here on _fx points to a destroyed object.
        _scope.reset();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::Time::Reset();
        // The resolver is static and would otherwise carry over into the next test.
        TargetWordLetter::SetWeekendEventItemSpriteResolver({});
    }
    virtual bool UsePools() const { return false; }

    // The order matters: the clock moves first, updates run before routines and tweens, and late
    // updates see the values the tweens just wrote. Destroyed objects are flushed only after the
    // end-of-frame routines.
    static void Frame(double seconds = 1.0 / 60.0) {
        engine::Time::BeginFrame(seconds);
        engine::Scene::RunStarts();
        engine::Scene::RunUpdates();
        engine::RoutineScheduler::RunFrame();
        engine::Tweens::Step(static_cast<float>(seconds), static_cast<float>(seconds));
        engine::Scene::RunLateUpdates();
        engine::RoutineScheduler::RunEndOfFrame();
        engine::Scene::FlushDestroyed();
        engine::RoutineScheduler::Compact();
    }
    // Steps frames until `done` holds or `seconds` of game time have passed; the time it took.
    static float RunUntil(const std::function<bool()>& done, float seconds) {
        float elapsed = 0.0f;
        while (!done() && elapsed < seconds) {
            Frame();
            elapsed += 1.0f / 60.0f;
        }
        return elapsed;
    }
    static void RunFor(float seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The object is a child of the board and belongs to the scene, so the reference is valid only
    // until the scene is cleared.
    engine::Transform& MakePoint(const std::string& name, engine::Vector3 position) {
        engine::GameObject& object = engine::GameObject::Create(name, _board);
        object.GetTransform().SetPosition(position);
        return object.GetTransform();
    }
    // Calls CreateInstance directly instead of using _pools, so it does not depend on UsePools.
    TargetWordLetter& MakeLetter(char16_t letter, engine::Vector3 position) {
        TargetWordLetter& view = TargetWordLetter::CreateInstance(*_board);
        view.Initialize(letter, false, false, false, nullptr);
        view.GetGameObject().GetTransform().SetPosition(position);
        return view;
    }

    std::unique_ptr<FxScope> _scope;
    VisualFXManager* _fx = nullptr;
    engine::GameObject* _board = nullptr;
    FreshLogCapture log;
};

}  // namespace effectstest
