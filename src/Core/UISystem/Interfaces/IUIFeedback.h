#pragma once
#include "Core/UISystem/Data/SoundType.h"

// The click sounds and vibrations the UI framework asks for, and the silent sound warm-up. The
// application scope registers the implementation over its sound and haptic managers; a scope
// without one (tools, tests) stays silent.
class IUIFeedback {
public:
    virtual ~IUIFeedback() = default;

    virtual void PlayClickSound(SoundType soundType) = 0;  // Undefined plays nothing
    virtual void PlaySelectionHaptic() = 0;
    // Begin turns the volume off and plays every sound once; End stops them and turns it back on.
    virtual void BeginSilentSoundWarmUp() = 0;
    virtual void EndSilentSoundWarmUp() = 0;
};
