#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/ComponentKinds.h"

namespace engine::ui {

// Fades and gates a whole subtree. Alpha multiplies into every graphic below; a group with
// IgnoreParentGroups stops the walk upwards (its own values still count).
//   blocks raycasts false: graphics below are invisible to pointer raycasts (pointers fall
//                          through to what is behind);
//   interactable false:    graphics below still catch the pointer (so nothing behind gets it),
//                          but no pointer event is delivered to handlers below.
class CanvasGroup : public Component {
public:
    CanvasGroup() { AddKindTag(kinds::CanvasGroup); }
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The combined values of every enabled group at or above `object`.
    static float EffectiveAlpha(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool IsBlockingRaycasts(const GameObject& object);
    // The three above from one walk up the groups.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
