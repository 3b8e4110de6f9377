#include "ApplicationScope/UI/VorelButton.h"

#include <utility>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/audio/Haptics.h"

void VorelButton::Initialize(VorelLock* inputLock, SoundType clickSoundType, std::string eventName, bool isHapticEnabled) {
    _inputLock = inputLock;
    _clickSoundType = clickSoundType;
    _eventName = std::move(eventName);
    _isHapticEnabled = isHapticEnabled;
    _isInteractable = true;
}

void VorelButton::ResetButton() {
    _listeners.clear();
    _inputLock = nullptr;
    _clickSoundType = SoundType::Undefined;
    _eventName.clear();
    _isInteractable = true;
}

void VorelButton::Click() {
    if (!_isInteractable || !IsActiveAndEnabled()) return;
    if (_inputLock != nullptr && _inputLock->IsLocked()) return;
    if (!_eventName.empty()) TavrixAnalytics::SendEvent(_eventName + "_button_clicked");
    if (ApplicationScope* application = ApplicationScope::Instance()) {
        if (_clickSoundType != SoundType::Undefined) {
            if (SoundManager* sound = application->GetSoundManager()) sound->PlaySound(_clickSoundType);
        }
        if (_isHapticEnabled) {
            if (HapticManager* haptics = application->GetHapticManager()) haptics->PlayHaptic(engine::HapticPattern::Selection);
        }
    }
    // A handler may reset this button (a tutorial re-binding it); run a copy.
    const std::vector<Action> listeners = _listeners;
    for (const Action& listener : listeners) {
        if (listener) listener();
    }
}

void VorelButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    (void)eventData;
    Click();
}
