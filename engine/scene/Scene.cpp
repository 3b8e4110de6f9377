/*
 * Owns the scene's objects, walks their components through start, update and late update, and
 * destroys them in two phases. The first phase runs the hooks, unlinks the object and makes weak
 * references read null; the memory goes later, in ReleasePending. Walk guards count how deeply
 * walks are nested, and release waits for the count to reach zero, so raw pointers held by running
 * loops and hooks stay valid. The state is one shared SceneData, and objects and components record
 * their own index in its lists so that removal needs no search.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

struct SceneData {
    std::string name = "Main";
    std::vector<std::unique_ptr<GameObject>> objects;  // owner of every object
    ChildList roots;                                   // sibling order of the top level
    std::vector<Component*> components;                // update order; null slots until compaction
    // The started components that may still have per-frame work, in update order: a class whose
    // base Update (LateUpdate) ran once leaves its list, and components never started (pooled,
    // inactive) are not in it, so idle components cost nothing per frame.
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<Component*> pendingStart;
    std::vector<GameObject*> destroyQueue;  // marked by Destroy, removed after the frame
    std::vector<Component*> componentDestroyQueue;
    std::vector<std::unique_ptr<Component>> releasedComponents;  // destroyed on their own
    std::vector<GameObject*> destroyedObjects;                   // destroyed, memory not yet released
    size_t emptySlots = 0;                                       // null slots in `components`
    // Falls as soon as DestroyNow has run the hooks, so it can be smaller than objects.size()
    // until the memory is released.
    size_t liveObjects = 0;
    int walking = 0;
    bool releasePending = false;
    bool releasing = false;
};

SceneData& Data() {
    static SceneData data;
    return data;
}

// Only collects and sets no flag: the object comes first, then each child's subtree in sibling
// order, so parents precede their descendants.
void MarkSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i) MarkSubtree(object.GetChild(i), out);
}

}  // namespace

// ---- walk guard -----------------------------------------------------------------------------------

Scene::WalkGuard::WalkGuard() { ++Data().walking; }

Scene::WalkGuard::~WalkGuard() {
    SceneData& d = Data();
    // Only the outermost guard releases. A DestroyNow inside RunUpdates takes the count 1, 2, 1
    // and frees nothing; the end of RunUpdates takes it to 0 and frees the dead.
    if (--d.walking == 0 && d.releasePending) ReleasePending();
}

bool Scene::IsWalking() { return Data().walking > 0; }

// ---- switching ------------------------------------------------------------------------------------

const std::string& Scene::Name() { return Data().name; }

void Scene::LoadEmpty(std::string name) {
    SceneData& d = Data();
    const std::vector<GameObject*> roots = d.roots.ToVector();
    for (GameObject* root : roots) {
        if (!root->_destroyed && !root->_persistent) DestroyNow(*root);
    }
    d.name = std::move(name);
}

void Scene::Clear() {
    SceneData& d = Data();
    {
        // Held over the whole loop, so a root that another root's hook destroys can still be read
        // through the copied list. Persistent roots are destroyed here too.
        WalkGuard guard;
        const std::vector<GameObject*> roots = d.roots.ToVector();
        for (GameObject* root : roots) {
            if (!root->_destroyed) DestroyNow(*root);
        }
        RoutineScheduler::Clear();
    }
    d.destroyQueue.clear();
    d.componentDestroyQueue.clear();
    d.name = "Main";
}

// ---- queries --------------------------------------------------------------------------------------

std::vector<GameObject*> Scene::GetRootObjects() { return Data().roots.ToVector(); }
size_t Scene::ObjectCount() { return Data().liveObjects; }
ChildList& Scene::Roots() { return Data().roots; }

// ---- registration ---------------------------------------------------------------------------------

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    SceneData& d = Data();
    GameObject& ref = *object;
    // Taken before the push, so it equals the slot the object is about to get. ReleasePending
    // finds the owner through it and must update it whenever an object moves.
    ref._sceneIndex = d.objects.size();
    d.objects.push_back(std::move(object));
    ++d.liveObjects;
    return ref;
}

void Scene::RegisterComponent(Component& component) {
    SceneData& d = Data();
    // Serves both as the slot to vacate on release and as the sort key for update order, so
    // renumbering must keep the relative order.
    component._listIndex = d.components.size();
    d.components.push_back(&component);
}

void Scene::QueueStart(Component& component) {
    // Keeps a component in pendingStart at most once. RunStarts clears the pending flag, so one
    // skipped there for being inactive can be queued again.
    if (component._started || component._startPending) return;
    component._startPending = true;
    Data().pendingStart.push_back(&component);
}

// Call only from inside a catch block: the bare throw rethrows the exception being handled, and
// with none in flight it would end the program.
void Scene::LogHookException(Component& component, const char* hook) {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    EngineLog(EngineLogLevel::Exception, fmt::format("{0} of \"{1}\" threw: {2}", hook, component._gameObject->Name(), what));
}

// ---- per-frame walks ------------------------------------------------------------------------------

void Scene::RunStarts() {
    SceneData& d = Data();
    WalkGuard guard;
    std::vector<Component*> due;
    // Start hooks may queue more components; these land in the emptied list and wait for the next
    // RunStarts instead of growing the one being walked.
    due.swap(d.pendingStart);
    for (Component* c : due) {
        c->_startPending = false;
        if (c->_destroyed || c->_started) continue;
        if (!c->IsActiveAndEnabled()) continue;  // queued again when it is enabled
        c->_started = true;
        // Registration order is update order; compaction keeps it.
        for (auto* list : {&d.updaters, &d.lateUpdaters}) {
            // Inserts by registration index: with 2, 5 and 9 in the list, a component with index 7
            // goes in before 9, even though it started last.
            list->insert(std::lower_bound(list->begin(), list->end(), c,
                                          [](const Component* a, const Component* b) { return a->_listIndex < b->_listIndex; }),
                         c);
        }
        CallHook(*c, "Start", [c] { c->Start(); });
    }
}

void Scene::RunUpdates() {
    SceneData& d = Data();
    WalkGuard guard;
    const size_t count = d.updaters.size();  // components added now update from the next frame
    bool idle = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = d.updaters[i];
        if (c->_noUpdate) {
            idle = true;
            continue;
        }
        // Checked just before each call, so a component that an earlier Update disabled or marked
        // in this same frame is skipped. A disabled one keeps its place in the list for when it is
        // enabled again.
        if (!c->_started || !c->_enabled || c->_destroyed || c->_markedForDestroy) continue;
        const GameObject& o = *c->_gameObject;
        if (!o._activeInHierarchy || o._markedForDestroy) continue;
        CallHook(*c, "Update", [c] { c->Update(); });
        // The flag may have been set during the call just made, so it is read again to drop the
        // component this frame.
        idle = idle || c->_noUpdate;
    }
    // Erased only after the loop, since removing inside it would shift the indexes still to be
    // visited.
    if (idle) std::erase_if(d.updaters, [](Component* c) { return c->_noUpdate; });
}

void Scene::RunLateUpdates() {
    SceneData& d = Data();
    WalkGuard guard;
    const size_t count = d.lateUpdaters.size();
    bool idle = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = d.lateUpdaters[i];
        // Separate from _noUpdate, so a component can leave one list and stay in the other.
        if (c->_noLateUpdate) {
            idle = true;
            continue;
        }
        if (!c->_started || !c->_enabled || c->_destroyed || c->_markedForDestroy) continue;
        const GameObject& o = *c->_gameObject;
        if (!o._activeInHierarchy || o._markedForDestroy) continue;
        CallHook(*c, "LateUpdate", [c] { c->LateUpdate(); });
        idle = idle || c->_noLateUpdate;
    }
    if (idle) std::erase_if(d.lateUpdaters, [](Component* c) { return c->_noLateUpdate; });
}

void Scene::Broadcast(const std::function<void(Component&)>& fn) {
    SceneData& d = Data();
    WalkGuard guard;
    const size_t count = d.components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = d.components[i];
        // Unlike the update walks this goes through the full list, so disabled, unstarted and
        // marked components are reached as well, as long as their object is active. Null slots are
        // those vacated since the last compaction.
        if (c == nullptr || c->_destroyed || !c->_gameObject->_activeInHierarchy) continue;
        CallHook(*c, "Application event", [c, &fn] { fn(*c); });
    }
}

// ---- destruction ----------------------------------------------------------------------------------

void Scene::QueueDestroy(GameObject& object) {
    if (object._destroyed || object._markedForDestroy) return;
    std::vector<GameObject*> subtree;
    MarkSubtree(object, subtree);
    // The whole subtree is marked but only its top is queued, because DestroyNow collects the
    // subtree again. A child queued earlier on its own is harmless: whichever entry comes second
    // finds it destroyed or already unlinked.
    for (GameObject* o : subtree) o->_markedForDestroy = true;
    Data().destroyQueue.push_back(&object);
    // A destroyed object's routines end now, not after the frame.
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->_components.size(); ++i) RoutineScheduler::StopAll(*o->_components[i]);
    }
}

void Scene::QueueDestroy(Component& component) {
    if (component._destroyed || component._markedForDestroy) return;
    component._markedForDestroy = true;
    Data().componentDestroyQueue.push_back(&component);
    RoutineScheduler::StopAll(component);
}

void Scene::DestroyNow(GameObject& object) {
    if (object._destroyed) return;
    SceneData& d = Data();
    WalkGuard guard;
    std::vector<GameObject*> subtree;
    MarkSubtree(object, subtree);
    // Flagged before any hook runs, so a hook that destroys one of these objects again returns at
    // once and none enters destroyedObjects twice.
    for (GameObject* o : subtree) {
        o->_destroyed = true;
        o->_markedForDestroy = true;
    }
    d.destroyedObjects.insert(d.destroyedObjects.end(), subtree.begin(), subtree.end());
    // Disable first (with the hierarchy intact), then destroy.
    for (GameObject* o : subtree) {
        // Remembered because the flag is cleared before the hooks: OnDisable already sees its
        // object as inactive, yet runs only where the object was active.
        const bool wasActive = o->_activeInHierarchy;
        o->_activeInHierarchy = false;
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._destroyed) continue;
            if (wasActive && c._enabled && c._awoken) CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
            RoutineScheduler::StopAll(c);
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (c._destroyed) continue;
            c._destroyed = true;
            GameObject::NoteStructureChanged(o);
            if (c._awoken) CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
            RoutineScheduler::StopAll(c);  // in case OnDestroy started one
            // Released after OnDestroy, so weak references to this component still resolve while
            // its own hook runs.
            c.ReleaseHandle();
        }
        o->ReleaseHandle();
    }
    auto& list = object._parent != nullptr ? object._parent->_children : d.roots;
    GameObject::NoteStructureChanged(object._parent);
    // Takes the subtree's count off every ancestor in one step: if it holds 3, each ancestor drops
    // by 3. The counts inside the dead subtree are left as they are.
    GameObject::AddParentHooks(object._parent, -object._parentHooks);
    if (auto it = std::find(list.begin(), list.end(), &object); it != list.end()) list.erase(it);  // listed once
    if (object._parent != nullptr && !object._parent->_destroyed) object._parent->_transform->OnChildrenChanged();
    d.liveObjects -= subtree.size();
    d.releasePending = true;
}

void Scene::DestroyComponentNow(Component& component) {
    if (component._destroyed) return;
    SceneData& d = Data();
    WalkGuard guard;
    GameObject& o = *component._gameObject;
    if (o._activeInHierarchy && component._enabled) CallHook(component, "OnDisable", [&component] { component.OnDisable(); });
    RoutineScheduler::StopAll(component);
    // Skipped on a destroyed object: DestroyNow removes the whole subtree's count from the
    // ancestors, and _parent still points at them afterwards, so another -1 could be counted
    // twice.
    if (!component._noParentHook && !o._destroyed) GameObject::AddParentHooks(&o, -1);
    component._destroyed = true;
    GameObject::NoteStructureChanged(&o);
    if (o._transform != nullptr && !o._destroyed) o._transform->OnComponentsChanged();
    CallHook(component, "OnDestroy", [&component] { component.OnDestroy(); });
    RoutineScheduler::StopAll(component);
    component.ReleaseHandle();
    // Searched for after the hooks, because they may have added or removed components and moved
    // the entries.
    auto it =
        std::find_if(o._components.begin(), o._components.end(), [&component](const auto& c) { return c.get() == &component; });
    if (it != o._components.end()) {
        // Ownership moves to the scene rather than ending here, so a component can destroy itself
        // from one of its own methods and still return into valid memory.
        d.releasedComponents.push_back(std::move(*it));
        o._components.erase(it);
    }
    d.releasePending = true;
}

// Takes over a replaced transform without calling OnDisable or OnDestroy. The destroyed flag keeps
// walks away from it until ReleasePending vacates its slot.
void Scene::ReleaseTransform(std::unique_ptr<Component> old) {
    SceneData& d = Data();
    if (!old->_destroyed && !old->_noParentHook && !old->_gameObject->_destroyed)
        GameObject::AddParentHooks(old->_gameObject, -1);
    old->_destroyed = true;
    GameObject::NoteStructureChanged(old->_gameObject);
    old->ReleaseHandle();
    d.releasedComponents.push_back(std::move(old));
    // Freed with the frame's other dead at its end, not now: a sweep of the whole scene for each
    // replaced transform made building a board cost the square of its objects.
    d.releasePending = true;
}

void Scene::FlushDestroyed() {
    SceneData& d = Data();
    {
        WalkGuard guard;
        // OnDestroy may destroy more: run until nothing is queued.
        while (!d.destroyQueue.empty() || !d.componentDestroyQueue.empty()) {
            // Swapped out so that hooks can queue more while this batch is walked; the outer loop
            // picks those up in another round.
            std::vector<GameObject*> objects;
            objects.swap(d.destroyQueue);
            for (GameObject* o : objects) DestroyNow(*o);
            std::vector<Component*> components;
            components.swap(d.componentDestroyQueue);
            for (Component* c : components) {
                if (!c->_destroyed) DestroyComponentNow(*c);
            }
        }
    }
    if (d.walking == 0) ReleasePending();
}

void Scene::ReleasePending() {
    SceneData& d = Data();
    if (d.walking > 0 || d.releasing || !d.releasePending) return;
    d.releasing = true;
    // The flag is cleared at the top of each round, so anything destroyed by a destructor below
    // sets it again and gets a round of its own.
    while (d.releasePending) {
        d.releasePending = false;
        std::vector<std::unique_ptr<GameObject>> deadObjects;
        std::vector<std::unique_ptr<Component>> deadComponents;
        deadComponents.swap(d.releasedComponents);
        std::vector<GameObject*> destroyed;
        destroyed.swap(d.destroyedObjects);
        // The work is the dead's, not the scene's: each leaves its slot to the last object, and
        // the component list is compacted only once half of it is empty.
        auto vacate = [&d](Component& c) {
            // Leaves a hole instead of erasing, so the other components' indexes stay right. A
            // component destroyed on its own has left its object's list, so it is vacated once.
            d.components[c._listIndex] = nullptr;
            ++d.emptySlots;
        };
        for (GameObject* o : destroyed) {
            for (auto& c : o->_components) vacate(*c);
        }
        for (auto& c : deadComponents) vacate(*c);
        deadObjects.reserve(destroyed.size());
        for (GameObject* o : destroyed) {
            // Read afresh for each object, since an earlier removal may have moved it. With A, B,
            // C, D and B, D dead, removing B puts D in slot 1; removing D from there puts C in
            // slot 1, leaving A, C. The last object is just popped, as moving it onto itself would
            // gain nothing.
            const size_t at = o->_sceneIndex;
            deadObjects.push_back(std::move(d.objects[at]));
            if (at + 1 != d.objects.size()) {
                d.objects[at] = std::move(d.objects.back());
                d.objects[at]->_sceneIndex = at;
            }
            d.objects.pop_back();
        }
        // These tests read the dead components and objects, so they must run before the
        // destructors below free them.
        std::erase_if(d.pendingStart, [](Component* c) { return c->_destroyed; });
        std::erase_if(d.destroyQueue, [](GameObject* o) { return o->_destroyed; });
        std::erase_if(d.componentDestroyQueue, [](Component* c) { return c->_destroyed; });
        std::erase_if(d.updaters, [](Component* c) { return c->_destroyed; });
        std::erase_if(d.lateUpdaters, [](Component* c) { return c->_destroyed; });
        // With 10 slots, 5 empty ones are left alone, while 6 trigger compaction to 4 entries
        // renumbered 0 to 3. Their order is unchanged, so the update lists remain sorted.
        if (2 * d.emptySlots > d.components.size()) {
            std::erase(d.components, nullptr);
            for (size_t i = 0; i < d.components.size(); ++i) d.components[i]->_listIndex = i;
            d.emptySlots = 0;
        }
        // Destructors run last, on lists that are consistent again: they may create or destroy.
        ++d.walking;
        // With the count raised, a DestroyNow called from a destructor cannot bring it to zero, so
        // its dead wait for the next round of the loop.
        deadComponents.clear();
        deadObjects.clear();
        --d.walking;
    }
    d.releasing = false;
}

}  // namespace engine
