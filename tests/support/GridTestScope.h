/*
 * Builds a grid manager on a known portrait screen, an opened preference store and an orthographic
 * main camera, for tests that derive from the fixture. SetUp puts all of these in place before it
 * makes the scope, and TearDown drops the scope before it clears tweens, the screen and the store.
 * Between the two, tests reach tiles by cell and move game time on in whole frames.
 */
#pragma once
// A gameplay-like scope for the grid manager: the board's services with the interface and
// effect managers they call, over a throw-away preference store and a portrait orthographic
// camera.
#include <memory>

#include <gtest/gtest.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "engine/EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "support/BoardTestScope.h"
#include "support/TempDir.h"

namespace gridtest {

inline std::unique_ptr<BoardTestScope> MakeGridScope() {
    return std::make_unique<BoardTestScope>(BoardTestScope::Parts::Interface);
}

class GridFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Tweens::Clear();
        engine::Screen::Reset();
        engine::Screen::SetSize(1170, 2532);
        engine::Screen::SetSafeArea({0.0f, 0.0f, 1170.0f, 2532.0f});
        engine::io::Files::SetPersistentDir(_dir.Path());
        // A failed open returns from SetUp here, so _scope stays null and Grid() must not be
        // called.
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        engine::Random::InitState(1234);
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<engine::ui::Camera>();
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
        _scope = MakeGridScope();
    }
    void TearDown() override {
        _scope.reset();
        engine::Tweens::Clear();
        engine::Screen::Reset();
        engine::io::Prefs::Close();
        EngineFixture::TearDown();
    }
    GridManager& Grid() { return *_scope->_grid; }
    WordLetter* Tile(int x, int y) {
        // Starts null, so a lookup that sets nothing yields null.
        WordLetter* letter = nullptr;
        Grid().TryGetWordLetterAtCell({x, y}, letter);
        return letter;
    }
    // Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds) {
        // The small margin keeps rounding in the summed clock from costing an extra frame; zero
        // seconds runs none.
        const double end = engine::Time::GameTime() + seconds - 1e-5;
        while (engine::Time::GameTime() < end) Frames(1);
    }

    TempDir _dir;
    std::unique_ptr<BoardTestScope> _scope;
};

}  // namespace gridtest
