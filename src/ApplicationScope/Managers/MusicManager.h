#pragma once
#include "ApplicationScope/Data/AudioClipList.h"
#include "ApplicationScope/Managers/MusicType.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

// Music on one looping source at 0.75 on the application scope's container. The switch is read
// once at start-up and changed only through ToggleEnabled. Main thread only.
class MusicManager final : public VorelManager {
public:
    static constexpr float MUSIC_VOLUME = 0.75f;

    void Initialize() override;
    void Reset() override;  // completes a running fade, stops

    bool IsEnabled() const { return _isEnabled; }

    // Unless disabled: another loop starts from its beginning, the loop already playing goes on.
    void PlayMusic(MusicType musicType);
    // On plays the current scene's loop at once; off stops.
    void ToggleEnabled(bool isOn, bool isGameplay);
    void StopMusic();  // whatever the setting (before a full-screen advertisement)
    void PauseCurrentMusic();
    void ResumeCurrentMusic();  // plays on when enabled and not playing
    // Down to 0 over duration, then stops and sets the volume back to 0.75.
    void FadeOutMusic(float duration);
    // Resumes at volume 0 and rises to 0.75 over duration.
    void FadeInMusic(float duration);
    void AdjustMusicVolume(float volume);

    engine::AudioSource* Source() const { return _audioSource.Get(); }

private:
    bool CanPlay() const;
    AudioClipList GetAudioClipList() const;
    void KillFade();

    engine::WeakRef<engine::AudioSource> _audioSource;
    engine::Tween _musicFadeSequence;
    bool _isEnabled = false;
};
