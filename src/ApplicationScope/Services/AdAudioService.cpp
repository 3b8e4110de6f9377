/*
 * Passes the advertisements' sound and music requests on to the two injected managers. A request
 * that arrives while its manager pointer is null is dropped, not queued, so it has no effect after
 * injection.
 */
#include "ApplicationScope/Services/AdAudioService.h"

#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"

void AdAudioService::DeclareMembers(InjectionMembers& members) {
    members.Of<AdAudioService, VorelService>().Inject(_soundManager).Inject(_musicManager);
}

void AdAudioService::StopSound() {
    if (_soundManager != nullptr) _soundManager->StopSound();
}

void AdAudioService::StopMusic() {
    if (_musicManager != nullptr) _musicManager->StopMusic();
}

void AdAudioService::ResumeCurrentMusic() {
    if (_musicManager != nullptr) _musicManager->ResumeCurrentMusic();
}
