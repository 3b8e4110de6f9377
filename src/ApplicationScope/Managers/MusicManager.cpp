/*
 * Plays the game's music loops through one audio source, held by a weak reference that each method
 * checks before use. PlayMusic chooses the clip, while pausing, resuming and fading act on
 * whatever clip the source already has. One tween field holds the current fade, and both fades
 * finish the previous one before they start, so that two never drive the volume together.
 */
#include "ApplicationScope/Managers/MusicManager.h"

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "engine/tween/Tweens.h"

void MusicManager::Initialize() {
    auto& source = Scope()->Container().AddComponent<engine::AudioSource>();
    source.SetLoop(true);
    source.SetVolume(MUSIC_VOLUME);
    _audioSource = &source;
    // Without a data scope the switch keeps its default, off, and no music starts until
    // ToggleEnabled turns it on.
    if (DataScope* dataScope = GetDataScope()) {
        _isEnabled = dataScope->GetPlayerConfig(PlayerConfigKeyConstants::MUSIC_ENABLED_KEY) == 1;
    }
}

void MusicManager::Reset() {
    // The fade goes first: completing it may run the fade-out's callback, which sets the volume
    // back for the next start.
    KillFade();
    if (auto* source = _audioSource.Get()) source->Stop();
}

AudioClipList MusicManager::GetAudioClipList() const {
    const ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr || !resources->GetAudioClipList().has_value()) return AudioClipList();
    return AudioClipList(&*resources->GetAudioClipList());
}

bool MusicManager::CanPlay() const { return _isEnabled && !DefineSymbolUtility::IsLevelEditor(); }

void MusicManager::KillFade() {
    if (_musicFadeSequence.IsActive()) _musicFadeSequence.Kill(true);
}

void MusicManager::PlayMusic(MusicType musicType) {
    engine::AudioSource* source = _audioSource.Get();
    if (!CanPlay() || source == nullptr) return;
    engine::AudioClipPtr clip = GetAudioClipList().GetAudioClip(musicType);
    // Asking for the loop that is already playing changes nothing, so moving between screens that
    // share a loop does not restart it.
    if (source->Clip() != clip) {
        source->SetClip(clip);
        source->Play();
    } else if (!source->IsClipPlaying()) {
        source->Play();
    }
}

void MusicManager::ToggleEnabled(bool isOn, bool isGameplay) {
    // Set before PlayMusic, whose CanPlay check reads it.
    _isEnabled = isOn;
    if (isOn) {
        PlayMusic(isGameplay ? MusicType::Gameplay : MusicType::MainMenu);
    } else if (auto* source = _audioSource.Get()) {
        source->Stop();
    }
}

void MusicManager::StopMusic() {
    if (auto* source = _audioSource.Get()) source->Stop();
}

void MusicManager::PauseCurrentMusic() {
    if (!CanPlay()) return;
    if (auto* source = _audioSource.Get()) source->Pause();
}

void MusicManager::ResumeCurrentMusic() {
    engine::AudioSource* source = _audioSource.Get();
    if (!CanPlay() || source == nullptr || source->IsClipPlaying()) return;
    // A stopped source, for example after a fade-out, is not paused and starts from the beginning
    // instead.
    if (source->IsPaused()) {
        source->UnPause();  // on from where it was paused
    } else {
        source->Play();
    }
}

void MusicManager::FadeOutMusic(float duration) {
    engine::AudioSource* source = _audioSource.Get();
    if (!_isEnabled || source == nullptr) return;
    KillFade();
    // The tween may outlive the source, so the callback holds a weak reference.
    engine::WeakRef<engine::AudioSource> ref = source;
    _musicFadeSequence = engine::Tweens::Fade(*source, 0.0f, duration).SetEase(engine::Ease::Linear).OnComplete([ref] {
        if (engine::AudioSource* faded = ref.Get()) {
            faded->Stop();
            // PlayMusic does not set the volume; left at 0, the next loop would play unheard.
            faded->SetVolume(MUSIC_VOLUME);
        }
    });
}

void MusicManager::FadeInMusic(float duration) {
    engine::AudioSource* source = _audioSource.Get();
    if (!_isEnabled || source == nullptr) return;
    // A fade-out still running is completed first: completing it stops the music, which would
    // otherwise silence the music this call is bringing back.
    KillFade();
    ResumeCurrentMusic();
    // Set after KillFade, since completing a fade-out puts the volume back to 0.75 and the rise
    // has to begin at 0.
    source->SetVolume(0.0f);
    _musicFadeSequence = engine::Tweens::Fade(*source, MUSIC_VOLUME, duration).SetEase(engine::Ease::Linear);
}

void MusicManager::AdjustMusicVolume(float volume) {
    if (auto* source = _audioSource.Get()) source->SetVolume(volume);
}
