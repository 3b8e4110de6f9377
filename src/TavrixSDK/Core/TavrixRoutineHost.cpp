/*
 * Forwards routine starts and stops to one owner component. The owner is held through a weak
 * reference, so a destroyed owner reads as none and StopRoutine then does nothing.
 */
#include "TavrixSDK/Core/TavrixRoutineHost.h"

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace {
engine::WeakRef<engine::Component> g_owner;
}

void TavrixRoutineHost::Initialize(engine::Component& owner) { g_owner.Reset(&owner); }

void TavrixRoutineHost::Detach() { g_owner.Reset(); }

bool TavrixRoutineHost::HasOwner() { return g_owner.IsAlive(); }

engine::RoutineHandle TavrixRoutineHost::StartRoutine(engine::Routine routine) {
    engine::Component* owner = g_owner.Get();
    if (owner == nullptr) return {};
    return owner->StartRoutine(std::move(routine));
}

void TavrixRoutineHost::StopRoutine(engine::RoutineHandle handle) {
    if (engine::Component* owner = g_owner.Get()) owner->StopRoutine(handle);
}
