#pragma once
// The board's scope (grid manager, classic target words, word paths, objectives and the board
// services under test) over a throw-away preference store.
#include <memory>

#include <gtest/gtest.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/BoardTestScope.h"
#include "support/TempDir.h"

namespace extrastest {

using BoardScope = BoardTestScope;

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::io::Files::SetPersistentDir(_dir.Path());
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        engine::Random::InitState(1234);
        _scope = std::make_unique<BoardScope>();
    }
    void TearDown() override {
        _scope.reset();
        engine::Scene::Clear();
        engine::io::Prefs::Close();
    }

    TempDir _dir;
    std::unique_ptr<BoardScope> _scope;
};

}  // namespace extrastest
