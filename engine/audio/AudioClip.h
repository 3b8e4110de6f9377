#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The shape of one synthesised tone.
enum class Waveform : uint8_t { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

// One voice of a synthesised clip: a tone (or noise) gliding from startFrequency to
// endFrequency under an attack-decay envelope, starting `offset` seconds into the clip.
struct ToneSpec {
    Waveform waveform = Waveform::Sine;
    float startFrequency = 440.0f;  // Hz
    float endFrequency = 440.0f;
    float offset = 0.0f;    // s
    float duration = 0.2f;  // s, envelope included
    float attack = 0.005f;  // s to full level
    float decay = 1.0f;     // share of the rest that fades out exponentially (0: flat)
    float volume = 0.5f;    // 0..1
};

// Immutable sound data: mono or stereo 16-bit PCM at its own sample rate. Clips are shared
// between sources (std::shared_ptr<const AudioClip>), so they never change after creation.
class AudioClip {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    // Mixes the tones into one mono clip as long as the longest of them.
    static std::shared_ptr<const AudioClip> Synthesize(std::string name, std::span<const ToneSpec> tones,
                                                       int sampleRate = DEFAULT_SAMPLE_RATE);
    // A RIFF/WAVE file (8-, 16-, 24- or 32-bit integer or 32-bit float PCM, 1 or 2 channels);
    // nullptr, with a logged error, when it is missing or unreadable.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path, std::string name);
    static std::shared_ptr<const AudioClip> ParseWav(std::span<const uint8_t> bytes, std::string name);
    // The clip as a 16-bit PCM RIFF/WAVE file, which ParseWav reads back sample for sample.
    std::vector<uint8_t> ToWav() const;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    int Frames() const { return static_cast<int>(_samples.size()) / _channels; }
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(_sampleRate); }  // s
    // Interleaved samples, Frames() x Channels().
    const std::vector<int16_t>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
