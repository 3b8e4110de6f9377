#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ComponentKinds.h"

namespace engine::ui {

namespace {

// Walks the enabled groups upwards until one ignores its parents.
template <typename Fn>
void ForGroups(const GameObject& object, Fn&& fn) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        bool stop = false, done = false;
        o->ForEachComponent([&](Component& c) {
            if (done || (c.KindTags() & kinds::CanvasGroup) == 0 || !c.IsEnabled()) return;
            auto& group = static_cast<CanvasGroup&>(c);
            if (!fn(group)) {
                done = true;
                return;
            }
            stop = stop || group.IgnoreParentGroups();
        });
        if (done || stop) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool result = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        result = g.Interactable();
        return result;
    });
    return result;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // The same groups each of the three reads: every enabled one up to the first that ignores
    // its parents (a false flag stops those two early, but stays false).
    Effect effect;
    ForGroups(object, [&](const CanvasGroup& g) {
        effect.alpha *= g.Alpha();
        effect.interactable = effect.interactable && g.Interactable();
        effect.blocksRaycasts = effect.blocksRaycasts && g.BlocksRaycasts();
        return true;
    });
    return effect;
}

bool CanvasGroup::IsBlockingRaycasts(const GameObject& object) {
    bool result = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        result = g.BlocksRaycasts();
        return result;
    });
    return result;
}

}  // namespace engine::ui
