#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ChildList;
class Component;
class GameObject;

// The one loaded scene: owns every object (persistent ones too), keeps the roots in order and
// runs the per-frame walks for the frame loop. Structural changes during a walk are safe: new
// components join the next frame, destroyed ones are skipped, memory is released after the walk.
// Main thread only.
class Scene {
public:
    // ---- scene switching --------------------------------------------------------------------------
    static const std::string& Name();
    // Switches to a new empty scene: every root not kept with DontDestroyOnLoad is destroyed now.
    static void LoadEmpty(std::string name);
    // Destroys everything, persistent objects and routines included (shutdown and tests).
    static void Clear();

    // ---- queries ----------------------------------------------------------------------------------
    static std::vector<GameObject*> GetRootObjects();  // in sibling order, persistent ones included
    static size_t ObjectCount();                       // live objects
    static bool IsWalking();                           // inside a frame walk or a routine step

    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // ---- frame loop only --------------------------------------------------------------------------
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void FlushDestroyed();  // removes what Destroy marked during the frame
    // Calls `fn` on every live component of an active object (application events).
    static void Broadcast(const std::function<void(Component&)>& fn);

    // Holds off releasing memory while something up the stack may still use it.
    class WalkGuard {
    public:
        WalkGuard();
        ~WalkGuard();
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
    };

private:
    friend class GameObject;
    friend class Component;

    static GameObject& Adopt(std::unique_ptr<GameObject> object);
    static void RegisterComponent(Component& component);
    static void QueueStart(Component& component);
    static void QueueDestroy(GameObject& object);
    static void QueueDestroy(Component& component);
    static void DestroyNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    static void ReleasePending();
    static void ReleaseTransform(std::unique_ptr<Component> old);
    // Runs a hook, logging (not passing on) what it throws.
    template <typename F>
    static void CallHook(Component& component, const char* hook, F&& fn) {
        try {
            fn();
        } catch (...) {
            LogHookException(component, hook);
        }
    }
    static void LogHookException(Component& component, const char* hook);
    static ChildList& Roots();
};

}  // namespace engine

#include "engine/scene/GameObject.h"

template <typename T>
std::vector<T*> engine::Scene::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : GetRootObjects()) {
        auto found = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}
