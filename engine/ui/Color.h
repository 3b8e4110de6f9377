#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

// An RGBA colour with float channels in 0..1 (values outside are kept, clamped when drawn).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA", with or without '#'; nullopt for anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    std::string ToHex(bool withAlpha = false) const;  // "RRGGBB" / "RRGGBBAA", no '#'

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // Packed 0xRRGGBBAA with each channel clamped and rounded.
    uint32_t ToRgba8() const;
    // How light the colour looks (alpha ignored), 0 for black to 1 for white, as the
    // accessibility guidelines weigh the sRGB channels.
    float RelativeLuminance() const;
};

}  // namespace engine::ui
