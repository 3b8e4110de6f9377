/*
 * Hands each object a numbered slot with a generation, and turns that pair back into a pointer or
 * null. The constructor takes a slot and bumps its generation; release clears the pointer, bumps
 * again and frees the slot for reuse, so a pair taken earlier stops matching.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot table behind WeakRef. Slot 0 is never used, so a zero generation means "no target".
struct HandleTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (!t.freeSlots.empty()) {
        _slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        _slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    auto& slot = t.slots[_slot];
    slot.object = this;
    // A fresh slot goes from 0 to 1, release makes it 2, the next owner gets 3.
    if (++slot.generation == 0) slot.generation = 1;
    _generation = slot.generation;
}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    if (!_alive) return;
    _alive = false;
    HandleTable& t = Table();
    auto& slot = t.slots[_slot];
    slot.object = nullptr;
    ++slot.generation;
    t.freeSlots.push_back(_slot);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    HandleTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const auto& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
