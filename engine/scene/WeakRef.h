#pragma once
#include <cstdint>

#include "engine/scene/Object.h"

namespace engine {

// A non-owning reference to a scene object or component that reads null once the target has been
// destroyed. Keep one of these (not a raw pointer) across frames to anything you do not own.
// Costs one table lookup per Get. Main thread only.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) { Reset(target); }   // NOLINT: implicit, like a pointer
    WeakRef(T& target) { Reset(&target); }  // NOLINT

    void Reset(T* target = nullptr) {
        // Asked of the Object base: a component may have an IsAlive of its own meaning.
        if (target != nullptr && static_cast<const Object&>(*target).IsAlive()) {
            const Object& o = *target;
            _slot = o._slot;
            _generation = o._generation;
        } else {
            _slot = 0;
            _generation = 0;
        }
    }

    // The target, or nullptr once it has been destroyed (or if none was set).
    T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(Object::Lookup(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    bool operator==(const WeakRef& o) const { return _slot == o._slot && _generation == o._generation; }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
