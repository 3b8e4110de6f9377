/*
 * Records requested vibration patterns, passes them to an optional motor callback and works out
 * from a table of lengths whether one is still running. The state is shared by all callers and
 * sits behind H(). Play sets the pattern and its end time, and IsPlaying compares that end with
 * the real clock, so a pattern runs out without any per-frame update.
 */
#include "engine/audio/Haptics.h"

#include "engine/loop/Time.h"

namespace engine {
namespace {

struct HapticState {
    std::vector<HapticRecord> history;
    std::function<void(HapticPattern)> motor;
    HapticPattern current = HapticPattern::None;
    double endsAt = 0.0;  // real seconds since start-up
};

// Built on the first call, so it is ready however early that call comes.
HapticState& H() {
    static HapticState state;
    return state;
}

}  // namespace

void Haptics::Play(HapticPattern pattern) {
    if (pattern == HapticPattern::None) return;
    HapticState& h = H();
    // Dropping the oldest record before adding keeps the history within its limit. Erasing at the
    // front shifts all the remaining records down.
    if (h.history.size() >= HISTORY_LIMIT) h.history.erase(h.history.begin());
    h.history.push_back(HapticRecord{pattern, Time::UnscaledTime()});
    h.current = pattern;
    // A HeavyImpact asked for at 12.0 s ends at 12.06 s. A later call overwrites this end time, so
    // patterns don't queue up.
    h.endsAt = Time::RealtimeSinceStartup() + PatternLength(pattern);
    if (h.motor) h.motor(pattern);
}

void Haptics::Stop() {
    HapticState& h = H();
    // Must be read before the fields below are cleared; afterwards it would be false and the motor
    // would not hear of the stop. A pattern that has already run out sends no None.
    bool wasPlaying = IsPlaying();
    h.current = HapticPattern::None;
    h.endsAt = 0.0;
    if (wasPlaying && h.motor) h.motor(HapticPattern::None);
}

bool Haptics::IsPlaying() {
    const HapticState& h = H();
    // A pattern that runs out stays in current, so the end time has to be checked as well.
    return h.current != HapticPattern::None && Time::RealtimeSinceStartup() < h.endsAt;
}

float Haptics::PatternLength(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::None: return 0.0f;
        case HapticPattern::Selection: return 0.01f;
        case HapticPattern::LightImpact: return 0.02f;
        case HapticPattern::SoftImpact: return 0.03f;
        case HapticPattern::RigidImpact: return 0.02f;
        case HapticPattern::MediumImpact: return 0.04f;
        case HapticPattern::HeavyImpact: return 0.06f;
        case HapticPattern::Success: return 0.2f;   // two taps
        case HapticPattern::Warning: return 0.25f;  // two taps, second stronger
        case HapticPattern::Failure: return 0.4f;   // three taps
    }
    // Reached only by a value outside the enum, which gets no length and so never counts as
    // playing.
    return 0.0f;
}

const std::vector<HapticRecord>& Haptics::History() { return H().history; }

void Haptics::ClearHistory() { H().history.clear(); }

void Haptics::SetMotor(std::function<void(HapticPattern)> motor) { H().motor = std::move(motor); }

void Haptics::Reset() {
    HapticState& h = H();
    h.history.clear();
    // The motor is dropped without being sent None, unlike in Stop.
    h.motor = nullptr;
    h.current = HapticPattern::None;
    h.endsAt = 0.0;
}

const char* Haptics::Name(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::None: return "None";
        case HapticPattern::Selection: return "Selection";
        case HapticPattern::Success: return "Success";
        case HapticPattern::Warning: return "Warning";
        case HapticPattern::Failure: return "Failure";
        case HapticPattern::LightImpact: return "LightImpact";
        case HapticPattern::MediumImpact: return "MediumImpact";
        case HapticPattern::HeavyImpact: return "HeavyImpact";
        case HapticPattern::RigidImpact: return "RigidImpact";
        case HapticPattern::SoftImpact: return "SoftImpact";
    }
    return "None";
}

}  // namespace engine
