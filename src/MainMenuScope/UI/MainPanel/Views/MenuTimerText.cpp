/*
 * Passes countdown text on to a weakly held label; without a live label, text is dropped and the
 * timer reports itself inactive.
 */
#include "MainMenuScope/UI/MainPanel/Views/MenuTimerText.h"

#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/GameObject.h"

void MenuTimerText::SetText(std::string_view text) {
    if (VorelText* label = _label.Get()) label->SetText(std::string(text));
}

bool MenuTimerText::IsActiveInScene() const { return _label.IsAlive() && GetGameObject().ActiveInHierarchy(); }

VorelText* MenuTimerText::GetLabel() const { return _label.Get(); }
