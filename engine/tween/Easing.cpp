/*
 * Computes eased progress with closed-form formulas and converts eases to and from names through
 * one table. Evaluate clamps progress first, then works out the shape inline or passes it to a
 * bounce, elastic or flash helper. The overshoot argument changes meaning on the way: it is the
 * swing for Back, the amplitude for Elastic and the leg count for Flash. No state is kept between
 * calls, so a result depends only on the arguments.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

// Four arcs of the same parabola. As n = 2.75 * 2.75, the first arc reaches exactly 1 at t = 1 /
// 2.75; the later arcs dip to 0.75, 0.9375 and 0.984375 and each climbs back to 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Centres t on the arc, which spans 1/d to 2/d, so both of its ends are 0.5/d away and
        // give 0.25 + 0.75 = 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude below 1 would not reach the end value; the phase shift keeps the curve continuous.
float ElasticShift(float& amplitude, float period) {
    // The amplitude is a reference so that the caller's formula uses the raised value too.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    // Picks the shift where amplitude * sin(shift * TWO_PI / period) is 1, which makes the curves
    // meet their end values. For amplitude 1 this is period / 4, the same as the branch above.
    return period / TWO_PI * std::asin(1.0f / amplitude);
}

float InElastic(float t, float amplitude, float period) {
    // The envelope is still 2^-10, about 0.001, at t = 0, so the exact ends are returned directly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = 0.3f;
    float s = ElasticShift(amplitude, period);
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TWO_PI / period));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A period of zero or less selects the default, which also keeps the division below valid.
    if (period <= 0.0f) period = 0.3f;
    float s = ElasticShift(amplitude, period);
    // The swing is centred on the end value and shrinks with time: at t = 0.5 the envelope is down
    // to 1/32.
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TWO_PI / period) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = 0.45f;
    float s = ElasticShift(amplitude, period);
    // Progress becomes -1..1, with a growing swing before 0 and a fading one after it. Both
    // formulas give 0.5 at 0, so the halves join.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TWO_PI / period));
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TWO_PI / period) * 0.5f + 1.0f;
}

// Flashes: `count` legs alternating start -> end -> start ...; an odd count ends on the end value.
float FlashShape(float t, float count, int shape) {
    // Rounds to whole legs, at least one. The default overshoot 1.70158 gives 2 legs, which end
    // back on the start value.
    int legs = std::max(1, static_cast<int>(std::lround(count)));
    float scaled = t * static_cast<float>(legs);
    // At t = 1 scaled equals legs, one past the last leg; the cap keeps the last leg with p = 1.
    int leg = std::min(legs - 1, static_cast<int>(scaled));
    float p = scaled - static_cast<float>(leg);
    switch (shape) {
        case 1: p = p * p; break;                           // in
        case 2: p = 1.0f - (1.0f - p) * (1.0f - p); break;  // out
        case 3: p = p < 0.5f ? 2.0f * p * p : 1.0f - 2.0f * (1.0f - p) * (1.0f - p); break;
        default: break;
    }
    // Odd legs run backwards. With 3 legs and t = 0.4, scaled is 1.2, so leg 1 has p = 0.2 and an
    // unshaped result of 0.8.
    return (leg % 2 == 0) ? p : 1.0f - p;
}

// Rows are matched by value, not position, so their order is free. An Ease without a row is
// reported as Linear by Name and rejected by TryParse.
struct NamedEase {
    Ease ease;
    const char* name;
};

// clang-format off
constexpr NamedEase NAMES[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},           {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},         {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},         {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},           {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InElastic, "InElastic"},     {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"},           {Ease::InFlash, "InFlash"},
    {Ease::OutFlash, "OutFlash"},     {Ease::InOutFlash, "InOutFlash"},
};
// clang-format on

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    // The formulas rely on this range: outside it the Circ square roots would take negative
    // arguments.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
        case Ease::OutSine: return std::sin(t * HALF_PI);
        case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half, so this branch starts at 0.5, where 4 *
            // 0.5^3 ends.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        // At t = 0 the power is 2^-10 rather than 0, so the start needs its own case. OutExpo has
        // the same gap at t = 1.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        }
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        // Negative while t is below overshoot / (overshoot + 1), about 0.63 for the default.
        case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the swing is enlarged to make up for it. The
            // default 1.70158 becomes about 2.595, whose dip of about 0.2 is halved to the 0.1
            // that InBack has.
            float s = overshoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic: return InElastic(t, overshoot, period);
        case Ease::OutElastic: return OutElastic(t, overshoot, period);
        case Ease::InOutElastic: return InOutElastic(t, overshoot, period);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height, the first one
            // mirrored; both give 0.5 at the middle.
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash: return FlashShape(t, overshoot, 0);
        case Ease::InFlash: return FlashShape(t, overshoot, 1);
        case Ease::OutFlash: return FlashShape(t, overshoot, 2);
        case Ease::InOutFlash: return FlashShape(t, overshoot, 3);
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    for (const auto& n : NAMES) {
        if (n.ease == ease) return n.name;
    }
    return "Linear";
}

// The match is exact and case-sensitive, and out is left untouched on failure.
bool Easing::TryParse(const char* name, Ease& out) {
    if (name == nullptr) return false;
    for (const auto& n : NAMES) {
        if (std::strcmp(n.name, name) == 0) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

}  // namespace engine
