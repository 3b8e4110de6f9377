#pragma once
#include "Core/AdvertisementSystem/IAdAudio.h"
#include "Core/ScopeSystem/VorelService.h"

class MusicManager;
class SoundManager;

// The advertisements' hold on the application's sound and music managers. Main thread only.
class AdAudioService final : public VorelService, public IAdAudio {
public:
    void DeclareMembers(InjectionMembers& members) override;

    void StopSound() override;
    void StopMusic() override;
    void ResumeCurrentMusic() override;

private:
    SoundManager* _soundManager = nullptr;  // injected
    MusicManager* _musicManager = nullptr;  // injected
};
