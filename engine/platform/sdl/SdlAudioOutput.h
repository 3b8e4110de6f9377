#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine::platform::sdl {

// Plays the mixer's voices through SDL_mixer: every clip's PCM is converted once to the device
// format, and each voice is a channel playing (or looping) that buffer from its start time.
// Voices that run out on the device's side are noticed lazily; a later Stop for them is a no-op.
// Only one output may be open at a time (SDL_mixer has one device).
class SdlAudioOutput final : public AudioOutput {
public:
    static constexpr int MAX_CHANNELS = 64;

    // nullptr, with the reason in `error`, when no audio device opens.
    static std::unique_ptr<SdlAudioOutput> Open(std::string* error = nullptr);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void StartVoice(const AudioVoice& voice) override;
    void StopVoice(uint64_t voiceId) override;
    void PauseVoice(uint64_t voiceId, bool paused) override;
    void SetVoiceVolume(uint64_t voiceId, float volume) override;
    void SeekVoice(uint64_t voiceId, float seconds) override;

    int SoundingVoices();  // voices still playing or paused on the device

private:
    struct Impl;
    explicit SdlAudioOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::platform::sdl
