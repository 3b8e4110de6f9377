/*
 * Tests pooling at three levels: a single ObjectPool, the ObjectPoolManager that keeps one pool
 * per component type, and the ResourcesScope that forwards to the manager. Objects come from a
 * template function, wait deactivated under a parent object, are handed out, and are reset and
 * moved back when returned. A probe component counts its resets and carries a creation number, so
 * the tests can tell which object came back and in what state.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Core/PoolingSystem/ObjectPool.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/GameObject.h"
#include "tests/support/CoreTestSupport.h"

// The serial tells objects apart by order of creation. The other two fields record how often Reset
// ran and whether the object was still active at that moment.
class PoolProbe final : public engine::Component, public IPoolable {
public:
    void Reset() override {
        ++resets;
        activeWhenReset = GetGameObject().ActiveSelf();
    }
    int serial = 0;
    int resets = 0;
    bool activeWhenReset = false;
};

// A poolable type for which no pool is created, used to ask the manager for something it does not
// have.
class UnpooledProbe final : public engine::Component, public IPoolable {
public:
    void Reset() override {}
};

namespace {

class ObjectPoolTest : public EngineTest {
protected:
    ObjectPool<PoolProbe>::Template MakeTemplate() {
        // The function captures the fixture and numbers each object from 1 upwards. The pools are
        // locals of the tests, so they are gone before the fixture is.
        return [this](engine::GameObject& parent) -> PoolProbe& {
            PoolProbe& probe = engine::GameObject::Create("Probe", &parent).AddComponent<PoolProbe>();
            probe.serial = ++made;
            return probe;
        };
    }
    int made = 0;
};

TEST_F(ObjectPoolTest, FillsItselfWithDeactivatedObjectsUnderThePoolParent) {
    engine::GameObject& parent = engine::GameObject::Create("PoolParent");
    ObjectPool<PoolProbe> pool(3, MakeTemplate(), parent);
    pool.Initialize();
    EXPECT_EQ(pool.IdleCount(), 3u);
    EXPECT_EQ(parent.ChildCount(), 3);
    // Filling creates the objects under the parent but leaves each one switched off until it is
    // handed out.
    for (int i = 0; i < parent.ChildCount(); ++i) EXPECT_FALSE(parent.GetChild(i).ActiveSelf());
}

TEST_F(ObjectPoolTest, AnEmptyPoolHandsOutANewObjectThatGrowsThePoolWhenReturned) {
    engine::GameObject& parent = engine::GameObject::Create("PoolParent");
    ObjectPool<PoolProbe> pool(0, MakeTemplate(), parent);
    pool.Initialize();
    // With nothing idle the pool builds an object on demand, still inactive. It is not counted as
    // idle until it is returned, so the count goes from 0 to 1 only then.
    PoolProbe* probe = pool.GetObject();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool.IdleCount(), 0u);
    pool.ReturnObject(*probe);
    EXPECT_EQ(pool.IdleCount(), 1u);
}

TEST_F(ObjectPoolTest, ObjectsAreReusedInTheOrderTheyWereReturned) {
    engine::GameObject& parent = engine::GameObject::Create("PoolParent");
    ObjectPool<PoolProbe> pool(2, MakeTemplate(), parent);
    pool.Initialize();
    PoolProbe* a = pool.GetObject();
    PoolProbe* b = pool.GetObject();
    EXPECT_EQ(a->serial, 1);
    EXPECT_EQ(b->serial, 2);
    // Returned as b then a, and handed out as b then a: the pool works as a queue. A stack would
    // give a first.
    pool.ReturnObject(*b);
    pool.ReturnObject(*a);
    EXPECT_EQ(pool.GetObject(), b);
    EXPECT_EQ(pool.GetObject(), a);
}

TEST_F(ObjectPoolTest, AReturnedObjectComesBackResetIdleAndAtRestUnderThePoolParent) {
    engine::GameObject& parent = engine::GameObject::Create("PoolParent");
    // The parent is moved off the origin, so the zeros checked below cannot simply be the parent's
    // own position passed on to the child.
    parent.GetTransform().SetPosition({4.0f, -2.0f, 0.0f});
    engine::GameObject& board = engine::GameObject::Create("Board");
    ObjectPool<PoolProbe> pool(1, MakeTemplate(), parent);
    pool.Initialize();
    PoolProbe* probe = pool.GetObject();
    engine::GameObject& object = probe->GetGameObject();
    // Changes everything the return has to undo: active state, parent, position, rotation and
    // scale.
    object.SetActive(true);
    object.SetParent(&board);
    object.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    object.GetTransform().SetRotationZ(45.0f);
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});

    pool.ReturnObject(*probe);
    EXPECT_EQ(probe->resets, 1);
    EXPECT_TRUE(probe->activeWhenReset);  // Reset runs before the deactivation
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.Parent(), &parent);
    const engine::Transform& t = object.GetTransform();
    EXPECT_FLOAT_EQ(t.Position().x, 0.0f);
    EXPECT_FLOAT_EQ(t.Position().y, 0.0f);
    EXPECT_FLOAT_EQ(t.Position().z, 0.0f);
    EXPECT_FLOAT_EQ(t.RotationZ(), 0.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 1.0f);
}

TEST_F(ObjectPoolTest, ReturningTwiceIsRefusedWithAnError) {
    engine::GameObject& parent = engine::GameObject::Create("PoolParent");
    ObjectPool<PoolProbe> pool(0, MakeTemplate(), parent);
    PoolProbe* probe = pool.GetObject();
    pool.ReturnObject(*probe);
    // The second return must be refused before anything happens. If the object were queued again,
    // two callers could be handed the same one, so both the idle count and the reset count have to
    // stay at 1.
    pool.ReturnObject(*probe);
    EXPECT_EQ(pool.IdleCount(), 1u);
    EXPECT_EQ(probe->resets, 1);
    EXPECT_EQ(log.Count("[Error][Zenthar Error!]: Dangerous attempt to return a pool object that has already been returned "
                        "once, investigate."),
              1);
}

TEST_F(ObjectPoolTest, TheManagerActivatesWhatItHandsOutAndReportsMissingPools) {
    TestScope scope;
    ObjectPoolManager* pools = nullptr;
    // CreateManager fills the pointer passed to it, which is why it starts as null.
    scope.CreateManager(pools, scope.Container());
    pools->Initialize();
    ASSERT_NE(pools->PoolParent(), nullptr);
    EXPECT_EQ(pools->PoolParent()->Name(), "PoolParent");
    EXPECT_EQ(pools->PoolParent()->Parent()->Name(), "ObjectPoolManagerContainer");
    EXPECT_EQ(pools->PoolCanvas()->Name(), "PoolParentCanvas");

    // A UI pool keeps its objects under the canvas, not under the pool parent. The initial size
    // constant is 2, as the child count shows.
    pools->CreateUIPool<PoolProbe>(ObjectPoolManager::INITIAL_DICTIONARY_WORD_PAGE_POOL_SIZE, MakeTemplate());
    EXPECT_EQ(pools->PoolCanvas()->ChildCount(), 2);
    PoolProbe* probe = pools->Get<PoolProbe>();
    ASSERT_NE(probe, nullptr);
    // The manager switches the object on, whereas a bare pool's GetObject leaves it inactive.
    EXPECT_TRUE(probe->GetGameObject().ActiveSelf());
    pools->Return(*probe);
    EXPECT_FALSE(probe->GetGameObject().ActiveSelf());
    EXPECT_EQ(probe->GetGameObject().Parent(), pools->PoolCanvas());

    // Asking for a type without a pool gives null and one logged error, so callers have to be
    // ready for null.
    EXPECT_EQ(pools->Get<UnpooledProbe>(), nullptr);
    EXPECT_EQ(log.Count("[Error][ObjectPoolManager]: Pool for type UnpooledProbe not found."), 1);
}

TEST_F(ObjectPoolTest, TheResourcesScopeForwardsToTheInjectedPools) {
    TestScope application(nullptr, "ApplicationScope");
    ObjectPoolManager* pools = nullptr;
    application.CreateManager(pools, application.Container());
    pools->CreatePool<PoolProbe>(1, MakeTemplate());
    // The scope is given the application scope as its parent and finds the manager there. It is
    // declared later, so it is destroyed before the parent it points to.
    ResourcesScope resources(&application);
    PoolProbe* probe = resources.GetObject<PoolProbe>();
    ASSERT_NE(probe, nullptr);
    // The object arrives active and is reset on return, so the scope goes through the manager's
    // handling and not straight to a pool.
    EXPECT_TRUE(probe->GetGameObject().ActiveSelf());
    resources.ReturnObject(*probe);
    EXPECT_EQ(probe->resets, 1);
    EXPECT_EQ(resources.Container().Parent(), &application.Container());
}

}  // namespace
