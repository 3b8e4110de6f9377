/*
 * Keeps the list of playing voices, advances their positions every frame and mirrors changes to an
 * optional AudioOutput. StartVoice adds a voice, records it in the history and makes sure Step is
 * hooked into the frame loop. Voices that run out in Step and voices stopped by id both finish in
 * ForgetVoice, which updates the source and the output. Positions come from frame time, not from
 * the output, so voices advance and end even when no output is set. The shared state is one static
 * MixerState without locks.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

namespace engine {
namespace {

// output is borrowed, not owned, and has to stay valid until SetOutput replaces it. Ids start at 1
// because 0 in a source's _mainVoice stands for no voice.
struct MixerState {
    std::vector<AudioMixer::Voice> voices;
    AudioOutput* output = nullptr;
    float master = 1.0f;
    float groupVolume[2] = {1.0f, 1.0f};
    bool groupMuted[2] = {false, false};
    std::deque<AudioPlayRecord> history;
    uint64_t nextId = 1;
    Event<>::Connection frameHook;
};

MixerState& M() {
    static MixerState state;
    return state;
}

// Anything but Music maps to 0, so the index stays inside the two-element arrays.
size_t GroupIndex(AudioGroup g) { return g == AudioGroup::Music ? 1 : 0; }

AudioVoice ToOutputVoice(const AudioMixer::Voice& v, float volume, float pitch) {
    AudioVoice out;
    out.id = v.id;
    out.clip = v.clip;
    out.loop = v.loop;
    out.volume = volume;
    out.pitch = pitch;
    // Taken from the current position, so a voice handed over 3 s into its clip resumes there
    // instead of at the beginning.
    out.startTime = v.position;
    return out;
}

}  // namespace

// ---- volumes --------------------------------------------------------------------------------------

float AudioMixer::MasterVolume() { return M().master; }

void AudioMixer::SetMasterVolume(float volume) {
    M().master = std::clamp(volume, 0.0f, 1.0f);
    // nullptr selects the voices of all sources.
    RefreshVolumes(nullptr);
}

float AudioMixer::GroupVolume(AudioGroup group) { return M().groupVolume[GroupIndex(group)]; }

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    M().groupVolume[GroupIndex(group)] = std::clamp(volume, 0.0f, 1.0f);
    RefreshVolumes(nullptr);
}

bool AudioMixer::IsGroupMuted(AudioGroup group) { return M().groupMuted[GroupIndex(group)]; }

void AudioMixer::SetGroupMuted(AudioGroup group, bool muted) {
    // The group volume is kept while muted, so unmuting brings back the old level. Muted voices
    // still advance and can end.
    M().groupMuted[GroupIndex(group)] = muted;
    RefreshVolumes(nullptr);
}

// ---- output ---------------------------------------------------------------------------------------

void AudioMixer::SetOutput(AudioOutput* output) {
    MixerState& m = M();
    // Setting the same output again would start its voices a second time.
    if (m.output == output) return;
    m.output = output;
    if (output == nullptr) return;
    for (const Voice& v : m.voices) {
        output->StartVoice(ToOutputVoice(v, FinalVolume(v), v.source != nullptr ? v.source->Pitch() : 1.0f));
        // ToOutputVoice doesn't pass on the paused state, so it has to follow as a separate call
        // after the start.
        if (v.paused) output->PauseVoice(v.id, true);
    }
}

AudioOutput* AudioMixer::Output() { return M().output; }

bool AudioMixer::RestartOutput() {
    AudioOutput* output = M().output;
    if (output == nullptr) return false;
    // Going through nullptr gets past the same-pointer check in SetOutput, so the listed voices
    // are started again at their current positions.
    SetOutput(nullptr);
    SetOutput(output);
    return true;
}

// ---- queries --------------------------------------------------------------------------------------

const std::deque<AudioPlayRecord>& AudioMixer::History() { return M().history; }

void AudioMixer::ClearHistory() { M().history.clear(); }

int AudioMixer::VoiceCount() { return static_cast<int>(M().voices.size()); }

bool AudioMixer::IsClipSounding(const std::string& clipName) {
    for (const Voice& v : M().voices) {
        // A muted or zero-volume voice still counts; only pausing excludes it.
        if (!v.paused && v.clip && v.clip->Name() == clipName) return true;
    }
    return false;
}

// ---- frame ----------------------------------------------------------------------------------------

void AudioMixer::EnsureRegistered() {
    MixerState& m = M();
    // StartVoice calls this every time, so the check keeps Step from running more than once per
    // frame.
    if (m.frameHook.IsConnected()) return;
    m.frameHook = FrameLoop::AddSystem(FramePhase::LateUpdate, [] { Step(Time::UnscaledDeltaTime()); });
}

void AudioMixer::Step(float unscaledDelta) {
    MixerState& m = M();
    bool anyEnded = false;
    std::vector<uint8_t> ended(m.voices.size(), 0);
    for (size_t i = 0; i < m.voices.size(); ++i) {
        Voice& v = m.voices[i];
        if (v.paused) continue;
        float pitch = v.source != nullptr ? v.source->Pitch() : 1.0f;
        float length = v.clip->Length();
        // Position is in clip seconds: 0.1 s at pitch 2 advances it by 0.2.
        v.position += unscaledDelta * pitch;
        if (v.position < length) continue;
        // The remainder is kept so loops stay in time: position 2.1 in a 2 s clip wraps to 0.1. An
        // empty clip ends even when looping, since fmod by zero gives NaN.
        if (v.loop && length > 0.0f) {
            v.position = std::fmod(v.position, length);
        } else {
            ended[i] = 1;
            anyEnded = true;
        }
    }
    if (!anyEnded) return;
    // Every ended voice leaves the list in one pass (stopping each alone searches and shifts
    // the list again: a burst of one-shots ending together cost the square of their number),
    // then each is stopped in list order, as stopping them one by one did.
    std::vector<std::pair<uint64_t, AudioSource*>> stopped;
    // Survivors slide down over the gaps in order: if the middle one of three ended, the third
    // moves to slot 1 and the last slot is erased. Id and source are saved before their slot can
    // be overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < m.voices.size(); ++i) {
        if (ended[i]) {
            stopped.emplace_back(m.voices[i].id, m.voices[i].source);
        } else {
            if (kept != i) m.voices[kept] = std::move(m.voices[i]);
            ++kept;
        }
    }
    m.voices.erase(m.voices.begin() + static_cast<std::ptrdiff_t>(kept), m.voices.end());
    // Called only once the list is consistent again, with the ended voices already gone.
    for (const auto& [id, source] : stopped) ForgetVoice(id, source);
}

void AudioMixer::StopAll() {
    // Ids are copied first because StopVoice erases from the list, which would break a loop over
    // it.
    std::vector<uint64_t> ids;
    for (const Voice& v : M().voices) ids.push_back(v.id);
    for (uint64_t id : ids) StopVoice(id);
}

void AudioMixer::Reset() {
    // Stopping comes first so that sources and output are told. The output, the frame hook and the
    // id counter are kept, so an old id can't match a later voice.
    StopAll();
    MixerState& m = M();
    m.history.clear();
    m.master = 1.0f;
    m.groupVolume[0] = m.groupVolume[1] = 1.0f;
    m.groupMuted[0] = m.groupMuted[1] = false;
}

// ---- voices (AudioSource) -------------------------------------------------------------------------

uint64_t AudioMixer::StartVoice(AudioSource& source, AudioClipPtr clip, bool loop, bool oneShot, float scale, float startTime) {
    EnsureRegistered();
    MixerState& m = M();
    Voice v;
    v.id = m.nextId++;
    // Only the address is kept and later read for volume and pitch, so the source must outlive its
    // voices or stop them through StopVoicesOf.
    v.source = &source;
    v.clip = std::move(clip);
    // A one-shot never loops, whatever the caller asks for.
    v.loop = loop && !oneShot;
    v.oneShot = oneShot;
    v.scale = scale;
    // clip must not be null. A start at or past the end is clamped to the length, and a voice that
    // doesn't loop then ends in its next unpaused Step.
    v.position = std::clamp(startTime, 0.0f, v.clip->Length());
    float volume = FinalVolume(v);
    // The oldest record makes room first, so the history stays within HISTORY_LIMIT.
    if (m.history.size() >= HISTORY_LIMIT) m.history.pop_front();
    m.history.push_back(AudioPlayRecord{v.clip->Name(), Time::UnscaledTime(), volume, v.loop, oneShot, source.Group()});
    m.voices.push_back(v);
    if (m.output != nullptr) m.output->StartVoice(ToOutputVoice(v, volume, source.Pitch()));
    return v.id;
}

void AudioMixer::StopVoice(uint64_t id) {
    MixerState& m = M();
    auto it = std::find_if(m.voices.begin(), m.voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == m.voices.end()) return;
    // Read before the erase, which invalidates the iterator. An unknown or already stopped id has
    // returned above.
    AudioSource* source = it->source;
    m.voices.erase(it);
    ForgetVoice(id, source);
}

void AudioMixer::ForgetVoice(uint64_t id, AudioSource* source) {
    // Only the source's main voice resets its state, so a one-shot that ends leaves the main voice
    // and its pause flag alone.
    if (source != nullptr && source->_mainVoice == id) {
        source->_mainVoice = 0;
        source->_paused = false;
    }
    MixerState& m = M();
    if (m.output != nullptr) m.output->StopVoice(id);
}

void AudioMixer::StopVoicesOf(const AudioSource& source) {
    std::vector<uint64_t> ids;
    for (const Voice& v : M().voices) {
        if (v.source == &source) ids.push_back(v.id);
    }
    for (uint64_t id : ids) StopVoice(id);
}

void AudioMixer::PauseVoice(uint64_t id, bool paused) {
    Voice* v = FindVoice(id);
    // Repeating the current state does nothing, so the output isn't told twice.
    if (v == nullptr || v->paused == paused) return;
    v->paused = paused;
    if (M().output != nullptr) M().output->PauseVoice(id, paused);
}

void AudioMixer::SeekVoice(uint64_t id, float seconds) {
    Voice* v = FindVoice(id);
    if (v == nullptr) return;
    // The output gets the clamped value too, so both sides agree on the position.
    v->position = std::clamp(seconds, 0.0f, v->clip->Length());
    if (M().output != nullptr) M().output->SeekVoice(id, v->position);
}

void AudioMixer::RefreshVolumes(const AudioSource* onlySource) {
    MixerState& m = M();
    // Nothing is lost without an output: voices don't store a final volume, and SetOutput computes
    // it when one is attached.
    if (m.output == nullptr) return;
    for (const Voice& v : m.voices) {
        if (onlySource == nullptr || v.source == onlySource) m.output->SetVoiceVolume(v.id, FinalVolume(v));
    }
}

void AudioMixer::RefreshPitch(const AudioSource& source) {
    MixerState& m = M();
    if (m.output == nullptr) return;
    for (const Voice& v : m.voices) {
        // Only the output needs telling, since Step reads the source's pitch each frame.
        if (v.source == &source) m.output->SetVoicePitch(v.id, source.Pitch());
    }
}

// The pointer is good only until a voice is added or removed, as the vector may move its elements.
AudioMixer::Voice* AudioMixer::FindVoice(uint64_t id) {
    for (Voice& v : M().voices) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

float AudioMixer::FinalVolume(const Voice& voice) {
    MixerState& m = M();
    AudioGroup group = voice.source != nullptr ? voice.source->Group() : AudioGroup::Sfx;
    size_t g = GroupIndex(group);
    if (m.groupMuted[g]) return 0.0f;
    float sourceVolume = voice.source != nullptr ? voice.source->EffectiveVolume(voice.scale) : voice.scale;
    // The levels multiply: source 0.8, group 0.5 and master 0.5 give 0.2. A voice without a source
    // counts as Sfx and uses its scale alone.
    return std::clamp(sourceVolume * m.groupVolume[g] * m.master, 0.0f, 1.0f);
}

int AudioMixer::CountOneShots(const AudioSource& source) {
    int n = 0;
    for (const Voice& v : M().voices) {
        // Paused one-shots are counted as well.
        if (v.source == &source && v.oneShot) ++n;
    }
    return n;
}

}  // namespace engine
