#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// The standard button: raises OnClick when a press is released over it while it is interactable
// (its own flag and every enclosing canvas group). It also tracks whether a pointer holds it
// down, and whether that pointer is inside it. A subclass that overrides a pointer handler calls
// the base first. The event system delivers down, up, then click. Main thread only.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag, and no enclosing canvas group forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return _isPointerDown; }
    bool IsPointerInside() const { return _isPointerInside; }

    // What a click does, without the pointer: raises OnClick when active and interactable.
    void Press();

    Event<> OnClick;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _isPointerDown = false;
    bool _isPointerInside = false;
};

}  // namespace engine::ui
