/*
 * Implements scene objects as a tree: creation, component attachment, lookup by name or path,
 * activation and moving between parents. Each object keeps its own active switch and a cached
 * state that takes in the chain above it; SetActive and SetParent bring the cache up to date
 * through RefreshActive, which runs the hooks down the subtree. Hooks can move, switch or destroy
 * objects, so activation and reparenting hold a Scene::WalkGuard, go over copied lists and test
 * the state again as they proceed.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The object whose component is being constructed, so Component's constructor can pick it up.
std::vector<GameObject*>& ConstructionStack() {
    // A stack, because a constructor may itself create an object or add a component; the innermost
    // owner is on top.
    static std::vector<GameObject*> stack;
    return stack;
}

// Cuts the first part off path: "a/b/c" returns "a" and leaves "b/c". Without a slash the whole
// text is returned and path becomes empty, which ends the callers' loops.
std::string_view NextSegment(std::string_view& path) {
    const size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return segment;
}

// Depth first, the object before its children. An inactive object hides its whole subtree.
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* found = FindActiveByName(object.GetChild(i), name)) return found;
    }
    return nullptr;
}

// Follows `rest` from `object` through active children only.
GameObject* FollowActivePath(GameObject& object, std::string_view rest) {
    GameObject* current = &object;
    while (current != nullptr && !rest.empty()) {
        const std::string_view segment = NextSegment(rest);
        GameObject* next = nullptr;
        // The first active child of that name is taken, with no return to a later namesake when
        // the path then fails.
        for (int i = 0; i < current->ChildCount() && next == nullptr; ++i) {
            GameObject& child = current->GetChild(i);
            if (child.ActiveInHierarchy() && child.Name() == segment) next = &child;
        }
        current = next;
    }
    return current;
}

// Any active object named first may begin the path: "b/c" is found below "a" as well. When the
// rest does not lead on from one, the search goes on among its children.
GameObject* FindActivePathFrom(GameObject& object, std::string_view first, std::string_view rest) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == first) {
        if (GameObject* found = FollowActivePath(object, rest)) return found;
    }
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (GameObject* found = FindActivePathFrom(object.GetChild(i), first, rest)) return found;
    }
    return nullptr;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order so the Transform (first) is the last to go.
    while (!_components.empty()) _components.pop_back();
}

void GameObject::BeginConstruct(GameObject& owner) { ConstructionStack().push_back(&owner); }
void GameObject::EndConstruct() { ConstructionStack().pop_back(); }
GameObject* GameObject::ConstructingOwner() {
    auto& stack = ConstructionStack();
    return stack.empty() ? nullptr : stack.back();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    if (parent != nullptr && parent->_destroyed) {
        EngineError(fmt::format("\"{0}\" was created as a root: its parent \"{1}\" is destroyed", name, parent->_name));
        parent = nullptr;
    }
    GameObject& object = Scene::Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    object._parent = parent;
    // Stamps rise with each use, so appending the newest keeps the child list sorted by stamp, as
    // the binary search in SetParent needs.
    object._childStamp = ++s_childStamps;
    if (parent != nullptr) {
        parent->_children.push_back(&object);
    } else {
        Scene::Roots().push_back(&object);
    }
    // Set directly, since there is no component yet whose hooks would have to run.
    object._activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
    object._markedForDestroy = parent != nullptr && parent->_markedForDestroy;
    BeginConstruct(object);
    auto transform = std::make_unique<Transform>();
    EndConstruct();
    object.InstallTransform(std::move(transform));
    return object;
}

Component* GameObject::NearestEnabledWithTag(uint32_t tag) const {
    // One answer is remembered for each object, with its tag and structure generation; a null
    // result is remembered too.
    if (s_cachesEnabled && _nearestTag == tag && _nearestGeneration == s_structureGeneration) return _nearest;
    Component* found = nullptr;
    for (const GameObject* o = this; o != nullptr && found == nullptr; o = o->_parent) {
        for (const auto& c : o->_components) {
            if (c->_destroyed || (c->_kindTags & tag) == 0) continue;
            // The first live component with the tag decides for its object: if it is disabled the
            // search moves up to the parent, even if a later one here is enabled.
            if (c->_enabled) found = c.get();
            break;
        }
    }
    _nearest = found;
    _nearestTag = tag;
    _nearestGeneration = s_structureGeneration;
    return found;
}

bool GameObject::HasComponentKind(uint32_t tags) const {
    for (const auto& c : _components) {
        if (!c->_destroyed && (c->_kindTags & tags) != 0) return true;
    }
    return false;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    NoteStructureChanged(this);
    Component& c = *component;
    _components.push_back(std::move(component));
    Scene::RegisterComponent(c);
    // Counted as having the parent hook until the base version runs and takes the count back.
    if (!_destroyed) AddParentHooks(this, 1);
    // A component added to a destroyed object is marked destroyed too and gets no Awake; the
    // caller still receives a reference.
    if (_destroyed) {
        c._destroyed = true;
        NoteStructureChanged(this);
        c.ReleaseHandle();
        return c;
    }
    c._awoken = true;
    Scene::CallHook(c, "Awake", [&c] { c.Awake(); });
    // Tested after Awake, which may have disabled or destroyed the component or switched the
    // object off.
    if (_activeInHierarchy && c._enabled && !c._destroyed) {
        Scene::CallHook(c, "OnEnable", [&c] { c.OnEnable(); });
        Scene::QueueStart(c);
    }
    if (_transform != nullptr && !_destroyed) _transform->OnComponentsChanged();
    return c;
}

void GameObject::InstallTransform(std::unique_ptr<Transform> transform) {
    Transform* old = _transform;
    if (old == nullptr) {
        _transform = transform.get();
        AttachComponent(std::move(transform));
        return;
    }
    transform->CopyPoseFrom(*old);
    Transform& fresh = *transform;
    auto it = std::find_if(_components.begin(), _components.end(), [old](const auto& c) { return c.get() == old; });
    std::unique_ptr<Component> previous = std::move(*it);
    _components.erase(it);
    Scene::ReleaseTransform(std::move(previous));
    // Set before attaching, because the hooks run there may ask the object for its transform.
    _transform = &fresh;
    AttachComponent(std::move(transform));
    fresh.DropWorldPoses();  // the children's frames were cached through the old one
    // Keep the transform first, as everyone expects.
    std::rotate(_components.begin(), _components.end() - 1, _components.end());
}

// ---- destruction ----------------------------------------------------------------------------------

void GameObject::Destroy(GameObject& object) { Scene::QueueDestroy(object); }

void GameObject::Destroy(Component& component) {
    if (&component == component.GetGameObject()._transform) {
        EngineError(fmt::format("The Transform of \"{0}\" cannot be destroyed; destroy the object instead", component.Name()));
        return;
    }
    Scene::QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject& object) { Scene::DestroyNow(object); }

void GameObject::DontDestroyOnLoad(GameObject& object) {
    if (object._destroyed) return;
    // The flag lives on the root, where IsPersistent reads it, so naming a child marks its whole
    // tree.
    object.Root()._persistent = true;
}

// ---- lookups --------------------------------------------------------------------------------------

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    // A leading slash ties the first part to a root: "/a/b" needs a root named a, while "a/b" may
    // begin at any depth.
    const bool fromRoot = nameOrPath.front() == '/';
    std::string_view rest = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    const std::string_view first = NextSegment(rest);
    for (GameObject* root : Scene::Roots()) {
        if (root->_destroyed) continue;
        if (fromRoot) {
            if (root->_activeInHierarchy && root->_name == first) {
                if (GameObject* found = FollowActivePath(*root, rest)) return found;
            }
            continue;
        }
        GameObject* found = rest.empty() ? FindActiveByName(*root, first) : FindActivePathFrom(*root, first, rest);
        if (found != nullptr) return found;
    }
    return nullptr;
}

bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->_parent != nullptr) o = o->_parent;
    return o->_persistent;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->_parent != nullptr) o = o->_parent;
    return *o;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = _parent != nullptr ? _parent->_children : Scene::Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// Unlike Find, inactive children count, and each part must be a direct child of the one before. An
// empty path ends at this object and gives null.
GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
    const GameObject* current = this;
    std::string_view rest = nameOrPath;
    while (current != nullptr && !rest.empty()) {
        const std::string_view segment = NextSegment(rest);
        const GameObject* next = nullptr;
        for (const GameObject* child : current->_children) {
            if (child->_name == segment) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

// Searches a child's whole subtree before its next sibling, inactive ones included.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (GameObject* child : _children) {
        if (child->_name == name) return child;
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void GameObject::CollectParentHookHolders(std::vector<GameObject*>& out) const {
    for (GameObject* child : _children) {
        // A branch whose count is zero is left out whole, so a move visits only the parts that
        // have a hook to call.
        if (child->_parentHooks <= 0) continue;
        out.push_back(child);
        child->CollectParentHookHolders(out);
    }
}

void GameObject::CollectChildren(std::vector<GameObject*>& out, bool includeInactive) const {
    for (GameObject* child : _children) {
        if (!includeInactive && !child->_activeInHierarchy) continue;
        out.push_back(child);
        child->CollectChildren(out, includeInactive);
    }
}

// ---- commands -------------------------------------------------------------------------------------

void GameObject::SetActive(bool active) {
    if (_destroyed || _activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

bool GameObject::ShouldBeActive() const {
    // Reads the parent's cached state, so a parent has to be refreshed before its children.
    return _activeSelf && !_destroyed && (_parent == nullptr || _parent->_activeInHierarchy);
}

void GameObject::RefreshActive() {
    if (ShouldBeActive() == _activeInHierarchy) return;
    // One guard for the whole subtree: memory is released only once the outermost one ends.
    Scene::WalkGuard guard;
    RefreshActiveGuarded();
}

void GameObject::RefreshActiveGuarded() {
    const bool should = ShouldBeActive();
    if (should == _activeInHierarchy) return;
    // Stored before any hook runs: a hook then sees the new state, and a nested switch is compared
    // with it.
    _activeInHierarchy = should;
    NoteStructureChanged(this);
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_activeInHierarchy != should) return;  // a hook flipped us back; that call did the rest
        Component& c = *_components[i];
        if (c._destroyed) continue;
        if (should) {
            if (!c._enabled) continue;
            Scene::CallHook(c, "OnEnable", [&c] { c.OnEnable(); });
            Scene::QueueStart(c);
        } else {
            if (c._enabled) Scene::CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
            // Deactivation ends routines for good; most components have none to end.
            if (c._routineCount != 0) RoutineScheduler::StopAll(c);
        }
    }
    // Hooks may reparent, so the walk goes over a copy; a few children (most objects, a board
    // tile's ten parts) are copied onto the stack rather than into a new vector.
    constexpr size_t kOnStack = 16;
    GameObject* onStack[kOnStack];
    std::vector<GameObject*> onHeap;
    const size_t count = _children.size();
    GameObject* const* children = onStack;
    if (count <= kOnStack) {
        std::copy(_children.begin(), _children.end(), onStack);
    } else {
        onHeap.assign(_children.begin(), _children.end());
        children = onHeap.data();
    }
    for (size_t i = 0; i < count; ++i) {
        // A child moved away by a hook was refreshed by its own SetParent. The guard keeps the
        // copied pointers readable even when a hook destroys one.
        if (children[i]->_parent == this) children[i]->RefreshActiveGuarded();
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (_destroyed || parent == _parent) return;
    if (parent != nullptr && parent->_destroyed) {
        EngineError(fmt::format("\"{0}\" cannot move under the destroyed object \"{1}\"", _name, parent->_name));
        return;
    }
    // Climbs from the new parent to its root; meeting this object means the move would close a
    // loop.
    for (const GameObject* p = parent; p != nullptr; p = p->_parent) {
        if (p == this) {
            EngineError(fmt::format("\"{0}\" cannot become a child of itself or of its own descendant", _name));
            return;
        }
    }
    // The world pose is read only when it is to be kept: a pool hands out hundreds at once.
    Vector3 worldPosition{};
    float worldRotation = 0.0f;
    Vector3 worldScale{};
    if (worldPositionStays) {
        worldPosition = _transform->Position();
        worldRotation = _transform->RotationZ();
        worldScale = _transform->LossyScale();
    }

    GameObject* oldParent = _parent;
    auto& oldList = _parent != nullptr ? _parent->_children : Scene::Roots();
    // A child is listed once. The one taken from a pool is most often the last child (the last
    // given back), the one handed over in order the first: no walk over hundreds of siblings.
    auto at = oldList.end();
    if (!oldList.empty() && oldList.back() == this) {
        at = oldList.end() - 1;
    } else if (_parent != nullptr && _parent->_childrenInStampOrder) {
        // Works only while the siblings stand in stamp order, which SetSiblingIndex breaks.
        at = std::lower_bound(oldList.begin(), oldList.end(), _childStamp,
                              [](const GameObject* child, uint64_t stamp) { return child->_childStamp < stamp; });
        // lower_bound gives the first stamp not below ours, which may be another child; the plain
        // search then takes over.
        if (at != oldList.end() && *at != this) at = oldList.end();
    }
    if (at == oldList.end()) at = std::find(oldList.begin(), oldList.end(), this);
    if (at != oldList.end()) oldList.erase(at);
    // An empty list is in order by itself, so the fast search may be used again.
    if (oldList.empty() && _parent != nullptr) _parent->_childrenInStampOrder = true;
    if (_parent == nullptr) {
        // Only a root carries the flag: going under a parent drops it.
        _persistent = _persistent && parent == nullptr;
    }
    MarkWalkChanged(oldParent);
    // The hook count of this subtree moves from the old parent to the new one.
    AddParentHooks(oldParent, -_parentHooks);
    AddParentHooks(parent, _parentHooks);
    _parent = parent;
    // Its last walk's output lay under the old parent: the next walk walks it afresh.
    _walked.placed = 0;
    _walked.changed = 0;
    NoteStructureChanged(this);
    _transform->DropFramesThroughParent();
    // A fresh stamp, because the object joins at the end, where the highest has to stand.
    _childStamp = ++s_childStamps;
    (parent != nullptr ? parent->_children : Scene::Roots()).push_back(this);
    // Joining a parent marked for destruction queues this object as well.
    if (parent != nullptr && parent->_markedForDestroy) Scene::QueueDestroy(*this);

    if (worldPositionStays) {
        Transform& t = *_transform;
        t.SetPosition(worldPosition);
        t.SetRotationZ(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->_transform->LossyScale() : Vector3::One();
        // Local scale is world scale over the parent's: 3 under a parent of 2 gives 1.5. Where the
        // parent's axis is 0 there is no quotient and the current local value stays.
        auto divide = [](float a, float b, float keep) { return b != 0.0f ? a / b : keep; };
        const Vector3 local = t.LocalScale();
        t.SetLocalScale({divide(worldScale.x, parentScale.x, local.x), divide(worldScale.y, parentScale.y, local.y),
                         divide(worldScale.z, parentScale.z, local.z)});
    }
    // Only now, with the new parent in place, can the active state be worked out; OnEnable or
    // OnDisable may run in here.
    RefreshActive();
    if (oldParent != nullptr && !oldParent->_destroyed) oldParent->_transform->OnChildrenChanged();
    if (parent != nullptr) parent->_transform->OnChildrenChanged();

    // Keeps the objects gathered below in memory while their hooks run, even if one of them is
    // destroyed.
    Scene::WalkGuard guard;
    // The subtree as it is now (a hook may reparent), in a list kept for the next move: a pool
    // hands out hundreds in a frame. A hook that moves something borrows the next list.
    static std::vector<std::unique_ptr<std::vector<GameObject*>>> lists;
    static size_t borrowed = 0;
    // The lists are held by pointer, so adding one during a nested move leaves the outer move's
    // reference valid.
    if (borrowed == lists.size()) lists.push_back(std::make_unique<std::vector<GameObject*>>());
    std::vector<GameObject*>& subtree = *lists[borrowed];
    ++borrowed;
    struct GiveBack {
        size_t& borrowed;
        ~GiveBack() { --borrowed; }
    } giveBack{borrowed};
    subtree.clear();
    if (_parentHooks > 0) {
        subtree.push_back(this);
        CollectParentHookHolders(subtree);
    }
    for (GameObject* o : subtree) {
        // Walked by index, as a hook may add a component and so move the vector's storage.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            // A class without the hook said so the first time and is passed over after.
            if (!c._destroyed && !c._noParentHook) {
                Scene::CallHook(c, "OnTransformParentChanged", [&c] { c.OnTransformParentChanged(); });
            }
        }
    }
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent != nullptr ? _parent->_children : Scene::Roots();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped to the list without this object: of four siblings three remain, so 10 becomes 3, the
    // end, and -5 becomes 0.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
    // The order may no longer follow the stamps, so SetParent must not use its binary search here.
    if (_parent != nullptr) _parent->_childrenInStampOrder = false;
    NoteStructureChanged(_parent);
    if (_parent != nullptr) _parent->_transform->OnChildrenChanged();
}

}  // namespace engine
