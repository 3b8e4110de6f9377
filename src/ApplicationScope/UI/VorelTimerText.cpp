/*
 * Passes a countdown's text on to the linked VorelText, and counts as inactive when that label is
 * unset or gone.
 */
#include "ApplicationScope/UI/VorelTimerText.h"

#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/GameObject.h"

void VorelTimerText::SetText(std::string_view text) {
    if (VorelText* label = _label.Get()) label->SetText(std::string(text));
}

bool VorelTimerText::IsActiveInScene() const {
    const VorelText* label = _label.Get();
    return label != nullptr && label->GetGameObject().ActiveInHierarchy();
}
