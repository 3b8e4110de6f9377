#pragma once
#include <cstdint>
#include <cstdlib>

// Channels of a 0xRRGGBBAA pixel, and a loose colour match for anti-aliased edges.
inline int Red(uint32_t p) { return static_cast<int>(p >> 24); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Blue(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Alpha(uint32_t p) { return static_cast<int>(p & 0xFF); }
inline bool Near(uint32_t a, uint32_t b, int tolerance = 8) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}
