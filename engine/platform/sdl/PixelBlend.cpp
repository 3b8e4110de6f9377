/*
 * Blends 32-bit pixels with alpha over others, optionally multiplying the source by a tint first,
 * one, four or eight pixels at a time. Blend turns surfaces into pointers and picks the widest
 * path, BlendRect falls back to Plain when the CPU lacks the path asked for, and BlendRectOn hands
 * the rectangle to BlendEights or walks its rows through BlendOn. BlendPixel defines the
 * arithmetic; the vector code repeats its sums and its rounding, so a change to one has to be made
 * in all of them. Two formulas exist, chosen by the Fill template argument.
 */
#include "engine/platform/sdl/PixelBlend.h"

#include <cstring>

#include <SDL.h>

#if defined(__SSE2__)
#include <immintrin.h>
// Defined when the build targets SSE2, so the four-pixel path needs no check at run time; AVX2 is
// compiled per function and does need one.
#define LB_PIXELBLEND_X86 1
#endif

namespace engine::platform::sdl {

namespace {

// v * f / 255 exactly, for bytes v and f.
inline uint32_t Scale(uint32_t v, uint32_t f) { return (v * f * 0x8081u) >> 23; }

// Multiplies byte by byte without knowing which channel is which, so the tint must have the
// pixel's own layout, as TintOf builds it. A factor of 255 leaves its byte unchanged, and 200 with
// a factor of 128 gives 100.
inline uint32_t TintPixel(uint32_t s, uint32_t tint) {
    return Scale(s & 0xFFu, tint & 0xFFu) | Scale(s >> 8 & 0xFFu, tint >> 8 & 0xFFu) << 8 |
           Scale(s >> 16 & 0xFFu, tint >> 16 & 0xFFu) << 16 | Scale(s >> 24, tint >> 24) << 24;
}

// Fill takes a source already multiplied by its alpha and adds d * (255 - a) / 255; the other
// formula multiplies the source here and drops the low 8 bits of both products. With a = 128,
// source 200 and target 100, the latter gives 100 + 49 = 149. For Fill the sum fits its byte as
// long as no source channel exceeds the pixel's alpha.
template <bool Fill>
inline uint32_t BlendPixel(uint32_t s, uint32_t d, int ashift) {
    const uint32_t a = s >> ashift & 0xFFu;
    // The two early returns matter for the result, not just for speed: shifting by 8 instead of
    // dividing by 255 would turn an untouched 200 into 200 * 255 >> 8 = 199. The vector paths keep
    // them as the clear and opaque masks.
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sv = (s >> shift) & 0xFFu, dv = (d >> shift) & 0xFFu;
        // The source's alpha byte is weighted by 255, not by itself, or it would be multiplied by
        // alpha twice.
        const uint32_t m = shift == ashift ? 255u : a;
        out |= (Fill ? sv + Scale(dv, 255u - a) : ((sv * m) >> 8) + ((dv * (255u - a)) >> 8)) << shift;
    }
    return out;
}

template <bool Fill>
void BlendPlain(const uint32_t* src, uint32_t* dst, int count, int ashift, uint32_t tint) {
    if (tint == PixelBlend::NO_TINT) {
        for (int i = 0; i < count; ++i) dst[i] = BlendPixel<Fill>(src[i], dst[i], ashift);
    } else {
        // The tint comes first because the blend reads its alpha from the tinted pixel: an opaque
        // pixel under a half-transparent tint has to blend as half transparent.
        for (int i = 0; i < count; ++i) dst[i] = BlendPixel<Fill>(TintPixel(src[i], tint), dst[i], ashift);
    }
}

#if defined(LB_PIXELBLEND_X86)

// The tint's factors in the 16-bit lanes of two pixels.
inline long long TintLanes(uint32_t tint) {
    // Byte n moves to lane n, matching a pixel unpacked with zeros: 0x80402010 becomes
    // 0x0080004000200010.
    const uint64_t t = tint;
    return static_cast<long long>((t & 0xFFu) | (t >> 8 & 0xFFu) << 16 | (t >> 16 & 0xFFu) << 32 | (t >> 24) << 48);
}
// 0xFF in the alpha channel's 16-bit lane of each of two pixels.
inline long long AlphaLanes(int ashift) {
    // A shift of 24 is byte 3, so the mask starts at bit 48; a shift of 0 leaves it in the lowest
    // lane.
    return static_cast<long long>(uint64_t{0xFF} << (static_cast<unsigned>(ashift) / 8 * 16));
}

// Four pixels at a time; returns how many it did (a multiple of four). Products shifted down
// by 8 are taken as the high half of (v << 8) * m, which unpacking v above a zero byte gives;
// t / 255 = (t * 0x8081) >> 23 exactly for t = v * f.
template <bool Fill>
int BlendFours(const uint32_t* src, uint32_t* dst, int count, int ashift, uint32_t tint) {
    const bool tinted = tint != PixelBlend::NO_TINT;
    const __m128i zero = _mm_setzero_si128();
    const __m128i amaskv = _mm_set1_epi32(static_cast<int>(0xFFu << ashift));
    const __m128i ff16 = _mm_set1_epi16(0xFF);
    const __m128i exact = _mm_set1_epi16(static_cast<int16_t>(0x8081));
    const __m128i factors = _mm_set1_epi64x(TintLanes(tint));
    const __m128i alphaLane = _mm_set1_epi64x(AlphaLanes(ashift));
    const __m128i shiftv = _mm_cvtsi32_si128(ashift);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (tinted) {
            // A product of two bytes is at most 65025 and fits an unsigned 16-bit lane. The high
            // half of its product with 0x8081 is already shifted by 16, and 7 more make the 23
            // that Scale uses.
            const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factors);
            const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factors);
            s = _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(lo, exact), 7), _mm_srli_epi16(_mm_mulhi_epu16(hi, exact), 7));
        }
        const __m128i alpha = _mm_and_si128(s, amaskv);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
        // Four clear pixels leave the target as it is, so it is neither read nor written.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i opaque = _mm_cmpeq_epi32(alpha, amaskv);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i a = _mm_srl_epi32(alpha, shiftv);              // 0..255 per pixel
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // a in both halves
        const __m128i aLo = _mm_unpacklo_epi32(a16, a16);            // two pixels, a in all four lanes
        const __m128i aHi = _mm_unpackhi_epi32(a16, a16);
        __m128i lo, hi;
        if constexpr (Fill) {
            // d * (255 - a) / 255 exactly, onto the shape's own (already multiplied) pixel.
            const auto part = [&](__m128i v, __m128i m) {
                // The low half of v * m loses nothing, since both are bytes; the rest is the same
                // division by 255 as in the tint.
                return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(v, m), exact), 7);
            };
            // For a byte, a xor 0xFF is 255 - a, which spares a subtraction.
            lo = _mm_add_epi16(_mm_unpacklo_epi8(s, zero), part(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(aLo, ff16)));
            hi = _mm_add_epi16(_mm_unpackhi_epi8(s, zero), part(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(aHi, ff16)));
        } else {
            // Unpacking with zero first puts the pixel's byte in the high half of its lane: 200
            // becomes 51200, and 51200 * 128 >> 16 is 100, the same as 200 * 128 >> 8. Or-ing in
            // alphaLane raises the alpha lane's factor to 255, as m does in BlendPixel.
            lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), _mm_or_si128(aLo, alphaLane)),
                               _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d), _mm_xor_si128(aLo, ff16)));
            hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), _mm_or_si128(aHi, alphaLane)),
                               _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d), _mm_xor_si128(aHi, ff16)));
        }
        __m128i out = _mm_packus_epi16(lo, hi);
        // In a mixed group the sums also ran over opaque and clear pixels and may be one too low
        // there, so those take the source or the target as it stands.
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    // Up to three pixels may be left over; BlendOn deals with them.
    return i;
}

// The same eight pixels at a time (each 128-bit half as BlendFours does it), a whole rectangle
// per call so its constants are set up once; each pixel's alpha is spread over its 16-bit lanes
// by a byte shuffle. A row's last pixels are loaded and stored under a mask: the lanes past the
// row read as clear and are not written.
struct Eights {
    // spreadLo and spreadHi are shuffle patterns for the pixels that unpacklo and unpackhi pick,
    // so alphas and channels line up lane by lane.
    __m256i zero, amaskv, ff16, exact, factors, alphaLane, spreadLo, spreadHi;
    // Where the source is opaque, a tinted pixel's alpha is the tint's: its factors, and 255 less them.
    __m256i solid, solidRest;
    // A tint to black gives every opaque source pixel one colour: its share of the blend.
    __m256i blackShare;
    // True when the tint's colour bytes are all zero, whatever its alpha; blackShare is read only
    // then.
    bool black;
};

template <bool Tinted>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i TintEight(__m256i s, const Eights& k) {
    // Unpacking and packing both work within each 128-bit half, so the pixels come out of the pack
    // in their first order without a permute.
    if constexpr (!Tinted) return s;
    const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, k.zero), k.factors);
    const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, k.zero), k.factors);
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(lo, k.exact), 7),
                               _mm256_srli_epi16(_mm256_mulhi_epu16(hi, k.exact), 7));
}

// Eight tinted source pixels `s` over `d`, whatever their alphas.
template <bool Fill>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BlendEight(__m256i s, __m256i d, __m256i opaque, __m256i clear,
                                                                      const Eights& k) {
    // Reads alpha from the tinted pixel, so s must have been through TintEight already; opaque and
    // clear must be made from that same s.
    const __m256i aLo = _mm256_shuffle_epi8(s, k.spreadLo);
    const __m256i aHi = _mm256_shuffle_epi8(s, k.spreadHi);
    __m256i lo, hi;
    if constexpr (Fill) {
        const __m256i iLo = _mm256_xor_si256(aLo, k.ff16), iHi = _mm256_xor_si256(aHi, k.ff16);
        lo = _mm256_add_epi16(
            _mm256_unpacklo_epi8(s, k.zero),
            _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, k.zero), iLo), k.exact), 7));
        hi = _mm256_add_epi16(
            _mm256_unpackhi_epi8(s, k.zero),
            _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, k.zero), iHi), k.exact), 7));
    } else {
        lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(k.zero, s), _mm256_or_si256(aLo, k.alphaLane)),
                              _mm256_mulhi_epu16(_mm256_unpacklo_epi8(k.zero, d), _mm256_xor_si256(aLo, k.ff16)));
        hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(k.zero, s), _mm256_or_si256(aHi, k.alphaLane)),
                              _mm256_mulhi_epu16(_mm256_unpackhi_epi8(k.zero, d), _mm256_xor_si256(aHi, k.ff16)));
    }
    __m256i out = _mm256_packus_epi16(lo, hi);
    // Opaque pixels take s and clear ones d, for the same rounding reason as in BlendFours.
    out = _mm256_blendv_epi8(out, s, opaque);
    return _mm256_blendv_epi8(out, d, clear);
}

// Eight opaque source pixels `raw`, tinted to the tint's alpha (neither clear nor opaque), over
// `d`: the same sums as BlendEight without looking at each pixel's alpha, and without packing
// the tinted pixels between the tint and the blend.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BlendSolidEight(__m256i raw, __m256i d, const Eights& k) {
    // With black, the tinted colour bytes are 0 and the alpha is the tint's own, so the source's
    // part is a constant and raw need not be read.
    if (k.black) {
        return _mm256_packus_epi16(
            _mm256_add_epi16(k.blackShare, _mm256_mulhi_epu16(_mm256_unpacklo_epi8(k.zero, d), k.solidRest)),
            _mm256_add_epi16(k.blackShare, _mm256_mulhi_epu16(_mm256_unpackhi_epi8(k.zero, d), k.solidRest)));
    }
    // An opaque alpha times the tint's, divided by 255, is exactly the tint's alpha, which is why
    // solid and solidRest can stand in for factors taken from each pixel.
    const __m256i tLo =
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(raw, k.zero), k.factors), k.exact), 7);
    const __m256i tHi =
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(raw, k.zero), k.factors), k.exact), 7);
    // Shifting the lane left by 8 does what unpacking above a zero byte does in BlendEight, so the
    // high half is again the product shifted down by 8.
    const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(tLo, 8), k.solid),
                                        _mm256_mulhi_epu16(_mm256_unpacklo_epi8(k.zero, d), k.solidRest));
    const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(tHi, 8), k.solid),
                                        _mm256_mulhi_epu16(_mm256_unpackhi_epi8(k.zero, d), k.solidRest));
    return _mm256_packus_epi16(lo, hi);
}

// Fill and Tinted are template arguments so that the inner loop carries no test for either. Call
// it only where Available reports the Eight path, as the function is compiled for AVX2 whatever
// the rest of the build targets.
template <bool Fill, bool Tinted>
[[gnu::target("avx2")]] void BlendEights(const uint8_t* src, ptrdiff_t srcPitch, uint8_t* dst, ptrdiff_t dstPitch, int width,
                                         int height, int ashift, uint32_t tint) {
    Eights k{};
    k.zero = _mm256_setzero_si256();
    k.amaskv = _mm256_set1_epi32(static_cast<int>(0xFFu << ashift));
    k.ff16 = _mm256_set1_epi16(0xFF);
    k.exact = _mm256_set1_epi16(static_cast<int16_t>(0x8081));
    k.factors = _mm256_set1_epi64x(TintLanes(tint));
    k.alphaLane = _mm256_set1_epi64x(AlphaLanes(ashift));
    // Byte k of each pixel's alpha into its four 16-bit lanes (0x80: zero).
    const auto spread = [ashift](int first) {
        // With alpha in byte 3, pixel 1 gives index 7 and the pattern 0x8007800780078007: the low
        // byte of each lane picks the alpha, the high byte becomes zero.
        uint64_t lanes = 0;
        for (int lane = 0; lane < 4; ++lane)
            lanes |= (uint64_t{0x80} << 8 | static_cast<uint64_t>(first * 4 + ashift / 8)) << (16 * lane);
        return static_cast<long long>(lanes);
    };
    // The shuffle counts bytes within each 128-bit half, so both halves get the same pattern.
    k.spreadLo = _mm256_setr_epi64x(spread(0), spread(1), spread(0), spread(1));
    k.spreadHi = _mm256_setr_epi64x(spread(2), spread(3), spread(2), spread(3));
    const uint32_t tintAlpha = tint >> ashift & 0xFFu;
    const uint64_t alphaLanes = static_cast<uint64_t>(AlphaLanes(ashift));
    // The multiplication copies the tint's alpha into four lanes, then the alpha lane is replaced
    // by 255, the weight that the source's own alpha has in BlendPixel.
    k.solid = _mm256_set1_epi64x(static_cast<long long>((0x0001000100010001ull * tintAlpha & ~alphaLanes) | alphaLanes));
    k.solidRest = _mm256_set1_epi16(static_cast<int16_t>(255u - tintAlpha));
    k.black = (tint & ~(0xFFu << ashift)) == 0;
    // Dividing the mask by 0xFF leaves a 1 in the alpha lane, which the product turns into the
    // share: for a tint alpha of 128 that is 128 * 255 >> 8 = 127.
    k.blackShare = _mm256_set1_epi64x(static_cast<long long>(alphaLanes / 0xFF * ((tintAlpha << 8) * 255u >> 16)));
    // Opaque source pixels tinted to a partial alpha take the short way.
    const bool solidBlends = !Fill && Tinted && tintAlpha != 0 && tintAlpha != 255;
    const int full = width & ~7;
    // For a width of 13, full is 8 and the first five lanes are set; they select pixels 8 to 12.
    const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(width - full), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const int*>(src + y * srcPitch);
        auto* to = reinterpret_cast<int*>(dst + y * dstPitch);
        for (int i = 0; i < full; i += 8) {
            const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
            // Tests alpha before the tint, since it is the untinted pixels that have to be opaque
            // here; -1 means that all 32 bytes matched.
            if (solidBlends && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(raw, k.amaskv), k.amaskv)) == -1) {
                const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), BlendSolidEight(raw, d, k));
                continue;
            }
            const __m256i s = TintEight<Tinted>(raw, k);
            const __m256i alpha = _mm256_and_si256(s, k.amaskv);
            const __m256i clear = _mm256_cmpeq_epi32(alpha, k.zero);
            if (_mm256_movemask_epi8(clear) == -1) continue;
            const __m256i opaque = _mm256_cmpeq_epi32(alpha, k.amaskv);
            if (_mm256_movemask_epi8(opaque) == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), s);
                continue;
            }
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), BlendEight<Fill>(s, d, opaque, clear, k));
        }
        if (full == width) continue;
        // The masked load does not touch memory past the row, which matters on a surface's last
        // row. The shortcuts are left out here, as BlendEight gives the same pixels through its
        // masks.
        const __m256i s = TintEight<Tinted>(_mm256_maskload_epi32(from + full, tail), k);
        const __m256i d = _mm256_maskload_epi32(to + full, tail);
        const __m256i alpha = _mm256_and_si256(s, k.amaskv);
        const __m256i out = BlendEight<Fill>(s, d, _mm256_cmpeq_epi32(alpha, k.amaskv), _mm256_cmpeq_epi32(alpha, k.zero), k);
        _mm256_maskstore_epi32(to + full, tail, out);
    }
}

#endif

// A row on a path the CPU has, one or four pixels at a time.
template <bool Fill>
void BlendOn(PixelBlend::Path path, const uint32_t* src, uint32_t* dst, int count, int ashift, uint32_t tint) {
#if defined(LB_PIXELBLEND_X86)
    if (path == PixelBlend::Path::Plain) {
        BlendPlain<Fill>(src, dst, count, ashift, tint);
        return;
    }
    // Seven pixels make one group of four here and three through the buffers below; reading a full
    // group at the end would run past the row.
    const int done = BlendFours<Fill>(src, dst, count, ashift, tint);
    const int left = count - done;
    if (left == 0) return;
    // The row's end through a vector of its own: clear pixels past it leave its copy as it was.
    uint32_t s[4] = {}, d[4] = {};
    std::memcpy(s, src + done, static_cast<size_t>(left) * 4);
    std::memcpy(d, dst + done, static_cast<size_t>(left) * 4);
    BlendFours<Fill>(s, d, 4, ashift, tint);
    std::memcpy(dst + done, d, static_cast<size_t>(left) * 4);
#else
    (void)path;
    BlendPlain<Fill>(src, dst, count, ashift, tint);
#endif
}

// A rectangle (pitches in bytes) on a path the CPU has.
template <bool Fill>
void BlendRectOn(PixelBlend::Path path, const uint32_t* src, ptrdiff_t srcPitch, uint32_t* dst, ptrdiff_t dstPitch, int width,
                 int height, int ashift, uint32_t tint) {
    // Empty or negative sizes draw nothing, so the code below may count on at least one pixel.
    if (width <= 0 || height <= 0) return;
#if defined(LB_PIXELBLEND_X86)
    if (path == PixelBlend::Path::Eight) {
        const auto* s = reinterpret_cast<const uint8_t*>(src);
        auto* d = reinterpret_cast<uint8_t*>(dst);
        if (tint == PixelBlend::NO_TINT) {
            BlendEights<Fill, false>(s, srcPitch, d, dstPitch, width, height, ashift, tint);
        } else {
            BlendEights<Fill, true>(s, srcPitch, d, dstPitch, width, height, ashift, tint);
        }
        return;
    }
#endif
    for (int y = 0; y < height; ++y) {
        // Pitches are in bytes and may be more than width * 4, hence the step through byte
        // pointers before the cast back to pixels.
        BlendOn<Fill>(path, reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(src) + y * srcPitch),
                      reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + y * dstPitch), width, ashift, tint);
    }
}

// Looks at the colour channels only: whole bytes at byte positions, with no bits lost. A 10-bit
// red at shift 20 fails, since 20 is not a multiple of 8. Supports checks the source's alpha
// itself.
bool ChannelPerByte(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rshift % 8 == 0 && f.Gshift % 8 == 0 && f.Bshift % 8 == 0 && f.Rloss == 0 && f.Gloss == 0 &&
           f.Bloss == 0;
}

}  // namespace

// In ARGB8888, r = 0x10, g = 0x20, b = 0x40 and a = 0x80 give 0x80102040. A format without alpha
// ignores a and keeps NO_TINT's byte there.
uint32_t PixelBlend::TintOf(const SDL_PixelFormat& f, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint32_t tint = NO_TINT;
    auto put = [&](int shift, uint8_t v) {
        // Rounds down to a byte position and keeps it under 32, so the shifts below stay defined
        // for whatever shift a format holds.
        const unsigned at = static_cast<unsigned>(shift) / 8 * 8 & 31u;
        tint = (tint & ~(0xFFu << at)) | uint32_t{v} << at;
    };
    put(f.Rshift, r);
    put(f.Gshift, g);
    put(f.Bshift, b);
    if (f.Amask != 0) put(f.Ashift, a);
    return tint;
}

bool PixelBlend::Supports(const SDL_Surface* source, const SDL_Surface* target) {
    return source != nullptr && target != nullptr && Supports(*source->format, *target->format);
}

// The source must have alpha, the target need not. With colour masks equal and a byte to each
// channel, the fourth byte lies in the same place in both, so pixels can be combined without
// moving channels.
bool PixelBlend::Supports(const SDL_PixelFormat& s, const SDL_PixelFormat& t) {
    return ChannelPerByte(s) && ChannelPerByte(t) && s.Amask != 0 && s.Ashift % 8 == 0 && s.Aloss == 0 && s.Rmask == t.Rmask &&
           s.Gmask == t.Gmask && s.Bmask == t.Bmask;
}

bool PixelBlend::Available(Path path) {
#if defined(LB_PIXELBLEND_X86)
    if (path == Path::Eight) {
        // The CPU is asked once; later calls reuse the answer.
        static const bool avx2 = __builtin_cpu_supports("avx2");
        return avx2;
    }
    return true;
#else
    return path == Path::Plain;
#endif
}

PixelBlend::Path PixelBlend::Widest() {
    static const Path widest = Available(Path::Eight) ? Path::Eight : Available(Path::Four) ? Path::Four : Path::Plain;
    return widest;
}

void PixelBlend::BlendRow(Path path, const uint32_t* src, uint32_t* dst, int count, int alphaShift, uint32_t tint,
                          Formula formula) {
    // With a single row the pitches are never stepped by, so 0 will do.
    BlendRect(path, src, 0, dst, 0, count, 1, alphaShift, tint, formula);
}

void PixelBlend::BlendRect(Path path, const uint32_t* src, ptrdiff_t srcPitch, uint32_t* dst, ptrdiff_t dstPitch, int width,
                           int height, int alphaShift, uint32_t tint, Formula formula) {
    // Running AVX2 code on a CPU without it would stop the program, so a path that is missing
    // becomes Plain, which gives the same blend more slowly.
    const Path on = Available(path) ? path : Path::Plain;
    if (formula == Formula::Fill) {
        BlendRectOn<true>(on, src, srcPitch, dst, dstPitch, width, height, alphaShift, tint);
    } else {
        BlendRectOn<false>(on, src, srcPitch, dst, dstPitch, width, height, alphaShift, tint);
    }
}

// The caller must have checked the pair with Supports and cut the rectangle to lie inside both
// surfaces, with their pixels accessible. The tint has to be in the source's layout.
void PixelBlend::Blend(const SDL_Surface* source, int sx, int sy, SDL_Surface* target, int tx, int ty, int width, int height,
                       uint32_t tint, Formula formula) {
    // The row is found in bytes and the column added after the cast, in pixels.
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                                        static_cast<ptrdiff_t>(sy) * source->pitch) +
                      sx;
    auto* dst =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(ty) * target->pitch) + tx;
    BlendRect(Widest(), src, source->pitch, dst, target->pitch, width, height, source->format->Ashift, tint, formula);
}

}  // namespace engine::platform::sdl
