#pragma once
#include "Core/ScopeSystem/VorelService.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"

class HapticManager;
class SoundManager;

// The UI framework's click sounds, vibrations and sound warm-up, played through the
// application's sound and haptic managers. Main thread only.
class UIFeedbackService final : public VorelService, public IUIFeedback {
public:
    void DeclareMembers(InjectionMembers& members) override;

    void PlayClickSound(SoundType soundType) override;
    void PlaySelectionHaptic() override;
    void BeginSilentSoundWarmUp() override;
    void EndSilentSoundWarmUp() override;

private:
    SoundManager* _soundManager = nullptr;    // injected
    HapticManager* _hapticManager = nullptr;  // injected
};
