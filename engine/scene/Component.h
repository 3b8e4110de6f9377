#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

// A piece of behaviour on a scene object. Derive from it and override the hooks you need; add it
// with GameObject::AddComponent<T>(). The object owns its components.
//
// Hook order:
//   Awake        once, inside AddComponent (the owner object is already set, also in constructors)
//   OnEnable     whenever the component becomes active and enabled (also right after Awake)
//   Start        once, before the first Update after it became active and enabled
//   Update       once a frame while active and enabled;  LateUpdate after routines and tweens
//   OnDisable    whenever it stops being active and enabled, and before OnDestroy
//   OnDestroy    once, when the component or its object is destroyed
// Do not call the base Update/LateUpdate from an override: the base version tells the scene that
// this class has no per-frame work, so it is skipped from then on.
class Component : public Object {
public:
    Component();
    ~Component() override;

    // ---- lifecycle hooks ------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    // This object or an ancestor got a new parent. Like Update, do not call the base version
    // from an override: it tells the scene the class has no such hook.
    virtual void OnTransformParentChanged();

    // ---- queries --------------------------------------------------------------------------------
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;  // the object's name
    bool IsEnabled() const { return _enabled; }
    bool IsActiveAndEnabled() const;
    // Bits a subsystem sets on its own component kinds, so per-frame walks can pick them out
    // without a cast. 0 unless a subclass adds some.
    uint32_t KindTags() const { return _kindTags; }

    // ---- commands -------------------------------------------------------------------------------
    // A disabled component gets no Update; its routines keep running (deactivating the object
    // stops them).
    void SetEnabled(bool enabled);

    // Starts a routine on this component and runs its first step before returning. Refused, with
    // a logged error, while the object is inactive: the returned handle is then invalid.
    RoutineHandle StartRoutine(Routine routine);
    // Whether StartRoutine would take a routine now (the object active and not going).
    bool CanStartRoutine() const;
    void StopRoutine(RoutineHandle handle);  // safe on ended or invalid handles
    void StopAllRoutines();

protected:
    void AddKindTag(uint32_t tag) { _kindTags |= tag; }

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    size_t _listIndex = 0;  // slot in the scene's update list
    uint32_t _kindTags = 0;
    int _routineCount = 0;  // started and not yet ended on this component
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startPending = false;
    bool _noUpdate = false;  // base Update ran once: nothing to call per frame
    bool _noLateUpdate = false;
    bool _noParentHook = false;  // base OnTransformParentChanged ran once
    bool _markedForDestroy = false;
    bool _destroyed = false;
};

}  // namespace engine
