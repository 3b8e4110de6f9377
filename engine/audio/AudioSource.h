#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays clips from a scene object. One clip at a time is "the" clip (Play / Pause / Stop / Time);
// PlayOneShot layers extra sounds over it that run to their end, ignore Loop and stop with Stop.
// Sounds play in real time (the time scale does not slow them). Destroying or deactivating the
// object stops its sounds. Main thread only.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    void OnDisable() override;

    // ---- settings ---------------------------------------------------------------------------------
    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip);  // stops the current clip when it changes
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);  // takes effect when the clip next starts
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // 0..1, also for sounds already playing
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);  // speed factor, above 0
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    AudioGroup Group() const { return _group; }
    void SetGroup(AudioGroup group);

    // ---- playing ----------------------------------------------------------------------------------
    void Play();  // the clip from Time() (0 after Stop or a new clip)
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    void Stop();   // the clip and every one-shot
    void Pause();  // the clip; UnPause goes on from the same time
    void UnPause();
    // The clip plays (not paused, not ended) or a one-shot still sounds.
    bool IsPlaying() const;
    bool IsClipPlaying() const;  // the clip alone
    bool IsPaused() const { return _paused; }
    float Time() const;  // s into the clip
    void SetTime(float seconds);
    int OneShotCount() const;  // one-shots still sounding

private:
    friend class AudioMixer;

    float EffectiveVolume(float scale) const;

    AudioClipPtr _clip;
    bool _loop = false;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _mute = false;
    AudioGroup _group = AudioGroup::Sfx;
    bool _paused = false;
    float _pausedTime = 0.0f;  // where the next Play starts (SetTime while stopped)
    uint64_t _mainVoice = 0;   // mixer voice of the clip, 0 when silent
};

}  // namespace engine
