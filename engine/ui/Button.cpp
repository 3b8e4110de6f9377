/*
 * Turns pointer events into held and inside flags and an OnClick, with pointer clicks and direct
 * calls both going through Press.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Button::SetInteractable(bool interactable) { _interactable = interactable; }

bool Button::IsInteractable() const { return _interactable && CanvasGroup::IsInteractable(GetGameObject()); }

// The checks happen at the click, not at pointer down, so a button made non-interactable while
// held raises nothing.
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    _isPointerDown = true;
    _isPointerInside = true;
}

void Button::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    _isPointerDown = false;
}

void Button::OnPointerEnter(PointerEventData& eventData) {
    (void)eventData;
    _isPointerInside = true;
}

void Button::OnPointerExit(PointerEventData& eventData) {
    (void)eventData;
    _isPointerInside = false;
}

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    Press();
}

// Clears both flags so that a button disabled while held does not come back still pressed.
void Button::OnDisable() {
    _isPointerDown = false;
    _isPointerInside = false;
}

}  // namespace engine::ui
