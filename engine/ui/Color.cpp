/*
 * Converts colours between float channels, hex text and packed bytes, and weighs their luminance.
 */
#include "engine/ui/Color.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the rounded value within a byte; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    int digits[8];
    // Checked before the loop, so at most 8 digits are written to the array.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha starts at 255, so the forms without alpha come out opaque.
    uint8_t ch[4] = {255, 255, 255, 255};
    if (hex.size() <= 4) {
        // Times 17 repeats the digit: A is 10, and 170 is AA.
        for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17);
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i) ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    return FromBytes(ch[0], ch[1], ch[2], ch[3]);
}

std::string Color::ToHex(bool withAlpha) const {
    if (withAlpha) return fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b));
}

float Color::RelativeLuminance() const {
    auto linear = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

uint32_t Color::ToRgba8() const {
    // Widened to 32 bits before shifting, since a byte would promote to a signed int and a high
    // red would reach its sign bit.
    return (uint32_t{ToByte(r)} << 24) | (uint32_t{ToByte(g)} << 16) | (uint32_t{ToByte(b)} << 8) | ToByte(a);
}

}  // namespace engine::ui
