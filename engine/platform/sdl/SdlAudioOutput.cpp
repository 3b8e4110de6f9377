/*
 * Turns engine voices into SDL_mixer channels. A voice's clip goes through Convert into a cache of
 * device-format bytes, Play wraps the part from its start frame in a chunk and puts that on a free
 * channel, and g_channelVoice records which voice id holds the channel. The mixer's callback
 * touches nothing but that atomic table, so the maps in Impl are left to the calling side, and an
 * ended voice keeps its chunk until Sweep, Release or the destructor frees it. Open has to find
 * the library complete before anything calls through its pointers.
 */
#include "engine/platform/sdl/SdlAudioOutput.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include "engine/core/EngineLog.h"

namespace engine::platform::sdl {

namespace {

// SDL_mixer and the codecs and synthesisers under it (a dozen libraries) are loaded when the
// sound device is opened, which is on a thread of its own: the window's first frame never
// waits for them.
struct MixerLibrary {
    // The types come from SDL_mixer's own declarations through decltype, which evaluates nothing,
    // so naming the functions here creates no link-time need for the library.
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    std::string error;  // empty when every entry point was found

    // The first caller does the loading and concurrent callers wait for it. The result is kept for
    // the whole process, a failed load included, so a later Open reports the same error without
    // trying again.
    static const MixerLibrary& Get() {
        static const MixerLibrary library = Load();
        return library;
    }

private:
    static MixerLibrary Load() {
        MixerLibrary m;
        void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);  // never closed, like SDL's own
        if (handle == nullptr) {
            // Reading dlerror also clears it, so the message is fetched once and kept.
            const char* why = dlerror();
            m.error = why != nullptr ? why : "libSDL2_mixer-2.0.so.0 cannot be loaded";
            return m;
        }
        // Looks up one entry point and casts it to the type of the field it fills. Only the first
        // missing name is recorded; the search goes on, leaving each missing field null.
        auto find = [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
            if (entry == nullptr && m.error.empty()) m.error = fmt::format("SDL_mixer has no {0}", name);
        };
        find(m.AllocateChannels, "Mix_AllocateChannels");
        find(m.ChannelFinished, "Mix_ChannelFinished");
        find(m.CloseAudio, "Mix_CloseAudio");
        find(m.FreeChunk, "Mix_FreeChunk");
        find(m.HaltChannel, "Mix_HaltChannel");
        find(m.OpenAudio, "Mix_OpenAudio");
        find(m.Pause, "Mix_Pause");
        find(m.PlayChannel, "Mix_PlayChannel");
        find(m.QuerySpec, "Mix_QuerySpec");
        find(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        find(m.Resume, "Mix_Resume");
        find(m.Volume, "Mix_Volume");
        return m;
    }
};

const MixerLibrary& Mix() { return MixerLibrary::Get(); }

// Which voice each channel plays; the mixer thread zeroes an entry when its channel ends.
std::array<std::atomic<uint64_t>, SdlAudioOutput::MAX_CHANNELS> g_channelVoice{};

// SDL_mixer forbids calling back into it from here, so this only stores to an atomic. Freeing the
// ended voice's chunk is left to Sweep.
void ChannelFinished(int channel) {
    if (channel >= 0 && channel < SdlAudioOutput::MAX_CHANNELS) g_channelVoice[static_cast<size_t>(channel)] = 0;
}

// Scales 0..1 to SDL_mixer's 0..128, so 0.5 gives 64. NaN has to be caught first because clamp
// would pass it on to lround; infinities become silence as well.
int MixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioOutput::Impl {
    struct Converted {
        AudioClipPtr clip;  // keeps the key alive
        // Chunks of playing voices point straight into this buffer, so it must not be resized or
        // dropped while one of them is in use.
        std::vector<uint8_t> bytes;
    };
    struct Voice {
        AudioVoice request;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        bool paused = false;
    };

    // These three are only starting values: Open overwrites them with what the device really uses.
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    int allocatedChannels = 16;
    std::unordered_map<const AudioClip*, Converted> clips;
    std::unordered_map<uint64_t, Voice> voices;

    int FrameBytes() const { return channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8); }

    // Returns the cached conversion or makes it. Map entries stay put when the table grows, so the
    // pointer remains good. A failure is not cached: the next start of the same clip tries, and
    // warns, again.
    const Converted* Convert(const AudioClipPtr& clip) {
        if (auto it = clips.find(clip.get()); it != clips.end()) return &it->second;
        const auto& samples = clip->Samples();
        if (samples.empty() || clip->SampleRate() <= 0 || clip->Channels() <= 0) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), clip->SampleRate(), format,
                              static_cast<Uint8>(channels), frequency) < 0) {
            EngineWarning(fmt::format("Sound \"{0}\" cannot be converted: {1}", clip->Name(), SDL_GetError()));
            return nullptr;
        }
        Converted out;
        out.clip = clip;
        const size_t inBytes = samples.size() * sizeof(int16_t);
        // SDL converts in place, so the buffer must hold the largest intermediate size. With 2000
        // input bytes and a len_mult of 2 it gets 4000, and is cut to the real result afterwards.
        out.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(out.bytes.data(), samples.data(), inBytes);
        cvt.buf = out.bytes.data();
        cvt.len = static_cast<int>(inBytes);
        if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
            EngineWarning(fmt::format("Sound \"{0}\" cannot be converted: {1}", clip->Name(), SDL_GetError()));
            return nullptr;
        }
        out.bytes.resize(cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : inBytes);
        return &clips.emplace(clip.get(), std::move(out)).first->second;
    }

    // The id is compared because a channel that ended may since have been given to another voice.
    // A paused channel has not ended, so it still counts as sounding.
    bool Sounding(const Voice& v) const {
        return v.channel >= 0 && g_channelVoice[static_cast<size_t>(v.channel)].load() == v.request.id;
    }

    // Halts only a channel that is still this voice's own, or it would cut off the voice that took
    // it over. Clearing both fields makes a second call harmless.
    void Release(Voice& v) {
        if (Sounding(v)) Mix().HaltChannel(v.channel);
        if (v.chunk != nullptr) Mix().FreeChunk(v.chunk);  // the header only; the bytes are the cache's
        v.chunk = nullptr;
        v.channel = -1;
    }

    void Sweep() {
        for (auto it = voices.begin(); it != voices.end();) {
            if (Sounding(it->second)) {
                ++it;
            } else {
                Release(it->second);
                it = voices.erase(it);
            }
        }
    }

    // Starts (or restarts) a voice's channel at `seconds` into its clip.
    bool Play(Voice& v, float seconds) {
        const Converted* data = Convert(v.request.clip);
        if (data == nullptr) return false;
        const int frameBytes = FrameBytes();
        const size_t frames = data->bytes.size() / static_cast<size_t>(frameBytes);
        size_t startFrame = 0;
        if (std::isfinite(seconds) && seconds > 0.0f) {
            // At 44100 Hz, 1.5 seconds is frame 66150, which is byte 264600 with 4-byte frames.
            // Counting in whole frames keeps the channels from being swapped or samples split.
            startFrame = std::min(frames, static_cast<size_t>(static_cast<double>(seconds) * frequency));
        }
        if (startFrame >= frames) return false;  // nothing left to hear
        Mix_Chunk* chunk =
            Mix().QuickLoad_RAW(const_cast<Uint8*>(data->bytes.data()) + startFrame * static_cast<size_t>(frameBytes),
                                static_cast<Uint32>((frames - startFrame) * static_cast<size_t>(frameBytes)));
        if (chunk == nullptr) return false;
        int channel = Mix().PlayChannel(-1, chunk, v.request.loop ? -1 : 0);
        // Channels are added only when none is free: 16, then 32, then 64, after which a further
        // sound is dropped.
        if (channel < 0 && allocatedChannels < MAX_CHANNELS) {
            allocatedChannels = std::min(MAX_CHANNELS, allocatedChannels * 2);
            Mix().AllocateChannels(allocatedChannels);
            channel = Mix().PlayChannel(-1, chunk, v.request.loop ? -1 : 0);
        }
        if (channel < 0 || channel >= MAX_CHANNELS) {
            if (channel >= 0) Mix().HaltChannel(channel);
            Mix().FreeChunk(chunk);
            return false;  // every channel busy: this sound is dropped
        }
        g_channelVoice[static_cast<size_t>(channel)] = v.request.id;
        Mix().Volume(channel, MixVolume(v.request.volume));
        // A seek starts a new channel, which would play at once; this keeps a paused voice paused.
        if (v.paused) Mix().Pause(channel);
        v.channel = channel;
        v.chunk = chunk;
        return true;
    }

    Voice* Find(uint64_t id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }
};

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlAudioOutput> {
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    if (!Mix().error.empty()) return fail(fmt::format("SDL_mixer: {0}", Mix().error));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(fmt::format("SDL audio: {0}", SDL_GetError()));
    if (Mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the subsystem is shut down, since that may change SDL's
        // error text.
        std::string why = fmt::format("SDL_mixer: {0}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(why));
    }
    auto impl = std::make_unique<Impl>();
    // Must come before the first Convert, as cached clips are never converted again for another
    // format.
    Mix().QuerySpec(&impl->frequency, &impl->format, &impl->channels);
    // The destructor removes the callback before it halts the channels, so ids of an earlier
    // output can still stand here.
    for (auto& owner : g_channelVoice) owner = 0;
    Mix().AllocateChannels(impl->allocatedChannels);
    Mix().ChannelFinished(ChannelFinished);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(std::move(impl)));
}

SdlAudioOutput::SdlAudioOutput(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

// Playback stops before the chunks are freed, and the converted bytes go last, with _impl after
// this body, so the mixer never reads freed sound data.
SdlAudioOutput::~SdlAudioOutput() {
    Mix().ChannelFinished(nullptr);
    Mix().HaltChannel(-1);
    for (auto& [id, voice] : _impl->voices) {
        if (voice.chunk != nullptr) Mix().FreeChunk(voice.chunk);
    }
    _impl->voices.clear();
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Id 0 marks a free channel in g_channelVoice, so no voice may carry it. An id already in use is
// restarted with the new request, and a voice that cannot play is not stored.
void SdlAudioOutput::StartVoice(const AudioVoice& voice) {
    if (!voice.clip || voice.id == 0) return;
    _impl->Sweep();
    if (Impl::Voice* old = _impl->Find(voice.id)) {
        _impl->Release(*old);
        _impl->voices.erase(voice.id);
    }
    Impl::Voice v;
    v.request = voice;
    if (_impl->Play(v, voice.startTime)) _impl->voices.emplace(voice.id, v);
}

void SdlAudioOutput::StopVoice(uint64_t voiceId) {
    if (Impl::Voice* v = _impl->Find(voiceId)) {
        _impl->Release(*v);
        _impl->voices.erase(voiceId);
    }
}

void SdlAudioOutput::PauseVoice(uint64_t voiceId, bool paused) {
    Impl::Voice* v = _impl->Find(voiceId);
    if (v == nullptr) return;
    // Remembered even if the channel has ended, because a later seek can start the voice again and
    // Play reads this flag.
    v->paused = paused;
    if (!_impl->Sounding(*v)) return;
    if (paused) {
        Mix().Pause(v->channel);
    } else {
        Mix().Resume(v->channel);
    }
}

void SdlAudioOutput::SetVoiceVolume(uint64_t voiceId, float volume) {
    Impl::Voice* v = _impl->Find(voiceId);
    if (v == nullptr) return;
    v->request.volume = volume;
    if (_impl->Sounding(*v)) Mix().Volume(v->channel, MixVolume(volume));
}

// Moves a voice by releasing its channel and playing a new chunk that begins further into the same
// cached bytes. Volume and pause carry over from the stored voice; a position at or past the
// clip's end removes it.
void SdlAudioOutput::SeekVoice(uint64_t voiceId, float seconds) {
    Impl::Voice* v = _impl->Find(voiceId);
    if (v == nullptr) return;
    _impl->Release(*v);
    if (!_impl->Play(*v, seconds)) _impl->voices.erase(voiceId);
}

int SdlAudioOutput::SoundingVoices() {
    _impl->Sweep();
    return static_cast<int>(_impl->voices.size());
}

}  // namespace engine::platform::sdl
