#pragma once
#include <string>

#include "ApplicationScope/Managers/MusicType.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/WeakRef.h"

// Music on one looping source at 0.75 on the application scope's container. Reads the music
// switch once when it starts. Main thread only.
class MusicManager final : public VorelManager {
public:
    static constexpr float MUSIC_VOLUME = 0.75f;

    void Initialize() override;
    void Reset() override;

    bool IsMusicOn() const { return _isMusicOn; }
    void SetMusicOn(bool isOn);
    // Unless music is off, plays the type's track; a track already playing is left alone.
    void PlayMusic(MusicType musicType);
    void PlayMusicClip(const std::string& clipName);
    void StopMusic();
    // Plays the current track again when music is on and it is not already playing.
    void ResumeCurrentMusic();
    engine::AudioSource* Source() const { return _source.Get(); }

private:
    engine::WeakRef<engine::AudioSource> _source;
    bool _isMusicOn = false;
};
