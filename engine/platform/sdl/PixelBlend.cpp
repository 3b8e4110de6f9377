#include "engine/platform/sdl/PixelBlend.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::platform::sdl {

namespace {

inline uint32_t BlendPixel(uint32_t s, uint32_t d, uint32_t amask, int ashift) {
    const uint32_t a = (s & amask) >> ashift;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sv = (s >> shift) & 0xFFu, dv = (d >> shift) & 0xFFu;
        const uint32_t m = shift == ashift ? 255u : a;
        out |= (((sv * m) >> 8) + ((dv * (255u - a)) >> 8)) << shift;
    }
    return out;
}

void BlendRow(const uint32_t* src, uint32_t* dst, int count, uint32_t amask, int ashift) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i amaskv = _mm_set1_epi32(static_cast<int>(amask));
    const __m128i full = _mm_set1_epi32(255);
    const __m128i ff16 = _mm_set1_epi16(0xFF);
    // 0xFF in the alpha channel's 16-bit lane of each of two pixels.
    const __m128i alphaLane = _mm_set1_epi64x(static_cast<long long>(uint64_t{0xFF} << (static_cast<unsigned>(ashift) / 8 * 16)));
    const __m128i shiftv = _mm_cvtsi32_si128(ashift);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_srl_epi32(_mm_and_si128(s, amaskv), shiftv);  // 0..255 per pixel
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i opaque = _mm_cmpeq_epi32(a, full);
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16);            // two pixels, a in all four lanes
        const __m128i aHi = _mm_unpackhi_epi32(a16, a16);
        auto half = [&](__m128i sv, __m128i dv, __m128i av) {
            const __m128i m = _mm_or_si128(av, alphaLane);
            const __m128i inv = _mm_xor_si128(av, ff16);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sv, m), 8), _mm_srli_epi16(_mm_mullo_epi16(dv, inv), 8));
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLo);
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHi);
        __m128i out = _mm_packus_epi16(lo, hi);
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i], amask, ashift);
}

bool ChannelPerByte(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rshift % 8 == 0 && f.Gshift % 8 == 0 && f.Bshift % 8 == 0 && f.Rloss == 0 && f.Gloss == 0 &&
           f.Bloss == 0;
}

}  // namespace

bool PixelBlend::Supports(const SDL_Surface* source, const SDL_Surface* target) {
    return source != nullptr && target != nullptr && Supports(*source->format, *target->format);
}

bool PixelBlend::Supports(const SDL_PixelFormat& s, const SDL_PixelFormat& t) {
    return ChannelPerByte(s) && ChannelPerByte(t) && s.Amask != 0 && s.Ashift % 8 == 0 && s.Aloss == 0 && s.Rmask == t.Rmask &&
           s.Gmask == t.Gmask && s.Bmask == t.Bmask;
}

void PixelBlend::Blend(const SDL_Surface* source, int sx, int sy, SDL_Surface* target, int tx, int ty, int width, int height) {
    const SDL_PixelFormat& f = *source->format;
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                            static_cast<ptrdiff_t>(sy + y) * source->pitch) +
                          sx;
        auto* dst =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(ty + y) * target->pitch) +
            tx;
        BlendRow(src, dst, width, f.Amask, f.Ashift);
    }
}

}  // namespace engine::platform::sdl
