/*
 * Checks the scene graph: the order and activity of the hierarchy, component hooks, destruction,
 * lookups and cached poses. Components such as Recorder append the hooks they receive to one
 * shared trace, and tests compare it as a string through TakeTrace(), which also empties it, so a
 * comparison covers just what happened since the last one. Frames() advances the loop: hooks that
 * must fire at once are compared before it, deferred ones after it. Sibling order is compared as a
 * joined list of names.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakRef.h"

using namespace engine;

namespace {

// The one log shared by the components and the fixture. It is a function-local static, so it
// outlives each test and has to be emptied between them.
std::string& Trace() {
    static std::string trace;
    return trace;
}
void Note(const std::string& word) { Trace() += Trace().empty() ? word : " " + word; }

// Writes every hook it receives as "<object>.<hook>".
class Recorder : public Component {
public:
    void Awake() override { Note(Name() + ".Awake"); }
    void OnEnable() override { Note(Name() + ".OnEnable"); }
    void Start() override { Note(Name() + ".Start"); }
    void Update() override { Note(Name() + ".Update"); }
    void OnDisable() override { Note(Name() + ".OnDisable"); }
    void OnDestroy() override { Note(Name() + ".OnDestroy"); }
};

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, so words written during it or during the last test's
        // teardown are dropped too.
        EngineFixture::SetUp();
        Trace().clear();
    }
    std::string TakeTrace() {
        // Reading empties the log; a bare TakeTrace() call throws away the words of a preparing
        // phase.
        std::string t = Trace();
        Trace().clear();
        return t;
    }
    static std::string Names(const std::vector<GameObject*>& objects) {
        std::string out;
        for (auto* o : objects) out += (out.empty() ? "" : ",") + o->Name();
        return out;
    }
    // Reads by index through GetChild, so a wrong count or a wrong order shows in the string.
    static std::string ChildNames(const GameObject& parent) {
        std::string out;
        for (int i = 0; i < parent.ChildCount(); ++i) out += (out.empty() ? "" : ",") + parent.GetChild(i).Name();
        return out;
    }
};

TEST_F(SceneTest, SiblingOrderFollowsSetSiblingIndexAndReparenting) {
    auto& parent = GameObject::Create("P");
    auto& a = GameObject::Create("A", &parent);
    auto& b = GameObject::Create("B", &parent);
    auto& c = GameObject::Create("C", &parent);
    EXPECT_EQ(ChildNames(parent), "A,B,C");

    // Moving C to the front shifts A and B back by one, so B goes from index 1 to 2.
    c.SetSiblingIndex(0);
    EXPECT_EQ(ChildNames(parent), "C,A,B");
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    a.SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(ChildNames(parent), "C,B,A");
    a.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(ChildNames(parent), "A,C,B");
    EXPECT_EQ(&parent.GetTransform().GetChild(1), &c.GetTransform());

    auto& other = GameObject::Create("Q");
    c.SetParent(&other);
    EXPECT_EQ(ChildNames(parent), "A,B");
    EXPECT_EQ(c.Parent(), &other);
    b.SetParent(nullptr);  // becomes the last root
    EXPECT_EQ(Names(Scene::GetRootObjects()), "P,Q,B");

    // A is still a child of P here, so P would end up below itself; it stays a root and an error
    // is logged.
    parent.SetParent(&a);  // a cycle is refused
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_TRUE(Logged("own descendant"));
}

TEST_F(SceneTest, ActiveInHierarchyFollowsTheParentChain) {
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Child", &root);
    auto& grandchild = GameObject::Create("Grandchild", &child);
    // Changes only the child's own flag; the grandchild keeps its flag set, yet counts as inactive
    // through its parent.
    child.SetActive(false);
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    EXPECT_TRUE(root.ActiveInHierarchy());

    root.SetActive(false);
    // Setting a flag below an inactive ancestor has no effect on the grandchild until that
    // ancestor comes back.
    child.SetActive(true);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(grandchild.ActiveInHierarchy());

    auto& outside = GameObject::Create("Outside");
    outside.SetActive(false);
    // The new parent alone changes the result; no flag on the grandchild is touched.
    grandchild.SetParent(&outside);
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
}

TEST_F(SceneTest, LifecycleHooksRunInOrderParentsFirst) {
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent);
    parent.AddComponent<Recorder>();
    child.AddComponent<Recorder>();
    EXPECT_EQ(TakeTrace(), "P.Awake P.OnEnable C.Awake C.OnEnable");

    // Both pending Starts run before the first Update of the frame, not interleaved object by
    // object.
    Frames(1);
    EXPECT_EQ(TakeTrace(), "P.Start C.Start P.Update C.Update");

    parent.SetActive(false);
    EXPECT_EQ(TakeTrace(), "P.OnDisable C.OnDisable");
    Frames(1);
    EXPECT_EQ(TakeTrace(), "");
    parent.SetActive(true);
    EXPECT_EQ(TakeTrace(), "P.OnEnable C.OnEnable");
    Frames(1);
    EXPECT_EQ(TakeTrace(), "P.Update C.Update");  // Start runs once only

    // Switches off one component; the objects stay active, so P still updates.
    child.GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(TakeTrace(), "C.OnDisable");
    Frames(1);
    EXPECT_EQ(TakeTrace(), "P.Update");

    // A marked object gets no further Update: the next frame's trace holds the teardown alone.
    GameObject::Destroy(parent);
    EXPECT_EQ(TakeTrace(), "");  // marked only
    Frames(1);
    EXPECT_EQ(TakeTrace(), "P.OnDisable P.OnDestroy C.OnDestroy");  // C was already disabled
    EXPECT_EQ(Scene::ObjectCount(), 0u);
}

TEST_F(SceneTest, AComponentOnAnInactiveObjectAwakesAtOnceAndStartsAfterActivation) {
    auto& object = GameObject::Create("I");
    object.SetActive(false);
    object.AddComponent<Recorder>();
    EXPECT_EQ(TakeTrace(), "I.Awake");
    Frames(2);
    EXPECT_EQ(TakeTrace(), "");
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeTrace(), "I.OnEnable I.Start I.Update");
}

// Destroys others from inside the update walk.
class Destroyer : public Component {
public:
    // Objects to destroy in the next Update, the first deferred and the second at once; both must
    // still be alive then.
    GameObject* later = nullptr;
    GameObject* immediate = nullptr;
    bool spawn = false;
    void Update() override {
        Note("Destroyer.Update");
        if (later != nullptr) GameObject::Destroy(*later);
        if (immediate != nullptr) GameObject::DestroyImmediate(*immediate);
        // Cleared so that the following Update does not destroy the same objects again through
        // dead pointers.
        later = immediate = nullptr;
        if (spawn) {
            GameObject::Create("Spawned").AddComponent<Recorder>();
            spawn = false;
        }
    }
};

TEST_F(SceneTest, DestroyingDuringTheUpdateWalkIsSafeAndDeferred) {
    auto& destroyer = GameObject::Create("D").AddComponent<Destroyer>();
    auto& later = GameObject::Create("Later");
    later.AddComponent<Recorder>();
    auto& now = GameObject::Create("Now");
    now.AddComponent<Recorder>();
    // Taken while both are alive: once the objects are freed the plain references dangle, and only
    // these may be asked.
    WeakRef<GameObject> laterRef(later), nowRef(now);
    Frames(1);
    TakeTrace();

    // Set after the first frame, so both victims have started and would otherwise update in the
    // next one.
    destroyer.later = &later;
    destroyer.immediate = &now;
    destroyer.spawn = true;
    loop.Step();
    // Neither victim updates after the call; the immediate one is gone at once, the other after the
    // frame; the spawned object starts next frame.
    EXPECT_EQ(TakeTrace(),
              "Destroyer.Update Now.OnDisable Now.OnDestroy Spawned.Awake Spawned.OnEnable "
              "Later.OnDisable Later.OnDestroy");
    EXPECT_FALSE(laterRef);
    EXPECT_FALSE(nowRef);
    Frames(1);
    EXPECT_EQ(TakeTrace(), "Spawned.Start Destroyer.Update Spawned.Update");
    // The destroyer and the spawned object are left.
    EXPECT_EQ(Scene::ObjectCount(), 2u);
}

TEST_F(SceneTest, DestroyingOneComponentLeavesTheObjectAndStopsItsRoutines) {
    auto& object = GameObject::Create("O");
    auto& doomed = object.AddComponent<Recorder>();
    int ticks = 0;
    // No captures: ticks comes in as a parameter, which the coroutine's frame keeps after the
    // temporary lambda is gone.
    doomed.StartRoutine([](int* t) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*t;
        }
    }(&ticks));
    Frames(1);
    TakeTrace();
    // From here the component neither updates nor resumes its routine, so ticks stays at the 1 it
    // reached in the first frame.
    GameObject::Destroy(doomed);
    GameObject::Destroy(object.GetTransform());  // refused
    EXPECT_TRUE(Logged("cannot be destroyed"));
    Frames(1);
    EXPECT_EQ(TakeTrace(), "O.OnDisable O.OnDestroy");
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_EQ(&object.GetComponents<Component>().front()->GetTransform(), &object.GetTransform());
}

TEST_F(SceneTest, WeakRefsLearnOfDestructionAndNeverResurrect) {
    auto& object = GameObject::Create("Target");
    auto& recorder = object.AddComponent<Recorder>();
    WeakRef<GameObject> objectRef(object);
    WeakRef<Recorder> componentRef(recorder);
    EXPECT_EQ(objectRef.Get(), &object);
    EXPECT_EQ(componentRef.Get(), &recorder);

    GameObject::Destroy(object);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    Frames(1);
    EXPECT_FALSE(objectRef);
    // The component's reference goes null together with its object's, though only the object was
    // destroyed by name.
    EXPECT_FALSE(componentRef);

    // New objects may reuse the slot: the old reference stays null.
    for (int i = 0; i < 4; ++i) GameObject::Create("New").AddComponent<Recorder>();
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(WeakRef<GameObject>().Get(), nullptr);
}

TEST_F(SceneTest, LookupsRespectActivityAsAsked) {
    auto& root = GameObject::Create("Root");
    auto& panel = GameObject::Create("Panel", &root);
    auto& button = GameObject::Create("Button", &panel);
    auto& hidden = GameObject::Create("Hidden", &root);
    panel.AddComponent<Recorder>();
    button.AddComponent<Recorder>();
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);

    // Hidden is skipped unless inactive objects are asked for: 2 recorders against 3.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 3u);
    // Root has no recorder itself, so the first hit is the one on Panel, ahead of Button below it.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), panel.GetComponent<Recorder>());
    // The search upwards starts at the object itself, so Button's own recorder wins over Panel's.
    EXPECT_EQ(button.GetComponentInParent<Recorder>(), button.GetComponent<Recorder>());

    // A bare name or path may start at any depth; a leading slash ties its first part to the
    // roots.
    EXPECT_EQ(GameObject::Find("Button"), &button);
    EXPECT_EQ(GameObject::Find("Panel/Button"), &button);
    EXPECT_EQ(GameObject::Find("/Root/Panel/Button"), &button);
    EXPECT_EQ(GameObject::Find("/Panel/Button"), nullptr);  // Panel is not a root
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);         // inactive objects are not found
    EXPECT_EQ(root.FindChild("Hidden"), &hidden);           // unless looked up below a parent
    EXPECT_EQ(root.FindChild("Panel/Button"), &button);
    EXPECT_EQ(root.FindChild("Button"), nullptr);  // one level per path part
    EXPECT_EQ(root.FindDescendant("Button"), &button);
    EXPECT_EQ(Scene::FindObjectsOfType<Recorder>(true).size(), 3u);
}

TEST_F(SceneTest, PersistentObjectsSurviveASceneSwitchWithTheirRoutines) {
    auto& keeper = GameObject::Create("Keeper");
    GameObject::Create("KeeperChild", &keeper);
    auto& host = keeper.AddComponent<Recorder>();
    int ticks = 0;
    host.StartRoutine([](int* t) -> Routine {
        for (;;) {
            // Counts before waiting, so ticks is 1 when StartRoutine returns and 2 after the first
            // frame.
            ++*t;
            co_await NextFrame();
        }
    }(&ticks));
    GameObject::DontDestroyOnLoad(keeper);
    auto& level = GameObject::Create("Level");
    level.AddComponent<Recorder>();
    Frames(1);
    TakeTrace();

    // The switch takes effect inside this call: Level's teardown is in the trace before any
    // further frame.
    Scene::LoadEmpty("Menu");
    EXPECT_EQ(Scene::Name(), "Menu");
    EXPECT_EQ(TakeTrace(), "Level.OnDisable Level.OnDestroy");
    EXPECT_EQ(Names(Scene::GetRootObjects()), "Keeper");
    EXPECT_NE(keeper.FindChild("KeeperChild"), nullptr);
    const int before = ticks;
    Frames(2);
    EXPECT_EQ(ticks, before + 2);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("bad update"); }
};

TEST_F(SceneTest, AnUpdateThatThrowsIsLoggedAndTheFrameGoesOn) {
    // Created first, and updates run in creation order, so its exception comes ahead of Fine's
    // update in both frames.
    GameObject::Create("Broken").AddComponent<Thrower>();
    GameObject::Create("Fine").AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Logged("Update of \"Broken\" threw: bad update"));
    EXPECT_EQ(TakeTrace(), "Fine.Awake Fine.OnEnable Fine.Start Fine.Update Fine.Update");
}

TEST_F(SceneTest, TransformsComposeAndReparentKeepingWorldOrLocalPose) {
    auto& parent = GameObject::Create("P");
    parent.GetTransform().SetLocalPosition({10, 0, 1});
    parent.GetTransform().SetLocalRotationZ(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = GameObject::Create("C", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // The sine and cosine of 90 degrees are not exact in float, so poses are compared with a small
    // tolerance.
    auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; };
    // The local (1,0,0) is scaled to (2,0,0), turned by 90 degrees to (0,2,0) and moved by the
    // parent to (10,2,1).
    EXPECT_TRUE(near(child.GetTransform().Position(), {10, 2, 1}));
    EXPECT_FLOAT_EQ(child.GetTransform().RotationZ(), 90);

    // The way back: the offset from the parent is (0,4,0), which turns to (4,0,0) and is halved to
    // (2,0,0).
    child.GetTransform().SetPosition({10, 4, 1});
    EXPECT_TRUE(near(child.GetTransform().LocalPosition(), {2, 0, 0}));

    auto& other = GameObject::Create("O");
    // O has an identity pose, so keeping the world pose turns the old parent's rotation of 90 and
    // scale of 2 into the child's local values.
    child.SetParent(&other, true);
    EXPECT_TRUE(near(child.GetTransform().Position(), {10, 4, 1}));
    EXPECT_FLOAT_EQ(child.GetTransform().LocalRotationZ(), 90);
    EXPECT_TRUE(near(child.GetTransform().LocalScale(), {2, 2, 1}));

    child.SetParent(&parent, false);  // local numbers kept
    EXPECT_TRUE(near(child.GetTransform().LocalPosition(), {10, 4, 1}));
    // Parent and child now both carry a rotation and a scale, so the round trip has to undo two
    // levels.
    EXPECT_TRUE(near(child.GetTransform().InverseTransformPoint(child.GetTransform().TransformPoint({3, 5, 0})), {3, 5, 0}));
}

// A UI-style transform that keeps the pose of the one it replaces.
class WideTransform : public Transform {
public:
    float width = 100;
};

TEST_F(SceneTest, ATransformSubtypeTakesOverThePose) {
    auto& object = GameObject::Create("W");
    object.GetTransform().SetLocalPosition({5, 6, 0});
    // The old transform is taken off the object, as the count of 1 below shows, so a reference to
    // it from before must not be used afterwards.
    auto& wide = object.ReplaceTransform<WideTransform>();
    EXPECT_EQ(&object.GetTransform(), &wide);
    EXPECT_EQ(wide.LocalPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(object.GetComponents<Transform>().size(), 1u);
    // Makes the object with the subtype from the start; its parent must be W's replacement
    // transform, not the one W was created with.
    auto& made = GameObject::CreateWith<WideTransform>("M", &object);
    EXPECT_NE(made.GetComponent<WideTransform>(), nullptr);
    EXPECT_EQ(made.GetTransform().Parent(), &wide);
}

TEST_F(SceneTest, UpdatesRunInCreationOrderWhateverOrderTheComponentsStartIn) {
    auto& late = GameObject::Create("L");
    late.SetActive(false);
    late.AddComponent<Recorder>();
    GameObject::Create("E").AddComponent<Recorder>();
    Frames(1);
    TakeTrace();
    // L was created first but starts a frame later than E, and still updates before it: a late
    // starter takes its place by creation, not at the end.
    late.SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeTrace(), "L.OnEnable L.Start L.Update E.Update");
    late.SetActive(false);
    Frames(1);
    EXPECT_EQ(TakeTrace(), "L.OnDisable E.Update");
}

TEST_F(SceneTest, CachedWorldPosesFollowEveryChangeAboveThem) {
    auto& root = GameObject::Create("R");
    auto& mid = GameObject::Create("M", &root);
    auto& leaf = GameObject::Create("L", &mid);
    auto& other = GameObject::Create("O");
    mid.GetTransform().SetLocalPosition({1, 0, 0});
    leaf.GetTransform().SetLocalPosition({0, 1, 0});
    other.GetTransform().SetLocalPosition({0, 0, 5});
    auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; };
    // Each step reads the poses first, so the next change meets cached frames.
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {1, 1, 0}));
    // Moves the grandparent: the leaf's cached (1,1,0) has to become (11,1,0) two levels down,
    // while the unrelated O stays put.
    root.GetTransform().SetLocalPosition({10, 0, 0});
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {11, 1, 0}));
    EXPECT_TRUE(near(other.GetTransform().Position(), {0, 0, 5}));
    // The leaf's offset (0,1,0) turns to (-1,0,0), and with mid at (11,0,0) that gives (10,0,0).
    mid.GetTransform().SetLocalRotationZ(90);
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {10, 0, 0}));
    // Local numbers are kept, so mid's (1,0,0) and the leaf's turned offset (-1,0,0) cancel,
    // leaving O's z of 5.
    mid.SetParent(&other, false);
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {0, 0, 5}));
    // The leaf sits at O's origin, so scaling O must not move it.
    other.GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {0, 0, 5}));
    // In O's space mid is at (1,1,0) and the leaf at (0,1,0); the scale of 2 doubles both and O's
    // z of 5 is added.
    mid.GetTransform().SetLocalPosition({1, 1, 0});
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {0, 2, 5}));
    EXPECT_TRUE(near(mid.GetTransform().Position(), {2, 2, 5}));
    // A transform swapped in under cached children.
    mid.ReplaceTransform<WideTransform>();
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {0, 2, 5}));
    // The replacement kept the rotation of 90, so the leaf is at (3,0,0) + (-1,0,0) = (2,0,0) in
    // O's space, which doubles to x 4. The leaf's cached pose has to follow the new transform from
    // here on.
    mid.GetTransform().SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(near(leaf.GetTransform().Position(), {4, 0, 5}));
}

}  // namespace

namespace {
// Counts its own destruction, so a release that frees twice or never shows.
class Counted : public Component {
public:
    // Shared by the whole process, so a test that reads it sets it to 0 first.
    static inline int destroyed = 0;
    ~Counted() override { ++destroyed; }
};
}  // namespace

// The dead are released one by one, out of creation order, at once and after a frame: each is
// freed once, and those left still update in creation order and hear broadcasts once each.
TEST_F(SceneTest, DestroyedObjectsAreFreedOnceAndTheRestKeepTheirOrder) {
    Counted::destroyed = 0;
    std::vector<GameObject*> objects;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
        GameObject& o = GameObject::Create(name);
        o.AddComponent<Counted>();
        o.AddComponent<Recorder>();
        objects.push_back(&o);
    }
    // Has a counter but no recorder, so its release shows in the count and not in the trace.
    GameObject::Create("child", objects[2]).AddComponent<Counted>();
    Frames(1);
    GameObject::DestroyImmediate(*objects[0]);
    GameObject::DestroyImmediate(*objects[2]);  // with its child
    // A, C and C's child.
    EXPECT_EQ(Counted::destroyed, 3);
    // H is marked before E, against creation order; their teardown follows the marking, as the
    // trace below shows.
    GameObject::Destroy(*objects[7]);
    GameObject::Destroy(*objects[4]);
    TakeTrace();
    Frames(1);
    EXPECT_EQ(Counted::destroyed, 5);
    EXPECT_EQ(Scene::ObjectCount(), 4u);
    EXPECT_EQ(TakeTrace(), "B.Update D.Update F.Update G.Update H.OnDisable H.OnDestroy E.OnDisable E.OnDestroy");
    int heard = 0;
    Scene::Broadcast([&heard](Component&) { ++heard; });
    EXPECT_EQ(heard, 4 * 3);  // each object's transform, counter and recorder
    GameObject::Create("late").AddComponent<Recorder>();
    Frames(1);
    EXPECT_EQ(TakeTrace(), "late.Awake late.OnEnable late.Start B.Update D.Update F.Update G.Update late.Update");
    Scene::Clear();
    // The five so far plus B, D, F and G; "late" carries no counter.
    EXPECT_EQ(Counted::destroyed, 9);
}

// Children leave from anywhere in the list, before and after a reorder, and from a parent whose
// children arrived by moves: each time the one asked for leaves and the rest keep their order.
TEST_F(SceneTest, AChildLeavingFromAnywhereLeavesTheRestInOrder) {
    auto& pool = GameObject::Create("pool");
    auto& board = GameObject::Create("board");
    // Holds a to f in creation order throughout, so an index here names an object and not its
    // current place: c[4] is e wherever it sits.
    std::vector<GameObject*> c;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) c.push_back(&GameObject::Create(name, &pool));
    c[1]->SetParent(&board, false);
    c[0]->SetParent(&board, false);
    EXPECT_EQ(ChildNames(pool), "c,d,e,f");
    c[4]->SetParent(&board, false);
    EXPECT_EQ(ChildNames(pool), "c,d,f");
    // A child that returns goes to the end of the list, not to its old place.
    c[1]->SetParent(&pool, false);
    c[0]->SetParent(&pool, false);
    EXPECT_EQ(ChildNames(pool), "c,d,f,b,a");
    // Takes c from the front and b from next to the end, so gaps close on both sides.
    c[2]->SetParent(&board, false);
    c[1]->SetParent(&board, false);
    EXPECT_EQ(ChildNames(pool), "d,f,a");
    // The reorder makes the list a,d,f, so the next child to leave, d, goes from its middle.
    c[0]->SetSiblingIndex(0);
    c[3]->SetParent(&board, false);
    EXPECT_EQ(ChildNames(pool), "a,f");
    c[0]->SetParent(&board, false);
    EXPECT_EQ(ChildNames(pool), "f");
    // Each move appends, so the board lists its children in the order of their last arrival.
    EXPECT_EQ(ChildNames(board), "e,c,b,d,a");
}

namespace {
// Writes "<object>.moved" when it or an ancestor gets a new parent.
class MoveListener : public Component {
public:
    void OnTransformParentChanged() override { Note(Name() + ".moved"); }
};
// A transform is a component too and gets the same hook, so one that is swapped in has to be
// noticed as a listener.
class MoveListeningTransform : public Transform {
public:
    void OnTransformParentChanged() override { Note(Name() + ".moved"); }
};
// Leaves the hook alone, so it stands for the components that a move passes over without a trace.
class Quiet : public Component {};
}  // namespace

// A move tells every listening component in the moved subtree, parents first in sibling order,
// however the listeners came and went: added below after earlier moves, destroyed, carried away
// by a moved branch, swapped in as the transform, or on a branch moved under another.
TEST_F(SceneTest, AMoveTellsEveryListenerBelowWhereverItCameFrom) {
    auto& x = GameObject::Create("X");
    auto& y = GameObject::Create("Y");
    auto& a = GameObject::Create("A");
    a.AddComponent<MoveListener>();
    auto& b = GameObject::Create("B", &a);
    b.AddComponent<Quiet>();
    auto& c = GameObject::Create("C", &b);
    auto& cListener = c.AddComponent<MoveListener>();
    c.AddComponent<Quiet>();
    auto& d = GameObject::Create("D", &a);
    auto& e = GameObject::Create("E", &d);
    e.AddComponent<Quiet>();

    // B has no listener of its own, but the walk must still get through it to C.
    a.SetParent(&x, false);
    EXPECT_EQ(TakeTrace(), "A.moved C.moved");
    // Added after a move has already gone through this subtree, so a set of listeners remembered
    // from then would be out of date.
    e.AddComponent<MoveListener>();
    a.SetParent(&y, false);
    EXPECT_EQ(TakeTrace(), "A.moved C.moved E.moved");
    // Destroy is deferred, so a frame is stepped to free the listener before the next move.
    GameObject::Destroy(cListener);
    Frames(1);
    a.SetParent(&x, false);
    EXPECT_EQ(TakeTrace(), "A.moved E.moved");
    // D takes E out of A's subtree: E hears this move, and A's next one must no longer reach it.
    d.SetParent(&y, false);
    EXPECT_EQ(TakeTrace(), "E.moved");
    a.SetParent(&y, false);
    EXPECT_EQ(TakeTrace(), "A.moved");
    // B had no listener until now; the swap alone makes it one.
    b.ReplaceTransform<MoveListeningTransform>();
    y.SetParent(&x, false);  // Y holds D, then A
    EXPECT_EQ(TakeTrace(), "E.moved A.moved B.moved");
    // Takes E and its listener along, so Y's next move reaches A and B only.
    GameObject::DestroyImmediate(d);
    y.SetParent(nullptr, false);
    EXPECT_EQ(TakeTrace(), "A.moved B.moved");
    // A and B still listen but lie outside the moved subtree, and getting a new child is not
    // reported to them.
    x.SetParent(&a, false);  // X has nothing that listens left
    EXPECT_EQ(TakeTrace(), "");
}
