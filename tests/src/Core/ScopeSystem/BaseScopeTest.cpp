/*
 * Drives real scopes from construction to destruction and checks what they leave behind in the
 * injector, the container and the log. The probe types at the top form one small graph: a scope
 * creates two services and a manager, then a single injection pass fills the manager's pointers
 * from what was registered. The tests follow that graph through parent and child scopes, tasks,
 * teardown and a missing registration.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelService.h"
#include "Core/ScopeSystem/VorelTaskFactory.h"
#include "tests/support/CoreTestSupport.h"

class ScopeProbeService final : public VorelService {
public:
    // Calls the base version first and then counts, so a test can tell that creation ran exactly
    // once per service.
    void CreateMembers(BaseScope& scope) override {
        VorelService::CreateMembers(scope);
        ++createCalls;
    }
    int createCalls = 0;
};

class IScopeProbeBoard {
public:
    virtual ~IScopeProbeBoard() = default;
};
// The interface does not derive from VorelService, so this class joins the two: it can be created
// as a service and handed out as a board.
class ScopeProbeSagaBoard final : public VorelService, public IScopeProbeBoard {};

class ScopeProbeManager final : public VorelManager {
public:
    void DeclareMembers(InjectionMembers& members) override {
        // Each pointer is looked up by its declared type, so the board resolves only if something
        // was registered under IScopeProbeBoard.
        members.Of<ScopeProbeManager, VorelManager>().Inject(service).Inject(board);
    }
    ScopeProbeService* service = nullptr;
    IScopeProbeBoard* board = nullptr;
};

// A scope as the game writes one: members in fields, created in the constructor, then one pass.
class ScopeProbeScope final : public BaseScope {
public:
    // The order matters: the Create calls register the members, and the injection pass comes last
    // because the manager needs both services to be registered by then.
    explicit ScopeProbeScope(BaseScope* parent) : BaseScope(parent, "ScopeProbeScope") {
        CreateService(_service);
        CreateService<IScopeProbeBoard, ScopeProbeSagaBoard>(_board);
        CreateManager(_manager, Container());
        GetDependencyInjector().InjectDependencies(this);
    }
    void DeclareMembers(InjectionMembers& members) override {
        // Walk differs from Inject: these fields were already set by the Create calls, and the
        // pass goes through them to reach the members' own declarations.
        members.Of<ScopeProbeScope, BaseScope>().Walk(_service).Walk(_board).Walk(_manager);
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}

    ScopeProbeService* _service = nullptr;
    IScopeProbeBoard* _board = nullptr;
    ScopeProbeManager* _manager = nullptr;
};

namespace {

using BaseScopeTest = EngineTest;

TEST_F(BaseScopeTest, BuildsItsContainerTaskFactoryAndLogLine) {
    TestScope root;
    EXPECT_EQ(root.ScopeName(), "BaseScope");  // a scope that gives no name of its own
    EXPECT_EQ(root.Container().Name(), "BaseScope");
    EXPECT_EQ(root.Container().Parent(), nullptr);
    EXPECT_NE(root.Container().GetComponent<VorelTaskFactory>(), nullptr);
    EXPECT_EQ(root.ParentScope(), nullptr);
    EXPECT_EQ(log.Count("[ScopeSystem]: BaseScope created."), 1);

    // Passing a parent links both layers: the scopes themselves and their containers.
    TestScope child(&root, "ChildScope");
    EXPECT_EQ(child.Container().Name(), "ChildScope");
    EXPECT_EQ(child.Container().Parent(), &root.Container());
    EXPECT_EQ(child.ParentScope(), &root);
    EXPECT_EQ(log.Count("ChildScope created."), 1);
}

TEST_F(BaseScopeTest, CreatesRegistersAndInjectsItsMembers) {
    ScopeProbeScope scope(nullptr);
    ASSERT_NE(scope._service, nullptr);
    EXPECT_EQ(scope._service->createCalls, 1);
    EXPECT_EQ(scope._service->Scope(), &scope);
    // The manager lives on the container object passed to CreateManager, so its game object is the
    // container itself.
    EXPECT_EQ(&scope._manager->GetGameObject(), &scope.Container());
    EXPECT_EQ(scope._manager->Scope(), &scope);
    EXPECT_EQ(scope._manager->service, scope._service);
    EXPECT_EQ(scope._manager->board, scope._board);
    // The two-type form registers under the interface only.
    const DependencyInjector& injector = scope.GetDependencyInjector();
    EXPECT_TRUE(injector.HasDependency(typeid(IScopeProbeBoard)));
    EXPECT_FALSE(injector.HasDependency(typeid(ScopeProbeSagaBoard)));
    EXPECT_EQ(injector.GetDependency<ScopeProbeManager>(), scope._manager);
}

TEST_F(BaseScopeTest, AChildScopeSeesWhatItsParentRegisteredBeforeItWasBuilt) {
    TestScope root(nullptr, "Root");
    ScopeProbeService* early = nullptr;
    root.CreateService(early);
    // The child is built between the two root registrations on purpose. It finds the earlier
    // service but not the later manager, so a parent's later additions do not reach an existing
    // child.
    TestScope child(&root, "Child");
    ScopeProbeManager* late = nullptr;
    root.CreateManager(late, root.Container());
    EXPECT_EQ(child.GetDependencyInjector().GetDependency<ScopeProbeService>(), early);
    EXPECT_FALSE(child.GetDependencyInjector().HasDependency(typeid(ScopeProbeManager)));
    // The child's own registrations win over nothing and stay its own.
    ScopeProbeService* childOwn = nullptr;
    child.CreateService(childOwn);
    // The inherited entry stays in place when the child creates a second service of the same type;
    // lookup still returns the parent's instance.
    EXPECT_EQ(child.GetDependencyInjector().GetDependency<ScopeProbeService>(), early);
}

TEST_F(BaseScopeTest, MembersReachTheScopesDataAndTasks) {
    TestScope scope;
    ScopeProbeService* service = nullptr;
    ScopeProbeManager* manager = nullptr;
    scope.CreateService(service);
    scope.CreateManager(manager, scope.Container());
    // This scope was never initialized with transfer data, and both getters give null rather than
    // failing.
    EXPECT_EQ(service->GetDataScope(), nullptr);
    EXPECT_EQ(manager->GetResourcesScope(), nullptr);
    // GetNewTask hands back a task that has not started. Start runs the body at once, and since
    // this one has no await it is done without a frame passing.
    auto task = manager->GetNewTask([]() -> engine::Routine { co_return; });
    task->Start();
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(service->GetNewTask([]() -> engine::Routine { co_return; })->IsStarted());
}

TEST_F(BaseScopeTest, DestroyingAScopeStopsTheRoutinesOfItsContainer) {
    int steps = 0;
    // A weak reference can still be asked about the container after the scope has gone, where a
    // plain pointer would dangle.
    engine::WeakRef<engine::GameObject> container;
    {
        TestScope scope;
        container = &scope.Container();
        // Start runs the endless loop up to its first await, so steps is 1 before the block
        // closes. Had the routine outlived the scope, the three frames below would raise it
        // further.
        scope
            .GetNewTask([&]() -> engine::Routine {
                for (;;) {
                    ++steps;
                    co_await engine::NextFrame();
                }
            })
            ->Start();
    }
    Frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(container.IsAlive());
}

TEST_F(BaseScopeTest, AMissingRegistrationFailsTheScopesConstruction) {
    class Needy final : public BaseScope {
    public:
        Needy() : BaseScope(nullptr, "Needy") {
            CreateManager(_manager, Container());  // its service was never created
            GetDependencyInjector().InjectDependencies(this);
        }
        void DeclareMembers(InjectionMembers& members) override { members.Of<Needy, BaseScope>().Walk(_manager); }
        engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
        engine::Routine Reset() override { co_return; }
        void OnApplicationPause(bool) override {}
        ScopeProbeManager* _manager = nullptr;
    };
    // A try block is used because the message matters too. Neither the service nor the board
    // exists here, and the error names the service, which comes first in the manager's Inject
    // chain.
    try {
        Needy needy;
        FAIL() << "constructed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No dependency registered for type ScopeProbeService");
    }
}

}  // namespace
