/*
 * Tests the sound layer without a sound device: sources start voices in the static mixer, and the
 * mixer passes starts, stops, pauses and volumes to an output object. Here that output is a fake
 * which keeps the voices in a map, so a test can compare what a source reports, what the mixer
 * counts and what a backend would hear. Time moves only through Frames, at 1/60 s a step, which
 * makes the expected play positions exact sums. The mixer, clip library and assets folder are
 * shared by the whole process, so tests that change them put them back. The remaining tests check
 * clips alone: the built-in sounds, WAV parsing and writing, and files that replace a built-in.
 */
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/EngineFixture.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TempDir.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioGroup;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

// What a backend would be told, by voice.
class FakeOutput : public engine::AudioOutput {
public:
    // Copies the voice, so the map keeps its values as they were at the start, apart from the
    // volume, which SetVoiceVolume updates later.
    void StartVoice(const engine::AudioVoice& voice) override {
        live[voice.id] = voice;
        ++starts;
    }
    void StopVoice(uint64_t id) override { live.erase(id); }
    void PauseVoice(uint64_t id, bool paused) override { pausedIds[id] = paused; }
    // Indexing inserts a missing id, so a volume sent for a voice already stopped would show up as
    // a new entry in live and fail the checks that it is empty.
    void SetVoiceVolume(uint64_t id, float volume) override { live[id].volume = volume; }

    // Ordered by id, so begin() is the voice with the lowest id and rbegin() the one with the
    // highest.
    std::map<uint64_t, engine::AudioVoice> live;
    std::map<uint64_t, bool> pausedIds;
    int starts = 0;
};

// A silent mono clip at 1000 samples a second, so the sample count is the length in milliseconds:
// 0.1 s gives 100 samples.
AudioClipPtr Clip(const char* name, float seconds) {
    return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000)));
}

class AudioSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Resetting before the output is attached matters because a new output is handed the
        // voices already sounding; one left over would appear in live before the test begins.
        AudioMixer::Reset();
        AudioMixer::SetOutput(&output);
    }
    void TearDown() override {
        // The output is a member of the fixture and dies with it, while the mixer lives on, so the
        // mixer must let go of the pointer first.
        AudioMixer::SetOutput(nullptr);
        engine::Scene::Clear();
        AudioMixer::Reset();
        EngineFixture::TearDown();
    }
    // The scene holds the object, so the reference is good only until that object is destroyed or
    // the scene is cleared.
    AudioSource& NewSource() { return engine::GameObject::Create("audio").AddComponent<AudioSource>(); }

    FakeOutput output;
};

}  // namespace

TEST_F(AudioSourceTest, PlayRunsTheClipToItsEndAndRecordsIt) {
    AudioSource& source = NewSource();
    source.SetClip(Clip("pop", 0.1f));
    source.SetVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The start is in the history as soon as Play returns; no frame has run yet.
    ASSERT_EQ(AudioMixer::History().size(), 1u);
    EXPECT_EQ(AudioMixer::History()[0].clipName, "pop");
    EXPECT_FLOAT_EQ(AudioMixer::History()[0].volume, 0.5f);
    EXPECT_FALSE(AudioMixer::History()[0].loop);
    EXPECT_EQ(output.live.size(), 1u);
    Frames(3);
    EXPECT_NEAR(source.Time(), 0.05f, 1e-4f);
    // Seven frames in all make about 0.117 s. Six would land right on the clip's 0.1 s end, where
    // rounding could decide the result.
    Frames(4);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(output.live.empty());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWraps) {
    AudioSource& source = NewSource();
    source.SetClip(Clip("music_menu", 0.1f));
    source.SetLoop(true);
    source.Play();
    Frames(9);  // 0.15 s
    EXPECT_TRUE(source.IsPlaying());
    // 0.15 s into a 0.1 s loop leaves 0.05 s of the second pass.
    EXPECT_NEAR(source.Time(), 0.05f, 1e-3f);
    EXPECT_TRUE(AudioMixer::History()[0].loop);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopStopsEverything) {
    AudioSource& source = NewSource();
    source.PlayOneShot(Clip("click", 1.0f));
    source.PlayOneShot(Clip("click", 1.0f), 0.25f);
    EXPECT_EQ(source.OneShotCount(), 2);
    EXPECT_TRUE(source.IsPlaying());  // one-shots count as playing
    EXPECT_FALSE(source.IsClipPlaying());
    EXPECT_FLOAT_EQ(AudioMixer::History()[1].volume, 0.25f);
    EXPECT_TRUE(AudioMixer::History()[1].oneShot);
    source.Stop();
    EXPECT_EQ(source.OneShotCount(), 0);
    EXPECT_TRUE(output.live.empty());
}

// Voices that end in the same frame, between ones that go on, all stop at once: the output
// and their sources forget each, and the rest sound on in their order.
TEST_F(AudioSourceTest, VoicesEndingTogetherStopAndTheRestSoundOn) {
    AudioSource& main = NewSource();
    AudioSource& shots = NewSource();
    AudioSource& music = NewSource();
    main.SetClip(Clip("pop", 0.1f));
    main.Play();
    shots.PlayOneShot(Clip("click", 0.1f));
    shots.PlayOneShot(Clip("long", 1.0f));
    music.SetClip(Clip("music_menu", 0.1f));
    music.SetLoop(true);
    music.Play();
    shots.PlayOneShot(Clip("click", 0.1f));
    shots.PlayOneShot(Clip("click", 0.1f));
    ASSERT_EQ(AudioMixer::VoiceCount(), 6);
    Frames(7);  // past 0.1 s
    EXPECT_EQ(AudioMixer::VoiceCount(), 2);
    EXPECT_FALSE(main.IsPlaying());
    EXPECT_EQ(shots.OneShotCount(), 1);
    EXPECT_TRUE(music.IsClipPlaying());
    ASSERT_EQ(output.live.size(), 2u);
    // Relies on ids growing in start order: "long" was the third voice started and "music_menu"
    // the fourth, so they are the first and last entries left.
    EXPECT_EQ(output.live.begin()->second.clip->Name(), "long");
    EXPECT_EQ(output.live.rbegin()->second.clip->Name(), "music_menu");
    EXPECT_TRUE(AudioMixer::IsClipSounding("long"));
    EXPECT_FALSE(AudioMixer::IsClipSounding("click"));
}

TEST_F(AudioSourceTest, PauseKeepsTheTimeAndPlayRestarts) {
    AudioSource& source = NewSource();
    source.SetClip(Clip("melody", 1.0f));
    source.Play();
    Frames(6);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Frames(6);
    // Six frames played and six paused leave the time at 0.1 s; the six after UnPause bring it to
    // 0.2 s.
    EXPECT_NEAR(source.Time(), 0.1f, 1e-4f);
    source.UnPause();
    Frames(6);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);
    source.Play();  // the same clip again starts over
    EXPECT_NEAR(source.Time(), 0.0f, 1e-6f);
    // Stopping from the paused state must clear both the paused flag and the position.
    source.Pause();
    source.Stop();
    EXPECT_FALSE(source.IsPaused());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST_F(AudioSourceTest, VolumesMultiplyThroughGroupsAndMaster) {
    AudioSource& music = NewSource();
    music.SetGroup(AudioGroup::Music);
    music.SetClip(Clip("music_gameplay", 5.0f));
    music.SetVolume(0.75f);
    music.Play();
    uint64_t id = output.live.begin()->first;
    AudioMixer::SetGroupVolume(AudioGroup::Music, 0.5f);
    // 0.75 for the source times 0.5 for the group is 0.375; the master's 0.5 then halves it to
    // 0.1875. Each change has to reach a voice that is already sounding, without a new Play.
    EXPECT_FLOAT_EQ(output.live[id].volume, 0.375f);
    AudioMixer::SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(output.live[id].volume, 0.1875f);
    AudioMixer::SetGroupMuted(AudioGroup::Music, true);
    EXPECT_FLOAT_EQ(output.live[id].volume, 0.0f);
    music.SetMute(false);
    AudioMixer::SetGroupMuted(AudioGroup::Music, false);
    music.SetVolume(0.0f);
    EXPECT_FLOAT_EQ(output.live[id].volume, 0.0f);
}

TEST_F(AudioSourceTest, AVolumeFadeReachesTheOutput) {
    engine::Tweens::Clear();
    AudioSource& music = NewSource();
    music.SetClip(Clip("music_menu", 5.0f));
    music.SetVolume(0.75f);
    music.Play();
    uint64_t id = output.live.begin()->first;
    bool stopped = false;
    // Stopping before the volume goes back up keeps the restored 0.75 from reaching the faded
    // voice. The lambda holds references to locals, so the fade has to finish within this test.
    engine::Tweens::Fade(music, 0.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([&] {
        music.Stop();
        music.SetVolume(0.75f);
        stopped = true;
    });
    // 15 frames are 0.25 s, half of the linear fade, so 0.75 has fallen to 0.375. The 16 after it
    // reach about 0.517 s, just past the end, so the completion callback has run.
    Frames(15);
    EXPECT_NEAR(output.live[id].volume, 0.375f, 1e-3f);
    Frames(16);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.75f);
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectSilencesIt) {
    AudioSource& a = NewSource();
    a.SetClip(Clip("loop", 1.0f));
    // A looping clip never ends by itself, so only the deactivation can account for the silence.
    a.SetLoop(true);
    a.Play();
    a.GetGameObject().SetActive(false);
    EXPECT_FALSE(a.IsPlaying());
    AudioSource& b = NewSource();
    b.PlayOneShot(Clip("coin", 1.0f));
    engine::GameObject::DestroyImmediate(b.GetGameObject());
    // One frame is far shorter than the 1 s one-shot, so its voice can only be gone because its
    // object was destroyed.
    Frames(1);
    EXPECT_EQ(AudioMixer::VoiceCount(), 0);
    EXPECT_TRUE(output.live.empty());
}

TEST_F(AudioSourceTest, ANewOutputPicksUpWhatIsSounding) {
    AudioMixer::SetOutput(nullptr);
    AudioSource& source = NewSource();
    source.SetClip(Clip("music_menu", 2.0f));
    source.Play();
    Frames(6);
    FakeOutput late;
    AudioMixer::SetOutput(&late);
    ASSERT_EQ(late.live.size(), 1u);
    // The source's time runs on with no output attached, so the late one is told to start 0.1 s
    // in, not at the beginning.
    EXPECT_NEAR(late.live.begin()->second.startTime, 0.1f, 1e-4f);
    // The late output is a local that dies at the end of this body, before TearDown runs, so the
    // mixer must be pointed away from it here.
    AudioMixer::SetOutput(&output);
}

TEST(AudioLibraryTest, BuiltInSoundsAreShortAndAudible) {
    engine::AudioLibrary::Clear();
    for (const auto& name : engine::AudioLibrary::BuiltInNames()) {
        AudioClipPtr clip = engine::AudioLibrary::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
        // True only when the name begins with the prefix, as rfind from position 0 can match
        // nowhere else.
        bool music = name.rfind("music_", 0) == 0;
        EXPECT_LT(clip->Length(), music ? 12.0f : 1.5f) << name;
        EXPECT_GT(clip->Length(), 0.01f) << name;
        int peak = 0;
        for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name;
        EXPECT_LT(peak, 32767) << name;  // no clipping
    }
    EXPECT_EQ(engine::AudioLibrary::Get("no_such_sound"), nullptr);
    EXPECT_EQ(engine::AudioLibrary::Get("../settings"), nullptr);
    // Compares the pointers, so both calls must return the same clip object, not two equal ones.
    EXPECT_EQ(engine::AudioLibrary::Get("click"), engine::AudioLibrary::Get("click"));  // cached
}

namespace {

// 16-bit stereo, 4 frames at 8 kHz.
std::vector<uint8_t> SmallWav() {
    // The RIFF size is left at zero, and the parser is expected to accept that. The other fields
    // agree with each other: 0x1F40 is 8000 Hz, 0x7D00 is 32000 bytes a second, 4 bytes make a
    // frame and 16 bytes of data make 4 frames.
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm', 't',
                                ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x40, 0x1F, 0,   0,   0,   0x7D,
                                0,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  16,   0,   0,   0};
    for (int i = 0; i < 8; ++i) {
        // Gives -4000 to 3000 in steps of 1000, left and right in turn, stored low byte first:
        // -3000 is 0xF448 and goes in as 0x48, 0xF4.
        int16_t v = static_cast<int16_t>(i * 1000 - 4000);
        wav.push_back(static_cast<uint8_t>(v & 0xFF));
        wav.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return wav;
}

}  // namespace

TEST(AudioClipTest, WavFilesParseAndDamagedOnesAreRefused) {
    std::vector<uint8_t> wav = SmallWav();
    AudioClipPtr clip = AudioClip::ParseWav(wav, "tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Frames(), 4);
    // Index 1 is the right channel of the first frame.
    EXPECT_EQ(clip->Samples()[1], -3000);

    // The 44-byte header is cut in the middle of its format chunk, before any samples.
    std::vector<uint8_t> truncated(wav.begin(), wav.begin() + 30);
    EXPECT_EQ(AudioClip::ParseWav(truncated, "bad"), nullptr);
    // Spoils the "WAVE" tag and leaves the rest whole, so the tag alone must cause the refusal.
    wav[8] = 'X';
    EXPECT_EQ(AudioClip::ParseWav(wav, "bad"), nullptr);
    EXPECT_EQ(AudioClip::ParseWav({}, "empty"), nullptr);
}

// The build writes the built-in sounds as WAV files, so the game reads them instead of
// synthesising them: written and read back, a clip keeps every sample.
TEST(AudioClipTest, AClipWrittenAsWavReadsBackSampleForSample) {
    for (const char* name : {"click", "music_menu"}) {
        AudioClipPtr built = engine::AudioLibrary::BuiltIn(name);
        ASSERT_NE(built, nullptr) << name;
        AudioClipPtr back = AudioClip::ParseWav(built->ToWav(), name);
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->SampleRate(), built->SampleRate());
        EXPECT_EQ(back->Channels(), built->Channels());
        EXPECT_TRUE(back->Samples() == built->Samples()) << name;
    }
    // The fixture WAV adds a two-channel case, where a wrong channel count or sample order would
    // show.
    AudioClipPtr stereo = AudioClip::ParseWav(SmallWav(), "tone");
    AudioClipPtr stereoBack = AudioClip::ParseWav(stereo->ToWav(), "tone");
    ASSERT_NE(stereoBack, nullptr);
    EXPECT_EQ(stereoBack->Channels(), 2);
    EXPECT_EQ(stereoBack->SampleRate(), 8000);
    EXPECT_TRUE(stereoBack->Samples() == stereo->Samples());
}

TEST(AudioLibraryTest, AFileInTheAudioFolderReplacesTheBuiltInSound) {
    const NamedTempDir dir("lb_audio");
    std::filesystem::create_directories(dir / "Audio");
    std::vector<uint8_t> wav = SmallWav();
    ASSERT_TRUE(engine::io::Files::WriteAllBytes(dir / "Audio" / "coin.wav", wav));
    engine::io::Files::SetAssetsDir(dir);
    // The library caches clips, so a "coin" loaded by an earlier test would otherwise hide the new
    // file.
    engine::AudioLibrary::Clear();
    AudioClipPtr coin = engine::AudioLibrary::Get("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->SampleRate(), 8000);
    // "pop" has no file in the folder, so it still comes from the built-in sounds; the 8000 Hz
    // rate is what marks the replaced clip.
    EXPECT_EQ(engine::AudioLibrary::Get("pop")->SampleRate(), AudioClip::DEFAULT_SAMPLE_RATE);
    engine::io::Files::SetAssetsDir({});
    // Drops the cached "coin" read from the folder, which later tests in the process would
    // otherwise get.
    engine::AudioLibrary::Clear();
}

TEST_F(AudioSourceTest, AFullHistoryDropsItsOldestStartAndKeepsTheRestInOrder) {
    AudioSource& source = NewSource();
    // Two starts over the limit push out s0 and s1. With a limit of 3, s0 to s4 would start and
    // s2, s3, s4 would remain.
    for (size_t i = 0; i < AudioMixer::HISTORY_LIMIT + 2; ++i) source.PlayOneShot(Clip(("s" + std::to_string(i)).c_str(), 1.0f));
    ASSERT_EQ(AudioMixer::History().size(), AudioMixer::HISTORY_LIMIT);
    EXPECT_EQ(AudioMixer::History().front().clipName, "s2");
    EXPECT_EQ(AudioMixer::History().back().clipName, "s" + std::to_string(AudioMixer::HISTORY_LIMIT + 1));
    source.Stop();
}
