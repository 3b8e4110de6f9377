/*
 * Tests the sound, music and haptic managers against the engine's mixer, tweens and clock, and the
 * clip list that turns enum members into clips. The fixture registers synthesized tones under
 * fixed names; Build then makes a data scope and an audio scope on top of it, and the tests call
 * the managers and read the mixer's history or the sources' state. Mixer, clip library, tweens,
 * haptics and clock are static, so the fixture clears them before and after each test. Build has
 * to run before a manager is touched, and the music tests write their preference before it. The
 * clip-list tests use no fixture.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ApplicationScope/Data/AudioClipList.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Haptics.h"
#include "engine/loop/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/PersistenceTestSupport.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

// The three audio managers over a data scope, without a clip-list asset: every member then
// plays the clip registered under its own name.
class AudioScope final : public BaseScope {
public:
    // The order matters: the data scope is handed over before a manager exists, and all three
    // managers are created and injected before the first Initialize runs.
    explicit AudioScope(DataScope* data) : BaseScope(nullptr, "AudioScope") {
        SetDependencies(data, nullptr);
        CreateManager(_sound, Container());
        CreateManager(_music, Container());
        CreateManager(_haptics, Container());
        GetDependencyInjector().InjectDependencies(this);
        _sound->Initialize();
        _music->Initialize();
        _haptics->Initialize();
    }
    // The constructor has already done the set-up, so this coroutine and Reset below end at once
    // with nothing to await.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}

    // CreateManager fills these in the constructor. Nothing here deletes them, so use them only
    // while the scope lives.
    SoundManager* _sound = nullptr;
    MusicManager* _music = nullptr;
    HapticManager* _haptics = nullptr;
};

class AudioManagersTest : public PersistenceTest {
protected:
    // The base set-up runs first; the clearing after it makes each test independent of whatever
    // ran earlier in the process.
    void SetUp() override {
        PersistenceTest::SetUp();
        engine::Tweens::Clear();
        engine::AudioMixer::Reset();
        engine::AudioLibrary::Clear();
        engine::Haptics::Reset();
        engine::Time::Reset();
        // Effects last 0.5 s, so an advance of 0.7 s or more runs past their end and tells a loop
        // from a single play.
        for (const char* name : {"WordSuccess", "TileBreak", "TileBreakWood", "TileBreakPumpkin", "CoinCollect",
                                 "WellDoneSequencePadBackgroundMelody", "BarFill"}) {
            Register(name, 0.5f);
        }
        // At 4 s the music outlasts the advances between two position checks, so a position read
        // back has not wrapped round.
        Register("MusicMenuLoop", 4.0f);
        Register("MusicGameplayLoop", 4.0f);
    }
    void TearDown() override {
        // The audio scope was built on a raw pointer to the data scope, so it has to go first.
        // Both go before the mixer and library they play through are cleared.
        _scope.reset();
        _data.reset();
        engine::Tweens::Clear();
        engine::AudioMixer::Reset();
        engine::AudioLibrary::Clear();
        engine::Haptics::Reset();
        engine::Time::Reset();
        PersistenceTest::TearDown();
    }

    static void Register(const std::string& name, float seconds) {
        // A single tone with everything but its length left at the default; the braces below pass
        // it as a pointer and a count of 1.
        engine::ToneSpec tone;
        tone.duration = seconds;
        engine::AudioLibrary::Register(engine::AudioClip::Synthesize(name, {&tone, 1}));
    }
    void Build() {
        // Kept out of SetUp so that a test can write preferences before the managers initialize.
        _data = MakeDataScope();
        _scope = std::make_unique<AudioScope>(_data.get());
    }
    // Moves the clock, then the mixer, then the tweens in steps of 1/60 s. The loop only stops at
    // a whole frame, so the time moved may differ from the request by about a frame; tests leave a
    // margin for it, such as 1.1 s for a fade of 1 s.
    static void Advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            engine::Time::BeginFrame(1.0 / 60.0);
            engine::AudioMixer::Step(1.0f / 60.0f);
            engine::Tweens::Step(1.0f / 60.0f, 1.0f / 60.0f);
        }
    }
    // Names in the order the plays started, including clips that have since ended, back to the
    // mixer's last reset or ClearHistory.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& record : engine::AudioMixer::History()) names.push_back(record.clipName);
        return names;
    }

    std::unique_ptr<DataScope> _data;
    std::unique_ptr<AudioScope> _scope;
};

TEST_F(AudioManagersTest, AFreshInstallPlaysSoundsButNoMusicUntilMusicIsSwitchedOn) {
    Build();
    EXPECT_TRUE(_scope->_sound->IsEnabled());
    EXPECT_FALSE(_scope->_music->IsEnabled());
    _scope->_music->PlayMusic(MusicType::MainMenu);
    _scope->_sound->PlaySound(SoundType::WordSuccess);
    // The refused music request leaves no record at all, so the history holds the sound alone.
    EXPECT_EQ(Played(), (std::vector<std::string>{"WordSuccess"}));

    // Switching music on in a level starts the level's loop at once, not at the next scene.
    _scope->_music->ToggleEnabled(true, true);
    EXPECT_TRUE(_scope->_music->Source()->IsClipPlaying());
    // The last request was for MainMenu, yet the gameplay loop starts: the choice follows the
    // second argument, not the request refused while music was off.
    EXPECT_EQ(_scope->_music->Source()->Clip()->Name(), "MusicGameplayLoop");
    _scope->_music->ToggleEnabled(false, true);
    EXPECT_FALSE(_scope->_music->Source()->IsPlaying());
}

TEST_F(AudioManagersTest, SoundOffSilencesEveryPlayAndStopsBothSourcesAtOnce) {
    Build();
    SoundManager& sound = *_scope->_sound;
    // The fading loop and the one-shot share the effects source, while the win melody has its own.
    // The two ASSERTs make sure both are running, or the checks for silence after the switch would
    // prove nothing.
    sound.FadeInSound(SoundType::BarFill, 0.5f);
    sound.StartWinScreenBackgroundSound(SoundType::WellDoneSequencePadBackgroundMelody);
    sound.PlaySound(SoundType::CoinCollect);
    ASSERT_TRUE(sound.EffectsSource()->IsPlaying());
    ASSERT_TRUE(sound.LevelCompletedSource()->IsPlaying());

    sound.ToggleEnabled(false);
    EXPECT_FALSE(sound.EffectsSource()->IsPlaying()) << "the fading loop and the one-shot stop";
    EXPECT_FALSE(sound.LevelCompletedSource()->IsPlaying());
    // The three plays above are in the history and would spoil the final check for an empty one.
    engine::AudioMixer::ClearHistory();
    sound.PlaySound(SoundType::WordSuccess);
    sound.PlayLetterTap(2);
    sound.PlayTileBreak(LetterVisualType::Wood);
    sound.StartWinScreenBackgroundSound(SoundType::WellDoneSequencePadBackgroundMelody);
    sound.FadeInSound(SoundType::BarFill, 0.5f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagersTest, EachTileMaterialBreaksWithItsOwnClip) {
    Build();
    _scope->_sound->PlayTileBreak(LetterVisualType::Default);
    _scope->_sound->PlayTileBreak(LetterVisualType::Wood);
    _scope->_sound->PlayTileBreak(LetterVisualType::Pumpkin);
    _scope->_sound->PlayTileBreak(LetterVisualType::Ice);  // no clip registered: silent
    // Four calls but three records: a material without a clip is skipped, not recorded and not
    // replaced by the default break.
    EXPECT_EQ(Played(), (std::vector<std::string>{"TileBreak", "TileBreakWood", "TileBreakPumpkin"}));
}

TEST_F(AudioManagersTest, TheWinMelodyPlaysOnceAlthoughItsSourceWasMadeLooping) {
    Build();
    engine::AudioSource& melody = *_scope->_sound->LevelCompletedSource();
    // If the source did not loop by default, the melody ending below would say nothing about
    // StartWinScreenBackgroundSound.
    ASSERT_TRUE(melody.Loop());
    _scope->_sound->StartWinScreenBackgroundSound(SoundType::WellDoneSequencePadBackgroundMelody);
    EXPECT_TRUE(melody.IsClipPlaying());
    // 0.7 s is past the 0.5 s clip; a looping source would be 0.2 s into its second pass and still
    // playing.
    Advance(0.7f);
    EXPECT_FALSE(melody.IsClipPlaying());
    EXPECT_EQ(Played(), (std::vector<std::string>{"WellDoneSequencePadBackgroundMelody"}));
    // Started afresh so that the stop has a running melody to end; no time passes, so only the
    // stop can silence it.
    _scope->_sound->StartWinScreenBackgroundSound(SoundType::WellDoneSequencePadBackgroundMelody);
    _scope->_sound->StopWinScreenBackgroundSound();
    EXPECT_FALSE(melody.IsPlaying());
}

TEST_F(AudioManagersTest, FadeInSoundLoopsFromSilenceAndWarnsOverAPlayingSound) {
    Build();
    engine::AudioSource& effects = *_scope->_sound->EffectsSource();
    _scope->_sound->FadeInSound(SoundType::BarFill, 1.0f);
    // Read before any frame has run, so the call itself sets the volume to 0 and the tween only
    // raises it.
    EXPECT_FLOAT_EQ(effects.Volume(), 0.0f);
    Advance(1.1f);
    EXPECT_FLOAT_EQ(effects.Volume(), 1.0f);
    EXPECT_TRUE(effects.IsClipPlaying()) << "the clip loops past its 0.5 s";
    EXPECT_EQ(Logged("There is a sound already playing. Investigate. Playing sound is: "), 0);
    _scope->_sound->FadeInSound(SoundType::CoinCollect, 1.0f);
    // The warning names BarFill, the old clip, so it has to be put together before the source gets
    // its new one.
    EXPECT_EQ(Logged("There is a sound already playing. Investigate. Playing sound is: BarFill"), 1);
    EXPECT_EQ(effects.Clip()->Name(), "CoinCollect") << "the new sound replaces the old";
}

TEST_F(AudioManagersTest, MusicAlreadyPlayingIsNotRestartedButPlaysFromTheStartAfterAStop) {
    // With this preference at 1 before Build the music manager comes up enabled. On a fresh
    // install it is off and the PlayMusic calls below would be ignored.
    engine::io::Prefs::SetInt("c_282", 1);
    Build();
    MusicManager& music = *_scope->_music;
    engine::AudioSource& source = *music.Source();
    EXPECT_FLOAT_EQ(source.Volume(), MusicManager::MUSIC_VOLUME);
    music.PlayMusic(MusicType::MainMenu);
    Advance(1.0f);
    const float before = source.Time();
    // The same music again while it plays changes neither the position nor the history.
    music.PlayMusic(MusicType::MainMenu);
    EXPECT_FLOAT_EQ(source.Time(), before) << "the loop goes on";
    EXPECT_EQ(Played().size(), 1u);

    music.StopMusic();
    // The same type as before, but now it is a new play from 0: what holds a request back is that
    // the music is playing, not that it was the last one asked for.
    music.PlayMusic(MusicType::MainMenu);
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    // A different type replaces the running loop without a stop in between.
    music.PlayMusic(MusicType::Gameplay);
    EXPECT_EQ(Played(), (std::vector<std::string>{"MusicMenuLoop", "MusicMenuLoop", "MusicGameplayLoop"}));

    // Around an advertisement: paused and resumed where it was.
    Advance(1.0f);
    music.PauseCurrentMusic();
    const float pausedAt = source.Time();
    // A second passes while paused. A position that ran on would be about 1 s too far, well over
    // the 1e-4 tolerance.
    Advance(1.0f);
    music.ResumeCurrentMusic();
    EXPECT_TRUE(source.IsClipPlaying());
    EXPECT_NEAR(source.Time(), pausedAt, 1e-4f);
}

TEST_F(AudioManagersTest, MusicFadesOutToAStopAndBackInEvenWhenTheFadeOutIsCutShort) {
    engine::io::Prefs::SetInt("c_282", 1);
    Build();
    MusicManager& music = *_scope->_music;
    engine::AudioSource& source = *music.Source();
    music.PlayMusic(MusicType::Gameplay);
    music.FadeOutMusic(1.0f);
    // The 1 s fade is over by now, and its completion is what stopped the source.
    Advance(1.1f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), MusicManager::MUSIC_VOLUME) << "the volume is set back after the stop";

    music.PlayMusic(MusicType::Gameplay);
    music.FadeOutMusic(1.0f);
    Advance(0.5f);
    music.FadeInMusic(1.0f);  // completing the fade-out on the way must not leave the music stopped
    EXPECT_TRUE(source.IsClipPlaying());
    // Long enough for the new fade-in and also for the 0.5 s the fade-out had left, so a leftover
    // fade-out would show here by stopping the source.
    Advance(1.1f);
    EXPECT_TRUE(source.IsClipPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), MusicManager::MUSIC_VOLUME);
    // Takes effect in the call itself, with no frame to wait for.
    music.AdjustMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
}

TEST_F(AudioManagersTest, HapticsFollowTheVibrationSettingAtEachCallAndNoneNeverPlays) {
    Build();
    HapticManager& haptics = *_scope->_haptics;
    // Set after the manager was initialized. Vibration is on here, so the empty history below is
    // due to the None pattern and not to the setting.
    _data->UpdatePlayerConfig(Keys::VIBRATION_ENABLED_KEY, 1);
    haptics.PlayHaptic(engine::HapticPattern::None);
    EXPECT_TRUE(engine::Haptics::History().empty());
    haptics.PlayHaptic(engine::HapticPattern::LightImpact);
    _data->UpdatePlayerConfig(Keys::VIBRATION_ENABLED_KEY, 0);
    haptics.PlayHaptic(engine::HapticPattern::Selection);
    // An ASSERT, because front() on an empty history is undefined behaviour. The Selection call
    // left nothing: the setting was off by then, although nobody told the manager.
    ASSERT_EQ(engine::Haptics::History().size(), 1u);
    EXPECT_EQ(engine::Haptics::History().front().pattern, engine::HapticPattern::LightImpact);
}

TEST(AudioClipListTest, LetterTapsClampToTheListAndMaterialsPickTheirMember) {
    // The library is static, so clips registered by other tests are dropped first.
    engine::AudioLibrary::Clear();
    const nlohmann::json asset = {
        {"LetterTaps", {"tick", "click", "pop", "chime", "sparkle"}},
        {"TileBreak", "break"},
        {"TileBreakSoap", "pop"},
        {"WordSuccess", "chime"},
        {"MusicMenuLoop", "music_menu"},
    };
    const AudioClipList list(&asset);
    struct Tap {
        int selected;
        const char* clip;
    };
    // The count of selected letters is one-based: 3 letters take entry 2, "pop". A count of 0 is
    // raised to the first entry, and 9 is cut to the fifth.
    for (const Tap& tap : {Tap{0, "tick"}, Tap{1, "tick"}, Tap{3, "pop"}, Tap{5, "sparkle"}, Tap{9, "sparkle"}}) {
        const engine::AudioClipPtr clip = list.GetLetterTapClip(tap.selected);
        ASSERT_NE(clip, nullptr) << tap.selected;
        EXPECT_EQ(clip->Name(), tap.clip) << tap.selected << " letters";
    }
    EXPECT_EQ(list.GetTileBreakClip(LetterVisualType::Default)->Name(), "break");
    EXPECT_EQ(list.GetTileBreakClip(LetterVisualType::Soap)->Name(), "pop");
    EXPECT_EQ(list.GetAudioClip(SoundType::WordSuccess)->Name(), "chime");
    EXPECT_EQ(list.GetAudioClip(MusicType::MainMenu)->Name(), "music_menu");
    // Undefined is a legal member that gives no clip, whereas the values past the enum's end
    // further down throw.
    EXPECT_EQ(list.GetAudioClip(SoundType::Undefined), nullptr);
    EXPECT_EQ(list.GetAudioClip(MusicType::Undefined), nullptr);
    EXPECT_EQ(list.GetAudioClip(SoundType::DiamondHit), nullptr) << "a member set nowhere is silent";
    EXPECT_THROW(list.GetAudioClip(static_cast<SoundType>(50)), std::out_of_range);
    EXPECT_THROW(list.GetAudioClip(static_cast<MusicType>(3)), std::out_of_range);
    EXPECT_THROW(list.GetTileBreakClip(static_cast<LetterVisualType>(12)), std::out_of_range);
}

TEST(AudioClipListTest, MissingTapsLogTheirErrorAndStaySilent) {
    FreshLogCapture log;
    const nlohmann::json asset = {{"LetterTaps", nlohmann::json::array()}};
    // An empty list and a missing asset both give null instead of throwing, and each lookup logs
    // the error once, hence the count of 2.
    EXPECT_EQ(AudioClipList(&asset).GetLetterTapClip(2), nullptr);
    EXPECT_EQ(AudioClipList().GetLetterTapClip(2), nullptr);
    EXPECT_EQ(log.Count("LetterTaps is not configured on AudioClipList."), 2);
}

}  // namespace
