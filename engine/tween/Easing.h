#pragma once
#include <cstdint>

namespace engine {

// The standard easing shapes. Each maps progress t in 0..1 to an eased 0..1 (Back and Elastic
// overshoot). The Flash family blinks back and forth between start and end: the overshoot
// parameter is the number of flashes and the period the decay (0: no decay).
// clang-format off
enum class Ease : uint8_t {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

// Evaluates eases. Pure functions; any thread.
class Easing {
public:
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;  // Back: about 10 % past the end

    // `t` is clamped to 0..1. For Back, `overshoot` is the overshoot amount; for Elastic it is the
    // amplitude (at least 1) and `period` the oscillation period (0: 0.3, InOut 0.45).
    static float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT, float period = 0.0f);
    // Name as written in code ("OutQuad"), for logs and data files. TryParse: false when unknown.
    static const char* Name(Ease ease);
    static bool TryParse(const char* name, Ease& out);
};

}  // namespace engine
