#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

// One entry of the mixer's history: a clip that began to play.
struct AudioPlayRecord {
    std::string clipName;
    double time = 0.0;    // Time::UnscaledTime() when it started
    float volume = 1.0f;  // final gain at start
    bool loop = false;
    bool oneShot = false;
    AudioGroup group = AudioGroup::Sfx;
};

// Keeps every sounding voice, applies the master and group volumes and tells the output. With no
// output set (headless) nothing is heard, but voices still run their length, so IsPlaying and
// Time behave the same; the history keeps the last HISTORY_LIMIT starts for tests and debugging.
// Main thread only.
class AudioMixer {
public:
    // A sounding (or paused) clip.
    struct Voice {
        uint64_t id = 0;
        AudioSource* source = nullptr;
        AudioClipPtr clip;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
        float scale = 1.0f;     // one-shot volume scale
        float position = 0.0f;  // s into the clip
    };

    static constexpr size_t HISTORY_LIMIT = 1000;

    // ---- volumes ----------------------------------------------------------------------------------
    static float MasterVolume();
    static void SetMasterVolume(float volume);  // 0..1
    static float GroupVolume(AudioGroup group);
    static void SetGroupVolume(AudioGroup group, float volume);
    static bool IsGroupMuted(AudioGroup group);
    static void SetGroupMuted(AudioGroup group, bool muted);

    // ---- output -----------------------------------------------------------------------------------
    // The backend's output (not owned; clear it before it dies). Voices already sounding are
    // started on the new output.
    static void SetOutput(AudioOutput* output);
    static AudioOutput* Output();
    // Detaches and reattaches the output, starting the sounding voices on it again (after
    // another program held the device). False without an output.
    static bool RestartOutput();

    // ---- queries ----------------------------------------------------------------------------------
    // Oldest first; a deque, so dropping the oldest of a full history costs nothing per start.
    static const std::deque<AudioPlayRecord>& History();
    static void ClearHistory();
    static int VoiceCount();  // voices sounding or paused
    static bool IsClipSounding(const std::string& clipName);

    // ---- frame ------------------------------------------------------------------------------------
    // Advances every voice by real seconds and ends those past their clip. Registered on the
    // frame loop by the first voice; callable directly in tests.
    static void Step(float unscaledDelta);
    static void StopAll();
    static void Reset();  // no voices, no history, volumes 1, output kept

private:
    friend class AudioSource;

    static uint64_t StartVoice(AudioSource& source, AudioClipPtr clip, bool loop, bool oneShot, float scale, float startTime);
    static void StopVoice(uint64_t id);
    // A voice taken off the list: its source and the output forget it.
    static void ForgetVoice(uint64_t id, AudioSource* source);
    static void StopVoicesOf(const AudioSource& source);
    static void PauseVoice(uint64_t id, bool paused);
    static void RefreshVolumes(const AudioSource* onlySource);
    static void RefreshPitch(const AudioSource& source);
    static Voice* FindVoice(uint64_t id);
    static float FinalVolume(const Voice& voice);
    static void SeekVoice(uint64_t id, float seconds);
    static int CountOneShots(const AudioSource& source);
    static void EnsureRegistered();
};

}  // namespace engine
