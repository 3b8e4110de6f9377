/*
 * Holds the shared behaviour of components: default hooks, enabling and the entry to routines. The
 * base per-frame and parent hooks set a flag on the instance, which tells the scene that there is
 * nothing to call. Routine starts are checked against the object's state here and then go to
 * RoutineScheduler.
 */
#include "engine/scene/Component.h"

#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// The owner comes from the construction stack in GameObject, so it is set before a derived
// constructor's body runs; outside BeginConstruct and EndConstruct it is null.
Component::Component() : _gameObject(GameObject::ConstructingOwner()) {
    if (_gameObject == nullptr) EngineError("Components must be created with GameObject::AddComponent");
}

Component::~Component() = default;

void Component::Update() { _noUpdate = true; }
void Component::LateUpdate() { _noLateUpdate = true; }
void Component::OnTransformParentChanged() {
    if (_noParentHook) return;
    _noParentHook = true;
    // Takes back the one hook AttachComponent counted for this component; the flag above keeps
    // that to a single time.
    if (!_destroyed && !_gameObject->_destroyed) GameObject::AddParentHooks(_gameObject, -1);
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    GameObject::NoteStructureChanged(_gameObject);
    _gameObject->GetTransform().OnComponentsChanged();
    // Under an inactive object no hook runs now; RefreshActive reads the flag and runs OnEnable
    // once the object becomes active.
    if (!_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        Scene::CallHook(*this, "OnEnable", [this] { OnEnable(); });
        Scene::QueueStart(*this);
    } else {
        Scene::CallHook(*this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_destroyed || _gameObject->IsMarkedForDestroy()) {
        EngineError(fmt::format("Routine could not be started: the object \"{0}\" is being destroyed", Name()));
        return {};
    }
    if (!_gameObject->ActiveInHierarchy()) {
        EngineError(fmt::format("Routine could not be started: the object \"{0}\" is inactive", Name()));
        return {};
    }
    return RoutineScheduler::Start(*this, std::move(routine));
}

bool Component::CanStartRoutine() const {
    return !_destroyed && !_gameObject->IsMarkedForDestroy() && _gameObject->ActiveInHierarchy();
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(*this); }

}  // namespace engine
