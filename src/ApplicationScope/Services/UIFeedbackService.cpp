/*
 * Forwards the UI framework's feedback calls to the sound and haptic managers; a manager that is
 * not injected makes the call do nothing. The warm-up calls form a pair: the first mutes the
 * volume and the second restores it.
 */
#include "ApplicationScope/Services/UIFeedbackService.h"

#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"

void UIFeedbackService::DeclareMembers(InjectionMembers& members) {
    members.Of<UIFeedbackService, VorelService>().Inject(_soundManager).Inject(_hapticManager);
}

void UIFeedbackService::PlayClickSound(SoundType soundType) {
    if (soundType != SoundType::Undefined && _soundManager != nullptr) _soundManager->PlaySound(soundType);
}

void UIFeedbackService::PlaySelectionHaptic() {
    if (_hapticManager != nullptr) _hapticManager->PlayHaptic(engine::HapticPattern::Selection);
}

void UIFeedbackService::BeginSilentSoundWarmUp() {
    if (_soundManager == nullptr) return;
    // Muted before baking, so nothing is heard meanwhile.
    _soundManager->ToggleVolume(false);
    _soundManager->BakeSounds();
}

void UIFeedbackService::EndSilentSoundWarmUp() {
    if (_soundManager == nullptr) return;
    // Stopped before the volume returns, or a sound still playing would become audible.
    _soundManager->StopSound();
    _soundManager->ToggleVolume(true);
}
