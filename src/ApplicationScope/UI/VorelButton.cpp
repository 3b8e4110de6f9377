/*
 * Turns engine pointer events and clicks into three handler lists, checking the input lock again
 * at each event. _isReleasePending pairs a press with at most one run of the release handlers:
 * whichever comes first of pointer up, sliding off or being disabled clears it, and the others
 * then do nothing. Clicks take a separate path, through the OnClick subscription made by
 * Initialize into OnButtonClicked.
 */
#include "ApplicationScope/UI/VorelButton.h"

#include <utility>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/audio/Haptics.h"

void VorelButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
    engine::ui::Button::OnPointerDown(eventData);
    if (IsLocked()) return;
    _isReleasePending = true;
    RunHandlers(_onClickDown);
}

void VorelButton::OnPointerUp(engine::ui::PointerEventData& eventData) {
    engine::ui::Button::OnPointerUp(eventData);
    // Sliding off already counted as the release.
    if (!_isReleasePending) return;
    // Cleared before the lock is checked, so a release swallowed by the lock is not delivered
    // later by an exit or a disable.
    _isReleasePending = false;
    if (IsLocked()) return;
    RunHandlers(_onClickUp);
}

void VorelButton::OnPointerExit(engine::ui::PointerEventData& eventData) {
    // Read before the base call, which may itself change the pressed state.
    const bool wasPressed = IsPressed();
    engine::ui::Button::OnPointerExit(eventData);
    if (!wasPressed || !_isReleasePending) return;
    _isReleasePending = false;
    if (IsLocked()) return;
    RunHandlers(_onClickUp);
}

void VorelButton::OnDisable() {
    engine::ui::Button::OnDisable();
    if (!_isReleasePending) return;
    // Cleared before the handlers run, so a handler that disables the object again cannot run them
    // a second time.
    _isReleasePending = false;
    // Going away for good: nothing to come back to.
    if (IsLocked() || GetGameObject().IsMarkedForDestroy()) return;
    RunHandlers(_onClickUp);
}

void VorelButton::Initialize(VorelLock* inputLock, SoundType clickSoundType) {
    _inputLock = inputLock;
    _clickSoundType = clickSoundType;
    // A second subscription would run every click handler twice for one click.
    if (!_isClickRegistered) {
        OnClick.SubscribeForever([this] { OnButtonClicked(); });
        _isClickRegistered = true;
    }
}

void VorelButton::Initialize(VorelLock* inputLock, SoundType clickSoundType, std::string eventName, bool isHapticEnabled) {
    _eventName = std::move(eventName);
    _isHapticEnabled = isHapticEnabled;
    // Goes through the virtual overload, so a derived button's own setup runs too.
    Initialize(inputLock, clickSoundType);
}

void VorelButton::ResetButton() {
    _inputLock = nullptr;
    _clickSoundType = SoundType::Undefined;
    _isHapticEnabled = true;
    _onClick.clear();
    _onClickDown.clear();
    _onClickUp.clear();
    OnClick.Clear();
    // OnClick.Clear has just dropped the subscription; if the flag stayed set, the next Initialize
    // would not subscribe again and clicks would go unheard.
    _isClickRegistered = false;
    _isReleasePending = false;
    SetInteractable(true);
}

bool VorelButton::IsLocked() const { return _inputLock != nullptr && _inputLock->IsLocked(); }

void VorelButton::SetButtonTextComponent(VorelText* buttonText) { _buttonText.Reset(buttonText); }

void VorelButton::SetButtonText(const std::string& text) {
    if (VorelText* label = _buttonText.Get()) label->SetText(text);
}

void VorelButton::SetButtonText(int index, const std::string& text) {
    if (VorelText* label = _buttonText.Get()) label->SetText(index, text);
}

void VorelButton::OnButtonClicked() {
    if (IsLocked()) return;
    if (!_eventName.empty()) TavrixAnalytics::SendButtonClicked(_eventName);
    if (ApplicationScope* application = ApplicationScope::Instance()) {
        if (_clickSoundType != SoundType::Undefined) {
            if (SoundManager* sound = application->GetSoundManager()) sound->PlaySound(_clickSoundType);
        }
        if (_isHapticEnabled) {
            if (HapticManager* haptics = application->GetHapticManager()) haptics->PlayHaptic(engine::HapticPattern::Selection);
        }
    }
    // Runs last because a handler may destroy this button, after which its members must not be
    // read.
    RunHandlers(_onClick);
}

void VorelButton::RunHandlers(const std::vector<Action>& handlers) {
    // A handler may reset this button (a tutorial re-binding it) or destroy its view: run a copy.
    const std::vector<Action> copy = handlers;
    // A listener added by one of these handlers is not in the copy and first runs at the next
    // event.
    for (const Action& handler : copy) {
        if (handler) handler();
    }
}
