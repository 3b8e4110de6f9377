#pragma once
#include "engine/scene/GameObject.h"

namespace engine::ui {

// Sends an event to every enabled handler component of `target` (no walk up). Returns whether
// any got it. For code that forwards events (scroll lists passing drags to their scroll rect).
class ExecuteEvents {
public:
    template <typename Handler, typename Fn>
    static bool Execute(GameObject* target, Fn&& call);
    // The first object from `start` upwards that has a Handler component; null if none.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* start);
};

}  // namespace engine::ui

template <typename Handler, typename Fn>
bool engine::ui::ExecuteEvents::Execute(GameObject* target, Fn&& call) {
    if (target == nullptr || !target->ActiveInHierarchy()) return false;
    bool any = false;
    for (Handler* h : target->GetComponents<Handler>()) {
        auto* component = dynamic_cast<Component*>(h);
        if (component != nullptr && !component->IsActiveAndEnabled()) continue;
        call(*h);
        any = true;
        if (!target->IsAlive() || !target->ActiveInHierarchy()) break;
    }
    return any;
}

template <typename Handler>
engine::GameObject* engine::ui::ExecuteEvents::GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o != nullptr; o = o->Parent()) {
        for (Handler* h : o->GetComponents<Handler>()) {
            auto* component = dynamic_cast<Component*>(h);
            if (component == nullptr || component->IsActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}
