#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/ChildList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"

namespace engine {

// A node of the scene: a name, an active flag, a parent with ordered children, and components
// (the first is always its Transform). The scene owns every object; callers get references and
// keep WeakRef<GameObject> across frames. Main thread only.
class GameObject final : public Object {
public:
    // ---- creation ---------------------------------------------------------------------------------
    // New objects are active. A null parent makes a root of the current scene.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    // As Create, with a Transform subtype (for example the UI's rect transform).
    template <typename TTransform, typename... Args>
    static GameObject& CreateWith(std::string name, GameObject* parent, Args&&... args);

    // ---- destruction ------------------------------------------------------------------------------
    // Marks the object and its children; they stop updating and their routines stop at once, and
    // they are removed (OnDisable, OnDestroy, memory) after this frame's end-of-frame waits.
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);  // the Transform cannot be destroyed on its own
    // Runs the destroy hooks now and takes the object out of the hierarchy. Memory is released
    // at once outside a frame, otherwise after the frame, so callers up the stack stay valid.
    static void DestroyImmediate(GameObject& object);
    // Keeps the object's root across Scene::LoadEmpty.
    static void DontDestroyOnLoad(GameObject& object);

    // ---- lookups ----------------------------------------------------------------------------------
    // An active object by name, or by a "root/child/grandchild" path; nullptr when none.
    static GameObject* Find(std::string_view nameOrPath);

    // ---- queries ----------------------------------------------------------------------------------
    const std::string& Name() const { return _name; }
    const std::string& Tag() const { return _tag; }  // "Untagged" unless set
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    bool IsMarkedForDestroy() const { return _markedForDestroy; }
    bool IsPersistent() const;  // its root survives scene switches
    Transform& GetTransform() const { return *_transform; }
    GameObject* Parent() const { return _parent; }
    GameObject& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject& GetChild(int index) const { return *_children.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    // A child by name, or by "child/grandchild" path, one level per part; inactive included.
    GameObject* FindChild(std::string_view nameOrPath) const;
    // The first descendant with this name, depth first in sibling order; inactive included.
    GameObject* FindDescendant(std::string_view name) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object and every descendant, depth first in sibling order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;  // this object first, then up the chain
    // Calls f(Component&) for each live component in order; components added meanwhile are seen.
    template <typename F>
    void ForEachComponent(F&& f) const;
    // The first component carrying the tag on the nearest object (this one first) where one
    // does, if that one is enabled; else keeps climbing. Cached until any object is reparented
    // or any component is added, enabled, disabled or destroyed.
    Component* NearestEnabledWithTag(uint32_t tag) const;
    // Whether a live component here carries any of these kind tags (enabled or not).
    bool HasComponentKind(uint32_t tags) const;

    // Cached lookups (world poses, nearest tagged components) are dropped on every change of
    // the hierarchy or of components; tests switch the caches off to compare against plain walks.
    // `changed` (when given) is the object whose activity, components or children changed: it and
    // its ancestors are marked for the next scene walk, which re-walks only marked subtrees.
    static void NoteStructureChanged(GameObject* changed) {
        ++s_structureGeneration;
        MarkWalkChanged(changed);
    }
    // Moves on with every change of the hierarchy, its order, activity or components.
    static uint64_t StructureGeneration() { return s_structureGeneration; }
    static void SetCachesEnabled(bool enabled) { s_cachesEnabled = enabled; }
    static bool CachesEnabled() { return s_cachesEnabled; }

    // What a scene walk (the render order's) kept of this object: where its output lay, relative
    // to its parent's, in the walk that placed it (`placed`), and the walk that last walked its
    // own components and children (`laidOut`). Walks are numbered from 1; `changed` equal to the
    // coming walk's number marks a change in this subtree since the last one. Engine-internal.
    struct WalkRecord {
        uint64_t placed = 0;  // 0: never placed, or moved since
        uint64_t laidOut = 0;
        uint64_t changed = 0;
        uint32_t offset = 0;
        uint32_t count = 0;
        const void* context = nullptr;
        bool flag = false;
    };
    WalkRecord& Walked() const { return _walked; }
    // The number of the coming walk; a walker takes it and moves it on.
    static uint64_t ComingWalk() { return s_comingWalk; }
    static uint64_t TakeWalk() { return s_comingWalk++; }

    // ---- commands ---------------------------------------------------------------------------------
    void SetName(std::string name) { _name = std::move(name); }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    // Fires OnEnable/OnDisable on every component whose activity changes, parents before children.
    // Deactivation stops the routines of the objects that become inactive.
    void SetActive(bool active);
    // worldPositionStays keeps the world pose; false keeps the local numbers. nullptr makes a root.
    // Refused (with a logged error) when it would make a cycle or the parent is destroyed.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    void SetSiblingIndex(int index);  // clamped into range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // Swaps in a Transform subtype that takes over the current pose (no-op if already one).
    template <typename T, typename... Args>
    T& ReplaceTransform(Args&&... args);

    ~GameObject() override;

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    explicit GameObject(std::string name);

    Component& AttachComponent(std::unique_ptr<Component> component);
    void InstallTransform(std::unique_ptr<Transform> transform);
    static void BeginConstruct(GameObject& owner);
    static void EndConstruct();
    static GameObject* ConstructingOwner();
    void RefreshActive();
    void RefreshActiveGuarded();  // RefreshActive inside a walk guard already held
    bool ShouldBeActive() const;
    // Marks the object and its ancestors as changed for the coming walk; an ancestor marked
    // already has its own ancestors marked, so the climb stops there.
    static void MarkWalkChanged(GameObject* object) {
        for (GameObject* o = object; o != nullptr && o->_walked.changed != s_comingWalk; o = o->_parent) {
            o->_walked.changed = s_comingWalk;
        }
    }
    void CollectChildren(std::vector<GameObject*>& out, bool includeInactive) const;
    // The descendants, depth first in sibling order, that hold or lie above a component that
    // may have OnTransformParentChanged.
    void CollectParentHookHolders(std::vector<GameObject*>& out) const;
    // Counts components that may have the hook on `from` and its ancestors. Kept for live
    // objects only: a destroyed subtree's count leaves its ancestors when it is unlinked.
    static void AddParentHooks(GameObject* from, int delta) {
        for (GameObject* o = from; o != nullptr; o = o->_parent) o->_parentHooks += delta;
    }

    std::string _name;
    std::string _tag = "Untagged";
    GameObject* _parent = nullptr;
    ChildList _children;
    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _persistent = false;  // meaningful on roots
    bool _markedForDestroy = false;
    bool _destroyed = false;
    size_t _sceneIndex = 0;  // slot in the scene's list of owned objects
    // Stamped when it joins its parent's children at the end, so a parent whose children were
    // never reordered finds one of hundreds by halving (a pool hands out from the front).
    uint64_t _childStamp = 0;
    bool _childrenInStampOrder = true;
    // Live components here and below, not destroyed, whose class has not yet shown it lacks
    // OnTransformParentChanged: a move calls the hook only down the branches that have some.
    int _parentHooks = 0;
    mutable Component* _nearest = nullptr;
    mutable uint32_t _nearestTag = 0;
    mutable uint64_t _nearestGeneration = 0;
    mutable WalkRecord _walked;

    static inline uint64_t s_structureGeneration = 1;
    static inline uint64_t s_comingWalk = 1;
    static inline uint64_t s_childStamps = 0;
    static inline bool s_cachesEnabled = true;
};

// ---- templates ------------------------------------------------------------------------------------

template <typename TTransform, typename... Args>
GameObject& GameObject::CreateWith(std::string name, GameObject* parent, Args&&... args) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "CreateWith needs a Transform subtype");
    GameObject& object = Create(std::move(name), parent);
    if constexpr (!std::is_same_v<TTransform, Transform>) object.ReplaceTransform<TTransform>(std::forward<Args>(args)...);
    return object;
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component subtype");
    static_assert(!std::is_base_of_v<Transform, T>, "use ReplaceTransform for a Transform subtype");
    BeginConstruct(*this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        EndConstruct();
        throw;
    }
    EndConstruct();
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <typename T, typename... Args>
T& GameObject::ReplaceTransform(Args&&... args) {
    static_assert(std::is_base_of_v<Transform, T>, "ReplaceTransform needs a Transform subtype");
    if (auto* existing = dynamic_cast<T*>(_transform)) return *existing;
    BeginConstruct(*this);
    std::unique_ptr<T> transform;
    try {
        transform = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        EndConstruct();
        throw;
    }
    EndConstruct();
    T& ref = *transform;
    InstallTransform(std::move(transform));
    return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->_destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (c->_destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> objects;
    if (includeInactive || _activeInHierarchy) objects.push_back(const_cast<GameObject*>(this));
    CollectChildren(objects, includeInactive);
    std::vector<T*> out;
    for (GameObject* o : objects) {
        for (const auto& c : o->_components) {
            if (c->_destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <typename F>
void GameObject::ForEachComponent(F&& f) const {
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!c->_destroyed) f(*c);
    }
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->_parent) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
