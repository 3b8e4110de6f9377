#pragma once
#include <cstdint>

namespace engine {

// Common base of scene objects and components: gives each a slot in the handle table so that a
// WeakRef taken now can tell later whether the object still exists. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique while the object lives; a later object may reuse the number after it is gone.
    uint32_t InstanceId() const { return _slot; }
    // False once the object has been destroyed (its OnDestroy has run), even before the memory
    // is released at the end of the frame.
    bool IsAlive() const { return _alive; }

protected:
    // Destroyed objects call this once their destroy hooks have run: every WeakRef now reads null.
    void ReleaseHandle();

private:
    template <typename T>
    friend class WeakRef;

    static Object* Lookup(uint32_t slot, uint32_t generation);

    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _alive = true;
};

}  // namespace engine
