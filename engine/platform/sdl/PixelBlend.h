#pragma once
#include <cstddef>
#include <cstdint>

struct SDL_PixelFormat;
struct SDL_Surface;

namespace engine::platform::sdl {

// The software renderer's alpha blend of 32-bit pixels, bit for bit, several pixels at a time:
// per channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel with 255 for a; an opaque
// pixel replaces the destination's, a clear one leaves it. Both layouts keep each channel in a
// byte and the colour channels in the same places.
//
// Filled shapes (untextured triangles, whose pixels the renderer fills already multiplied by
// their alpha, so no channel is above it) are blended by another formula, exact where copies
// shift: per channel s + d * (255 - a) / 255.
//
// A source may be tinted on the way: byte k of each of its pixels is multiplied by byte k of
// the tint and divided by 255 exactly (the renderer's colour and alpha modulation), so a copy
// faded to a new alpha every frame is blended from its untinted pixels without a tinted copy.
struct PixelBlend {
    static constexpr uint32_t NO_TINT = 0xFFFFFFFFu;
    enum class Formula : uint8_t { Copy, Fill };
    // The tint of a colour for pixels of layout `f` (its factors by the pixel's byte).
    static uint32_t TintOf(const SDL_PixelFormat& f, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // Whether Blend gives the renderer's own pixels from `source` onto `target`.
    static bool Supports(const SDL_Surface* source, const SDL_Surface* target);
    static bool Supports(const SDL_PixelFormat& source, const SDL_PixelFormat& target);
    // `width` x `height` pixels of `source` from (sx, sy), tinted, onto `target` at (tx, ty);
    // both inside.
    static void Blend(const SDL_Surface* source, int sx, int sy, SDL_Surface* target, int tx, int ty, int width, int height,
                      uint32_t tint = NO_TINT, Formula formula = Formula::Copy);

    // The ways a row is blended, all with the same pixels: one pixel at a time, four (SSE2, in
    // every x86-64) or eight (AVX2, where the CPU has it). Blend takes the widest there is.
    enum class Path : uint8_t { Plain, Four, Eight };
    static bool Available(Path path);
    static Path Widest();
    // `count` pixels of `src` onto `dst`; the source's alpha is its byte at bit `alphaShift`.
    static void BlendRow(Path path, const uint32_t* src, uint32_t* dst, int count, int alphaShift, uint32_t tint = NO_TINT,
                         Formula formula = Formula::Copy);
    // `height` rows of `width` pixels; each pitch is the bytes from one row to the next.
    static void BlendRect(Path path, const uint32_t* src, ptrdiff_t srcPitch, uint32_t* dst, ptrdiff_t dstPitch, int width,
                          int height, int alphaShift, uint32_t tint = NO_TINT, Formula formula = Formula::Copy);
};

}  // namespace engine::platform::sdl
