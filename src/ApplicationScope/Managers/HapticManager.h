#pragma once
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/audio/Haptics.h"

// Vibration presets, gated by the vibration setting read at every request. Main thread only.
class HapticManager final : public VorelManager {
public:
    void Reset() override;  // resets the haptics when a data scope is set

    // Plays the preset unless it is None or the vibration setting is not 1.
    void PlayHaptic(engine::HapticPattern preset);
};
