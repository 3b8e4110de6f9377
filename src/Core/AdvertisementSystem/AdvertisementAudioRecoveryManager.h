#pragma once
#include "Core/ScopeSystem/VorelManager.h"

// Brings the game's audio back after a full-screen advertisement has taken it.
class AdvertisementAudioRecoveryManager final : public VorelManager {
public:
    void Reset() override { _isRecoveryPending = false; }

    void RequestRecovery() { _isRecoveryPending = true; }
    bool IsRecoveryPending() const { return _isRecoveryPending; }

private:
    bool _isRecoveryPending = false;
};
