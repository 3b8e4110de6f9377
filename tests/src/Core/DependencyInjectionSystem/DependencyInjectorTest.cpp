/*
 * Checks how DependencyInjector registers objects by type and fills the members that a target
 * declares. In a pass, DeclareMembers names the class and its direct base through Of, then lists
 * its members: Inject looks one up and goes on into the object found, InjectOptional accepts a
 * missing one, and Walk enters an object already held. The probe classes each isolate one rule,
 * and the tests register some of them, run a pass and look at which pointers were set. Registered
 * probes are locals or scene components, so the injector holds plain pointers to objects owned
 * elsewhere.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Core/DependencyInjectionSystem/DependencyInjector.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelService.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/scene/GameObject.h"
#include "tests/support/CoreTestSupport.h"

// Global (not anonymous) so the missing-dependency message names them plainly.
class InjProbeAlpha final : public VorelService {};
// No test registers this type, which makes it the missing dependency for both the required and the
// optional case.
class InjProbeUnregistered final : public VorelService {};

// The plain case: one required member on a class whose direct base is VorelService. Other probes
// hold it to show whether a pass went into them.
class InjProbeLeaf final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeLeaf, VorelService>().Inject(alpha); }
    InjProbeAlpha* alpha = nullptr;
};

class InjProbeOptionalLeaf final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override {
        // One optional member has a registration in the test and the other has none, so both
        // outcomes show in one pass.
        members.Of<InjProbeOptionalLeaf, VorelService>().InjectOptional(alpha).InjectOptional(missing);
    }
    InjProbeAlpha* alpha = nullptr;
    InjProbeUnregistered* missing = nullptr;
};

class InjProbeManagerLeaf final : public VorelManager {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeManagerLeaf, VorelManager>().Inject(alpha); }
    InjProbeAlpha* alpha = nullptr;
};

// Holds members of every kind the pass must skip, each marked Inject.
class InjProbeSkipper final : public VorelService {
public:
    // The skipped types are never registered, so a lookup for any of them would throw; alpha comes
    // last to show that the pass goes on after the skips.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<InjProbeSkipper, VorelService>()
            .Inject(number)
            .Inject(text)
            .Inject(task)
            .Inject(lock)
            .Inject(scope)
            .Inject(derivedScope)
            .Inject(transform)
            .Inject(alpha);
    }
    int* number = nullptr;
    std::string* text = nullptr;
    VorelTask* task = nullptr;
    VorelLock* lock = nullptr;
    BaseScope* scope = nullptr;
    TestScope* derivedScope = nullptr;
    engine::Transform* transform = nullptr;
    InjProbeAlpha* alpha = nullptr;
};

// Two members of the same class, used to show that the visited check works by class and not by
// object.
class InjProbeTwoLeaves final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<InjProbeTwoLeaves, VorelService>().Walk(first).Walk(second);
    }
    InjProbeLeaf* first = nullptr;
    InjProbeLeaf* second = nullptr;
};

// Owned and weakly held members are walked like plain pointers.
class InjProbeOwner final : public VorelService {
public:
    // Walk looks nothing up: it enters the object that the member already holds, so the holder
    // must be filled before the pass.
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeOwner, VorelService>().Walk(owned).Walk(weak); }
    std::unique_ptr<InjProbeLeaf> owned;
    engine::WeakRef<InjProbeManagerLeaf> weak;
};

// Marked itself, so classes deriving from it are walked; its own Inject member is inherited by them.
class InjProbeMarkedBase : public IInjectionTarget {
public:
    // This runs only if the override in a derived class calls it. InjProbeChildOfMarked does not,
    // so inheritedAlpha stays null there.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<InjProbeMarkedBase, IInjectionTarget>().Inject(inheritedAlpha);
    }
    InjProbeAlpha* inheritedAlpha = nullptr;
};
// A specialisation holds for this exact type and isn't inherited; a derived class gets the mark by
// naming this class as its direct base in Of.
template <>
inline constexpr bool Injectable<InjProbeMarkedBase> = true;

class InjProbeChildOfMarked final : public InjProbeMarkedBase {
public:
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<InjProbeChildOfMarked, InjProbeMarkedBase>().Inject(ownLeaf);
    }
    InjProbeLeaf* ownLeaf = nullptr;
};

// Two levels below the mark: never walked.
class InjProbeMiddle : public VorelService {};
// Its direct base InjProbeMiddle carries no mark of its own, although VorelService above it does.
class InjProbeGrandchild final : public InjProbeMiddle {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeGrandchild, InjProbeMiddle>().Inject(alpha); }
    InjProbeAlpha* alpha = nullptr;
};

class InjProbeNeedsMissing final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeNeedsMissing, VorelService>().Inject(missing); }
    InjProbeUnregistered* missing = nullptr;
};

// Calls Inject without Of first, so the pass has no class to check the mark against; this must end
// in a logic_error.
class InjProbeForgetful final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Inject(alpha); }
    InjProbeAlpha* alpha = nullptr;
};

// A plain interface that knows nothing of injection. Its virtual destructor makes it polymorphic,
// so the object behind a pointer to it can be identified at run time.
class IInjProbeBoard {
public:
    virtual ~IInjProbeBoard() = default;
};
class InjProbeBoard final : public VorelService, public IInjProbeBoard {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeBoard, VorelService>().Inject(alpha); }
    InjProbeAlpha* alpha = nullptr;
};
// Asks for the interface and not the class, so the lookup succeeds only if the board was
// registered as IInjProbeBoard.
class InjProbeBoardUser final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override { members.Of<InjProbeBoardUser, VorelService>().Inject(board); }
    IInjProbeBoard* board = nullptr;
};

namespace {

TEST(DependencyInjectorTest, FirstRegistrationOfATypeWins) {
    DependencyInjector injector;
    InjProbeAlpha first, second;
    injector.Register(&first);
    // The second call is ignored without an error; replacing an entry this way is not possible.
    injector.Register(&second);
    EXPECT_EQ(injector.GetDependency<InjProbeAlpha>(), &first);
}

TEST(DependencyInjectorTest, RegistrationIsKeyedByTheStaticType) {
    DependencyInjector injector;
    InjProbeBoard board;
    // The explicit template argument sets the key. The concrete class stays unknown to the
    // injector, so a lookup by InjProbeBoard would fail.
    injector.Register<IInjProbeBoard>(&board);
    EXPECT_EQ(injector.GetDependency<IInjProbeBoard>(), static_cast<IInjProbeBoard*>(&board));
    EXPECT_FALSE(injector.HasDependency(typeid(InjProbeBoard)));
}

TEST(DependencyInjectorTest, AnOptionalMemberIsFilledWhenRegisteredAndClearedWhenNot) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    injector.Register(&alpha);
    InjProbeOptionalLeaf leaf;
    InjProbeUnregistered stale;
    // Starts from a non-null pointer, since a null one couldn't show whether the pass clears the
    // member or merely leaves it alone.
    leaf.missing = &stale;
    EXPECT_NO_THROW(injector.InjectDependencies(&leaf));
    EXPECT_EQ(leaf.alpha, &alpha);
    EXPECT_EQ(leaf.missing, nullptr);
}

TEST(DependencyInjectorTest, MissingDependencyThrowsWithTheTypeName) {
    DependencyInjector injector;
    try {
        injector.GetDependency(typeid(InjProbeUnregistered));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message carries the bare class name, which is why the probes sit outside the
        // anonymous namespace.
        EXPECT_STREQ(e.what(), "No dependency registered for type InjProbeUnregistered");
    }
    InjProbeNeedsMissing target;
    EXPECT_THROW(injector.InjectDependencies(&target), std::runtime_error);
}

TEST(DependencyInjectorTest, AChildCopiesItsParentAndTheyPartAfterwards) {
    DependencyInjector parent;
    InjProbeAlpha alpha;
    parent.Register(&alpha);
    // The copy is a snapshot: alpha is in it, but parentLater, registered afterwards, is not. The
    // child can therefore take its own InjProbeLeaf.
    DependencyInjector child(parent);
    InjProbeLeaf parentLater, childLater;
    parent.Register(&parentLater);
    child.Register(&childLater);
    EXPECT_EQ(child.GetDependency<InjProbeAlpha>(), &alpha);
    EXPECT_EQ(child.GetDependency<InjProbeLeaf>(), &childLater);
    EXPECT_EQ(parent.GetDependency<InjProbeLeaf>(), &parentLater);
    DependencyInjector other(parent);
    // This copy was made after parentLater was registered, so that entry came along and the
    // first-wins rule rejects childLater.
    other.Register(&childLater);
    EXPECT_EQ(other.GetDependency<InjProbeLeaf>(), &parentLater);
}

TEST(DependencyInjectorTest, SkippedMemberTypesAreNeverInjectedEvenWhenMarked) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    injector.Register(&alpha);
    InjProbeSkipper target;
    injector.InjectDependencies(&target);  // nothing registered for the skipped types: no throw
    EXPECT_EQ(target.number, nullptr);
    EXPECT_EQ(target.text, nullptr);
    EXPECT_EQ(target.task, nullptr);
    EXPECT_EQ(target.lock, nullptr);
    EXPECT_EQ(target.scope, nullptr);
    EXPECT_EQ(target.derivedScope, nullptr);
    EXPECT_EQ(target.transform, nullptr);
    EXPECT_EQ(target.alpha, &alpha);
}

TEST(DependencyInjectorTest, EachClassIsVisitedOncePerPass) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    injector.Register(&alpha);
    InjProbeLeaf first, second;
    InjProbeTwoLeaves holder;
    holder.first = &first;
    holder.second = &second;
    injector.InjectDependencies(&holder);
    EXPECT_EQ(first.alpha, &alpha);
    // The first leaf marks InjProbeLeaf as visited, so the second is passed over. In a real
    // holder, two members of one class would not both be filled in a single pass.
    EXPECT_EQ(second.alpha, nullptr);
    injector.InjectDependencies(&second);  // a new pass starts with nothing visited
    EXPECT_EQ(second.alpha, &alpha);
}

class DependencyInjectorSceneTest : public EngineTest {};

TEST_F(DependencyInjectorSceneTest, OwnedAndWeaklyHeldMembersAreWalkedInto) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    injector.Register(&alpha);
    InjProbeOwner owner;
    owner.owned = std::make_unique<InjProbeLeaf>();
    // The manager is a component and has to live on a GameObject, hence the engine fixture for
    // this test.
    InjProbeManagerLeaf& manager = engine::GameObject::Create("Managers").AddComponent<InjProbeManagerLeaf>();
    owner.weak = &manager;
    injector.InjectDependencies(&owner);
    EXPECT_EQ(owner.owned->alpha, &alpha);
    EXPECT_EQ(manager.alpha, &alpha);
}

// The declaration of the most derived class decides. The child lists ownLeaf and not the inherited
// member, so the latter stays null although InjProbeAlpha is registered.
TEST(DependencyInjectorTest, OnlyMembersDeclaredByTheRuntimeClassAreFilled) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    InjProbeLeaf leaf;
    injector.Register(&alpha);
    injector.Register(&leaf);
    InjProbeChildOfMarked child;
    injector.InjectDependencies(&child);
    EXPECT_EQ(child.ownLeaf, &leaf);
    EXPECT_EQ(child.inheritedAlpha, nullptr);
    EXPECT_EQ(leaf.alpha, &alpha);  // the injected object is walked into as well
}

TEST(DependencyInjectorTest, TheMarkCountsOnTheClassOrItsDirectBaseOnly) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    injector.Register(&alpha);
    InjProbeLeaf direct;  // its direct base VorelService carries the mark
    InjProbeGrandchild grandchild;
    injector.InjectDependencies(&direct);
    injector.InjectDependencies(&grandchild);
    EXPECT_EQ(direct.alpha, &alpha);
    // The grandchild is skipped silently, without an exception, so a class with an unmarked direct
    // base simply keeps its null pointers.
    EXPECT_EQ(grandchild.alpha, nullptr);
    // A null target is accepted and does nothing.
    injector.InjectDependencies(nullptr);
}

TEST(DependencyInjectorTest, AnObjectRegisteredUnderAnInterfaceIsWalkedInto) {
    DependencyInjector injector;
    InjProbeAlpha alpha;
    InjProbeBoard board;
    injector.Register(&alpha);
    injector.Register<IInjProbeBoard>(&board);
    InjProbeBoardUser user;
    injector.InjectDependencies(&user);
    // The cast matters: with two bases, the interface part can lie at another address than the
    // start of the object.
    EXPECT_EQ(user.board, static_cast<IInjProbeBoard*>(&board));
    // The interface declares no members, so this holds only if the pass gets from the interface
    // pointer to the InjProbeBoard behind it.
    EXPECT_EQ(board.alpha, &alpha);
}

TEST(DependencyInjectorTest, DeclaringMembersWithoutNamingTheClassIsAProgrammingError) {
    DependencyInjector injector;
    InjProbeForgetful target;
    // A logic_error, unlike the runtime_error for a missing registration, keeps a coding mistake
    // apart from a setup mistake.
    EXPECT_THROW(injector.InjectDependencies(&target), std::logic_error);
}

}  // namespace
