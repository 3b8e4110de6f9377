/*
 * Keeps one object's playback settings and pause state, and leaves the sounding itself to
 * AudioMixer, which knows each sound by a voice id. _mainVoice links the source to its clip's
 * voice, while one-shots are reached through the source as a whole. Volume, mute, group and pitch
 * are stored before the mixer is asked to refresh, because it is handed only the source to read
 * them from.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioSource::~AudioSource() { AudioMixer::StopVoicesOf(*this); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClipPtr clip) {
    // Setting the same clip again leaves playback and position untouched. One-shots go on sounding
    // even when the clip does change.
    if (clip == _clip) return;
    if (_mainVoice != 0) AudioMixer::StopVoice(_mainVoice);
    _clip = std::move(clip);
    _paused = false;
    _pausedTime = 0.0f;
}

void AudioSource::SetLoop(bool loop) { _loop = loop; }

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioMixer::RefreshVolumes(this);
}

void AudioSource::SetPitch(float pitch) {
    // The floor keeps the speed above zero: 0 and -1 both become 0.01.
    _pitch = std::max(0.01f, pitch);
    AudioMixer::RefreshPitch(*this);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    AudioMixer::RefreshVolumes(this);
}

void AudioSource::SetGroup(AudioGroup group) {
    _group = group;
    AudioMixer::RefreshVolumes(this);
}

void AudioSource::Play() {
    if (!_clip) return;
    // With no voice, a time set beforehand is used once: SetTime(3) and then Play starts 3 s in,
    // for a clip at least that long.
    float start = _pausedTime;
    if (_mainVoice != 0) {
        // Playing again restarts; a paused clip restarts too (UnPause resumes).
        AudioMixer::StopVoice(_mainVoice);
        start = 0.0f;
    }
    _paused = false;
    _pausedTime = 0.0f;
    _mainVoice = AudioMixer::StartVoice(*this, _clip, _loop, false, 1.0f, start);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) return;
    // The returned id is dropped, so a single one-shot can't be paused or stopped from here. A
    // negative scale becomes 0, but one above 1 is kept.
    AudioMixer::StartVoice(*this, std::move(clip), false, true, std::max(0.0f, volumeScale), 0.0f);
}

void AudioSource::Stop() {
    AudioMixer::StopVoicesOf(*this);
    _mainVoice = 0;
    _paused = false;
    _pausedTime = 0.0f;
}

void AudioSource::Pause() {
    if (_mainVoice == 0 || _paused) return;
    _paused = true;
    AudioMixer::PauseVoice(_mainVoice, true);
}

void AudioSource::UnPause() {
    if (_mainVoice == 0 || !_paused) return;
    _paused = false;
    AudioMixer::PauseVoice(_mainVoice, false);
}

bool AudioSource::IsPlaying() const { return (_mainVoice != 0 && !_paused) || AudioMixer::CountOneShots(*this) > 0; }

bool AudioSource::IsClipPlaying() const { return _mainVoice != 0 && !_paused; }

float AudioSource::Time() const {
    if (_mainVoice != 0) {
        if (const AudioMixer::Voice* v = AudioMixer::FindVoice(_mainVoice)) return v->position;
    }
    return _pausedTime;
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, so every requested time becomes 0.
    float length = _clip ? _clip->Length() : 0.0f;
    seconds = std::clamp(seconds, 0.0f, length);
    if (_mainVoice != 0) {
        AudioMixer::SeekVoice(_mainVoice, seconds);
    } else {
        _pausedTime = seconds;
    }
}

int AudioSource::OneShotCount() const { return AudioMixer::CountOneShots(*this); }

float AudioSource::EffectiveVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }

}  // namespace engine
