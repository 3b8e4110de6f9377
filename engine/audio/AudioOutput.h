#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// One sound being played: a clip on a source (the source's own clip, or a one-shot over it).
struct AudioVoice {
    uint64_t id = 0;
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;     // final gain: source volume x one-shot scale x group x master (0 when muted)
    float pitch = 1.0f;      // playback speed
    float startTime = 0.0f;  // s into the clip where playing begins
};

// Where the mixer sends its voices: the SDL backend plays them through its mixer. Commands come
// on the main thread inside the frame; an output may do its own threading behind them. Stop may
// arrive for a voice that already ran out on the output's side.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual void StartVoice(const AudioVoice& voice) = 0;
    virtual void StopVoice(uint64_t voiceId) = 0;
    virtual void PauseVoice(uint64_t voiceId, bool paused) = 0;
    virtual void SetVoiceVolume(uint64_t voiceId, float volume) = 0;
    virtual void SetVoicePitch(uint64_t voiceId, float pitch) {
        (void)voiceId;
        (void)pitch;
    }
    virtual void SeekVoice(uint64_t voiceId, float seconds) {
        (void)voiceId;
        (void)seconds;
    }
};

}  // namespace engine
