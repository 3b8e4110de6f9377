/*
 * Turns tone descriptions or WAV bytes into 16-bit sample clips, and writes a clip back out as
 * WAV. Synthesize sums its tones in one float buffer and converts that at the end. LoadWav reads a
 * file and hands the bytes to ParseWav, which locates the format and data chunks and converts the
 * samples. Both routes end in the AudioClip constructor, which brings rate, channel count and
 * sample count into range.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

// A fixed noise generator so a synthesised clip is the same on every run.
class NoiseSource {
public:
    // Xorshift step: the state must not be zero, or it would stay zero and give a constant -1. The
    // low 24 bits are scaled to about -1..1.
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
    }

private:
    uint32_t _state = 0x9E3779B9u;
};

// Assembled byte by byte, so host byte order and alignment don't matter. The top byte is widened
// to unsigned first because shifting it as an int could reach the sign bit.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Scales by 32767 both ways: 0.5 gives 16384, -0.5 gives -16384, and -32768 never comes out. Clamp
// lets NaN through, so it has to be filtered out before the call.
int16_t ToPcm16(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : _name(std::move(name)),
      _sampleRate(std::max(1, sampleRate)),
      _channels(std::clamp(channels, 1, 2)),
      _samples(std::move(samples)) {
    // A stereo clip needs whole pairs: five samples are cut to four.
    _samples.resize(_samples.size() - _samples.size() % static_cast<size_t>(_channels));
}

std::shared_ptr<const AudioClip> AudioClip::Synthesize(std::string name, std::span<const ToneSpec> tones, int sampleRate) {
    sampleRate = std::max(1000, sampleRate);
    float length = 0.0f;
    // The tone that finishes last sets the length, offset included. An empty list gives a clip
    // with no frames, not nullptr.
    for (const auto& t : tones) length = std::max(length, t.offset + t.duration);
    size_t frames = static_cast<size_t>(std::ceil(length * static_cast<float>(sampleRate)));
    std::vector<float> mix(frames, 0.0f);
    NoiseSource noise;
    const float rate = static_cast<float>(sampleRate);
    for (const auto& t : tones) {
        if (t.duration <= 0.0f) continue;
        size_t begin = static_cast<size_t>(std::max(0.0f, t.offset) * rate);
        size_t count = static_cast<size_t>(t.duration * rate);
        double phase = 0.0;
        // The second test guards the buffer, for instance when a negative offset has shortened the
        // clip but the tone itself starts at 0.
        for (size_t i = 0; i < count && begin + i < frames; ++i) {
            float time = static_cast<float>(i) / rate;
            float progress = time / t.duration;
            // Exponential glide sounds even across octaves.
            float freq = t.startFrequency;
            // The ratio needs both ends above zero; otherwise the start frequency holds. Gliding
            // from 300 to 900 Hz, the halfway point is about 520 Hz, not 600.
            if (t.endFrequency > 0.0f && t.startFrequency > 0.0f && t.endFrequency != t.startFrequency) {
                freq = t.startFrequency * std::pow(t.endFrequency / t.startFrequency, progress);
            }
            // Phase counts cycles and is summed sample by sample, so a changing frequency bends
            // the wave without a jump.
            phase += static_cast<double>(freq) / rate;
            phase -= std::floor(phase);
            float p = static_cast<float>(phase);
            float wave = 0.0f;
            // Square and saw peak at 0.6 and 0.7, sine and triangle at 1. Noise tones share one
            // generator, so their order in the list affects the result.
            switch (t.waveform) {
                case Waveform::Sine: wave = std::sin(2.0f * std::numbers::pi_v<float> * p); break;
                case Waveform::Square: wave = p < 0.5f ? 0.6f : -0.6f; break;
                case Waveform::Triangle: wave = 4.0f * std::fabs(p - 0.5f) - 1.0f; break;
                case Waveform::Saw: wave = (2.0f * p - 1.0f) * 0.7f; break;
                case Waveform::Noise: wave = noise.Next(); break;
            }
            float envelope;
            if (t.attack > 0.0f && time < t.attack) {
                envelope = time / t.attack;
            } else {
                // rest runs from 0 after the attack to 1 at the end of the tone: decay 1 finishes
                // near exp(-5), about 0.007. The lower bound avoids a division by zero when attack
                // equals duration.
                float rest = (time - t.attack) / std::max(1e-4f, t.duration - t.attack);
                envelope = std::exp(-5.0f * t.decay * rest);
            }
            // A short fade at the very end avoids a click when the envelope is still up.
            float tail = std::min(1.0f, (t.duration - time) * rate / 64.0f);
            // Overlapping tones may sum past 1 here; they are clipped once, in ToPcm16.
            mix[begin + i] += wave * envelope * tail * t.volume;
        }
    }
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = ToPcm16(mix[i]);
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, 1, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& path, std::string name) {
    auto bytes = io::Files::ReadAllBytes(path);
    if (!bytes) {
        EngineError("Audio file not found: " + path.string());
        return nullptr;
    }
    auto clip = ParseWav(*bytes, std::move(name));
    if (!clip) EngineError("Audio file is not a readable WAV: " + path.string());
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::ParseWav(std::span<const uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return nullptr;
    }
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Chunks may come in any order, so the loop only notes what it finds and decoding waits until
    // it ends.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t bodyStart = pos + 8;
        size_t available = bytes.size() - bodyStart;
        // A size beyond the end is cut to the bytes present, so a truncated file still yields the
        // samples it has.
        size_t body = std::min<size_t>(size, available);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body >= 16) {
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            if (format == 0xFFFE && body >= 26) format = ReadU16(chunk + 8 + 24);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = body;
        }
        // Chunk bodies are padded to an even length: a 5-byte body takes 6.
        pos = bodyStart + body + (body & 1);
    }
    // Channels and rate are still 0 when no usable fmt chunk was found, so that case ends here
    // too.
    if (data == nullptr || channels < 1 || channels > 2 || rate == 0) return nullptr;
    bool isFloat = format == 3 && bits == 32;
    bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) return nullptr;
    size_t bytesPer = bits / 8;
    size_t count = dataSize / bytesPer;
    std::vector<int16_t> samples;
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPer;
        int16_t v = 0;
        if (isFloat) {
            float f;
            // Copied because p may not be aligned for a float. NaN and infinity then become
            // silence.
            std::memcpy(&f, p, 4);
            v = ToPcm16(std::isfinite(f) ? f : 0.0f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
            v = static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        } else if (bits == 16) {
            v = static_cast<int16_t>(ReadU16(p));
        } else if (bits == 24) {
            // Keeps the upper two of three bytes; the lowest is cut off, not rounded.
            v = static_cast<int16_t>(p[1] | (p[2] << 8));
        } else {
            v = static_cast<int16_t>(p[2] | (p[3] << 8));
        }
        samples.push_back(v);
    }
    return std::make_shared<const AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

std::vector<uint8_t> AudioClip::ToWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    // The header takes 44 bytes: 12 for RIFF, 24 for fmt and 8 for the data chunk header. put
    // writes at a running index without a bounds check, so the calls below must keep their order
    // and add up to this size.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    auto put = [&out, &at](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    };
    auto tag = [&put](char a, char b, char c, char d) {
        put(static_cast<uint8_t>(a) | static_cast<uint8_t>(b) << 8 | static_cast<uint8_t>(c) << 16 |
                static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24,
            4);
    };
    tag('R', 'I', 'F', 'F');
    // The RIFF size leaves out the 8 bytes of its own tag and size field, hence 36.
    put(36 + dataBytes, 4);
    tag('W', 'A', 'V', 'E');
    tag('f', 'm', 't', ' ');
    put(16, 4);
    put(1, 2);  // integer PCM
    put(static_cast<uint32_t>(_channels), 2);
    put(static_cast<uint32_t>(_sampleRate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put(static_cast<uint32_t>(_sampleRate * _channels * 2), 4);
    put(static_cast<uint32_t>(_channels * 2), 2);
    put(16, 2);
    tag('d', 'a', 't', 'a');
    put(dataBytes, 4);
    for (int16_t sample : _samples) put(static_cast<uint16_t>(sample), 2);
    return out;
}

}  // namespace engine
