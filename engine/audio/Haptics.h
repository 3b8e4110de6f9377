#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The vibration presets phones offer.
enum class HapticPattern : int32_t {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

struct HapticRecord {
    HapticPattern pattern = HapticPattern::None;
    double time = 0.0;  // Time::UnscaledTime() when it was asked for
};

// Plays vibration presets. A desktop has no motor: every pattern is recorded (the last
// HISTORY_LIMIT), and a backend with a motor can listen through SetMotor. Main thread only.
class Haptics {
public:
    static constexpr size_t HISTORY_LIMIT = 1000;

    // None does nothing. A new pattern replaces one in progress.
    static void Play(HapticPattern pattern);
    // Stops a pattern in progress (the controller's reset).
    static void Stop();
    static bool IsPlaying();                            // a pattern is still within its length
    static float PatternLength(HapticPattern pattern);  // s

    static const std::vector<HapticRecord>& History();
    static void ClearHistory();
    // Called with each pattern played, and with None on Stop. Empty: no motor.
    static void SetMotor(std::function<void(HapticPattern)> motor);
    static void Reset();  // history, motor and pattern cleared (tests)

    static const char* Name(HapticPattern pattern);
};

}  // namespace engine
