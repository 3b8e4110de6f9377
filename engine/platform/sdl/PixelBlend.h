#pragma once
#include <cstdint>

struct SDL_PixelFormat;
struct SDL_Surface;

namespace engine::platform::sdl {

// The software renderer's alpha blend of 32-bit pixels, bit for bit, several pixels at a time:
// per channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel with 255 for a; an opaque
// pixel replaces the destination's, a clear one leaves it. Both layouts keep each channel in a
// byte and the colour channels in the same places.
struct PixelBlend {
    // Whether Blend gives the renderer's own pixels from `source` onto `target`.
    static bool Supports(const SDL_Surface* source, const SDL_Surface* target);
    static bool Supports(const SDL_PixelFormat& source, const SDL_PixelFormat& target);
    // `width` x `height` pixels of `source` from (sx, sy) onto `target` at (tx, ty); both inside.
    static void Blend(const SDL_Surface* source, int sx, int sy, SDL_Surface* target, int tx, int ty, int width, int height);
};

}  // namespace engine::platform::sdl
