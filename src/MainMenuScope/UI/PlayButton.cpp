/*
 * Turns a pointer click into an OnClicked event without arguments.
 */
#include "MainMenuScope/UI/PlayButton.h"

void PlayButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    OnClicked.Invoke();
}
