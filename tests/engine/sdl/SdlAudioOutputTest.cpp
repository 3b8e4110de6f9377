#ifdef LETTERBREAK_HAS_SDL
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlAudioOutput.h"

using engine::AudioClip;
using engine::AudioVoice;
using engine::platform::sdl::SdlAudioOutput;

namespace {

// SDL's dummy audio device consumes sound in real time without a speaker.
class SdlAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        output = SdlAudioOutput::Open(&error);
        ASSERT_NE(output, nullptr) << error;
    }
    static engine::AudioClipPtr Tone(float seconds, int rate = 22050, int channels = 1) {
        std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)) * static_cast<size_t>(channels),
                                     1000);
        return std::make_shared<const AudioClip>("tone", rate, channels, std::move(samples));
    }
    static AudioVoice Voice(uint64_t id, engine::AudioClipPtr clip, bool loop = false) {
        AudioVoice v;
        v.id = id;
        v.clip = std::move(clip);
        v.loop = loop;
        return v;
    }
    // Waits (bounded) until the device has played the short clips out.
    bool SettlesAt(int voices) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (output->SoundingVoices() != voices) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::unique_ptr<SdlAudioOutput> output;
};

TEST_F(SdlAudioOutputTest, VoicesPlayLoopStopAndRunOut) {
    // Long enough that the device cannot play it out while the next two voices start on a
    // loaded machine (the count below would miss it), short next to the wait for its end.
    const auto shortClip = Tone(0.4f);
    const auto stereo = Tone(0.5f, 48000, 2);
    // The long voices first: the short clip may play out on a loaded machine before a count of
    // three could be read, so only the counts that cannot race are asserted.
    output->StartVoice(Voice(2, stereo, true));  // music: loops until stopped
    output->StartVoice(Voice(3, stereo));
    output->PauseVoice(3, true);
    EXPECT_EQ(output->SoundingVoices(), 2);
    output->StartVoice(Voice(1, shortClip));
    output->SetVoiceVolume(2, 0.25f);
    ASSERT_TRUE(SettlesAt(2));  // the short clip ran out on its own; the paused one waits
    output->StopVoice(1);       // already over: nothing happens
    output->StopVoice(3);
    EXPECT_EQ(output->SoundingVoices(), 1);
    output->StopVoice(2);
    EXPECT_EQ(output->SoundingVoices(), 0);
}

TEST_F(SdlAudioOutputTest, StartTimeAndSeekPastTheEndPlayNothing) {
    const auto clip = Tone(0.2f);
    output->StartVoice(Voice(1, clip));
    output->SeekVoice(1, 5.0f);
    EXPECT_EQ(output->SoundingVoices(), 0);
    AudioVoice late = Voice(2, clip);
    late.startTime = 1.0f;
    output->StartVoice(late);
    EXPECT_EQ(output->SoundingVoices(), 0);
    AudioVoice empty = Voice(3, std::make_shared<const AudioClip>("empty", 44100, 1, std::vector<int16_t>{}));
    output->StartVoice(empty);
    output->StartVoice(Voice(0, clip));  // no id, no voice
    EXPECT_EQ(output->SoundingVoices(), 0);
}

TEST_F(SdlAudioOutputTest, ManyVoicesAtOnceNeverOverrunTheChannels) {
    const auto clip = Tone(1.0f);
    for (uint64_t id = 1; id <= 100; ++id) output->StartVoice(Voice(id, clip));
    EXPECT_EQ(output->SoundingVoices(), SdlAudioOutput::MAX_CHANNELS);
    for (uint64_t id = 1; id <= 100; ++id) output->StopVoice(id);
    EXPECT_EQ(output->SoundingVoices(), 0);
}

}  // namespace
#endif
