#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/ParticleSystem.h"

// A weak reference to a particle system. engine::WeakRef cannot hold one: the system's own
// IsAlive ("has live particles") hides the object's, so a stopped system would read as gone.
class ParticleRef {
public:
    ParticleRef() = default;
    ParticleRef(engine::ui::ParticleSystem* system) : _component(static_cast<engine::Component*>(system)) {}  // NOLINT
    ParticleRef(engine::ui::ParticleSystem& system) : ParticleRef(&system) {}                                 // NOLINT

    engine::ui::ParticleSystem* Get() const { return static_cast<engine::ui::ParticleSystem*>(_component.Get()); }
    engine::ui::ParticleSystem* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::WeakRef<engine::Component> _component;
};
