#include "engine/platform/sdl/LinearStretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#define LB_STRETCH_X86 1
#endif

namespace engine::platform::sdl {
namespace {

uint32_t* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

bool RowsUniform(const SDL_Surface* s, const SDL_Rect& from) {
    for (int y = from.y; y < from.y + from.h; ++y) {
        const uint32_t* row = Row(s, y) + from.x;
        if (std::find_if(row + 1, row + from.w, [first = row[0]](uint32_t p) { return p != first; }) != row + from.w)
            return false;
    }
    return true;
}

#if defined(LB_STRETCH_X86)

// Where one output line (a row or a column) of SDL's linear stretch reads: it blends source
// lines `first` and `first + 1` with the second weighing `weight` 128ths. At either end it
// reads one line only (`pair` false: the first line at full weight, or the last).
struct Tap {
    int first = 0;
    int weight = 0;
    bool pair = false;
};

// SDL's sampling positions: a 16.16 step from the first output pixel's centre, rounded as it
// rounds them; positions before the first source line or past the last but one are ends.
void Taps(int sourceCount, int targetCount, std::vector<Tap>& taps) {
    const auto step = static_cast<int32_t>((static_cast<uint32_t>(sourceCount) << 16) / static_cast<uint32_t>(targetCount));
    const int64_t start = ((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    taps.resize(static_cast<size_t>(targetCount));
    for (int i = 0; i < targetCount; ++i) {
        const int64_t at = start + static_cast<int64_t>(i) * step;
        Tap& tap = taps[static_cast<size_t>(i)];
        if (at < 0) {
            tap = Tap{0, 0, false};
            continue;
        }
        const auto index = static_cast<int>(static_cast<uint32_t>(at) >> 16);
        if (index > sourceCount - 2) {
            tap = Tap{sourceCount - 1, 0, false};
            continue;
        }
        tap = Tap{index, static_cast<int>((static_cast<uint32_t>(at) >> 9) & 127u), true};
    }
}

// One output row: the two source rows blended down (each channel times 128ths, kept whole),
// then pairs of those across, shifted down by 14 bits.
class RowStretcher {
public:
    RowStretcher(const SDL_Surface* source, const SDL_Rect& from, int targetW) : _source(source), _from(from) {
        Taps(from.w, targetW, _columns);
        _left.resize(_columns.size());
        _weights.resize(_columns.size());
        for (size_t j = 0; j < _columns.size(); ++j) {
            const Tap& t = _columns[j];
            // An end reads the first pair at no weight, or the last pair at full weight.
            _left[j] = t.pair ? t.first : (t.first == 0 ? 0 : from.w - 2);
            const int w = t.pair ? t.weight : (t.first == 0 ? 0 : 128);
            _weights[j] = static_cast<uint32_t>(128 - w) | static_cast<uint32_t>(w) << 16;
        }
        _down.resize(static_cast<size_t>(from.w) * 4 + 8);
    }

    void Stretch(const Tap& tap, uint32_t* out) {
        const uint32_t* a = Row(_source, _from.y + tap.first) + _from.x;
        const uint32_t* b = tap.pair ? Row(_source, _from.y + tap.first + 1) + _from.x : a;
        Down(a, b, tap.pair ? tap.weight : 0);
        Across(out);
    }

private:
    void Down(const uint32_t* a, const uint32_t* b, int weight) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i wa = _mm_set1_epi16(static_cast<int16_t>(128 - weight));
        const __m128i wb = _mm_set1_epi16(static_cast<int16_t>(weight));
        int x = 0;
        for (; x + 2 <= _from.w; x += 2) {
            const __m128i pa = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + x)), zero);
            const __m128i pb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&_down[static_cast<size_t>(x) * 4]),
                             _mm_add_epi16(_mm_mullo_epi16(pa, wa), _mm_mullo_epi16(pb, wb)));
        }
        for (; x < _from.w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const uint32_t va = a[x] >> (8 * c) & 0xFFu, vb = b[x] >> (8 * c) & 0xFFu;
                _down[static_cast<size_t>(x) * 4 + static_cast<size_t>(c)] =
                    static_cast<uint16_t>(va * static_cast<uint32_t>(128 - weight) + vb * static_cast<uint32_t>(weight));
            }
        }
    }

    void Across(uint32_t* out) const {
        const size_t count = _columns.size();
        for (size_t j = 0; j < count; ++j) {
            // Both pixels' channels, interleaved (a0 b0 a1 b1 ...), times their weights, summed.
            const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&_down[static_cast<size_t>(_left[j]) * 4]));
            const __m128i mixed = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
            const __m128i sums = _mm_madd_epi16(mixed, _mm_set1_epi32(static_cast<int>(_weights[j])));
            const __m128i narrow = _mm_packs_epi32(_mm_srli_epi32(sums, 14), zero());
            out[j] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(narrow, narrow)));
        }
    }
    static __m128i zero() { return _mm_setzero_si128(); }

    const SDL_Surface* _source;
    SDL_Rect _from;
    std::vector<Tap> _columns;
    std::vector<int> _left;          // the pair of source pixels an output pixel blends starts here
    std::vector<uint32_t> _weights;  // their weights, 128ths, in the low and high 16 bits
    std::vector<uint16_t> _down;     // the row blended down, four channels a pixel
};

// Rows are blended down only where the two rows they read differ; an output row reading two
// equal rows (or one, at the ends) is the same whatever its weight, so it is copied from the
// last one made from the same pixels.
void StretchRows(const SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target) {
    std::vector<Tap> rows;
    Taps(from.h, target->h, rows);
    RowStretcher stretcher(source, from, target->w);
    const size_t rowBytes = static_cast<size_t>(from.w) * 4;
    auto sourceRow = [&](int y) { return Row(source, from.y + y) + from.x; };
    const uint32_t* lastA = nullptr;
    const uint32_t* lastB = nullptr;
    int lastWeight = -1;
    const uint32_t* lastOut = nullptr;
    for (int i = 0; i < target->h; ++i) {
        Tap tap = rows[static_cast<size_t>(i)];
        if (tap.pair && std::memcmp(sourceRow(tap.first), sourceRow(tap.first + 1), rowBytes) == 0)
            tap = Tap{tap.first, 0, false};
        const uint32_t* a = sourceRow(tap.first);
        const uint32_t* b = tap.pair ? sourceRow(tap.first + 1) : a;
        const int weight = tap.pair ? tap.weight : 0;
        uint32_t* out = Row(target, i);
        const bool same = lastOut != nullptr && weight == lastWeight && (a == lastA || std::memcmp(a, lastA, rowBytes) == 0) &&
                          (b == lastB || std::memcmp(b, lastB, rowBytes) == 0);
        if (same) {
            std::memcpy(out, lastOut, static_cast<size_t>(target->w) * 4);
            continue;
        }
        stretcher.Stretch(tap, out);
        lastA = a, lastB = b, lastWeight = weight, lastOut = out;
    }
}

// Whether this build's stretch gives SDL's pixels here (SDL picks its own way by the CPU),
// checked once on small images of every kind of line: ends, pairs, up and down.
bool MatchesSdl() {
    static const bool matches = [] {
        struct Size {
            int sw, sh, tw, th;
        };
        const Size sizes[] = {{7, 5, 23, 17}, {19, 13, 6, 9}, {2, 2, 5, 3}, {5, 9, 5, 9}};
        uint32_t seed = 12345;
        bool same = true;
        for (const Size& z : sizes) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, z.sw, z.sh, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, z.tw, z.th, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, z.tw, z.th, 32, SDL_PIXELFORMAT_ARGB8888);
            if (source != nullptr && mine != nullptr && sdl != nullptr) {
                for (int y = 0; y < z.sh; ++y) {
                    for (int x = 0; x < z.sw; ++x) {
                        seed = seed * 1103515245u + 12345u;
                        Row(source, y)[x] = seed ^ (seed >> 13);
                    }
                }
                const SDL_Rect from{0, 0, z.sw, z.sh};
                StretchRows(source, from, mine);
                same = same && SDL_SoftStretchLinear(source, &from, sdl, nullptr) == 0;
                for (int y = 0; y < z.th && same; ++y)
                    same = std::memcmp(Row(mine, y), Row(sdl, y), static_cast<size_t>(z.tw) * 4) == 0;
            } else {
                same = false;
            }
            SDL_FreeSurface(sdl);
            SDL_FreeSurface(mine);
            SDL_FreeSurface(source);
        }
        return same;
    }();
    return matches;
}

#endif

}  // namespace

bool LinearStretchMatchesSdl() {
#if defined(LB_STRETCH_X86)
    return MatchesSdl();
#else
    return false;
#endif
}

bool LinearStretch(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target) {
    constexpr int COLUMN = 2;  // pixels; SDL's blends down a column do not depend on the width
    const bool inside = from.x >= 0 && from.y >= 0 && from.w > 1 && from.h > 0 && from.x + from.w <= source->w &&
                        from.y + from.h <= source->h && source->format->BytesPerPixel == 4 && target->w > COLUMN &&
                        target->format->format == source->format->format && !SDL_MUSTLOCK(source) && !SDL_MUSTLOCK(target);
    if (!inside) return SDL_SoftStretchLinear(source, &from, target, nullptr) == 0;
    if (!RowsUniform(source, from)) {
#if defined(LB_STRETCH_X86)
        // Sizes SDL stretches (it refuses larger), and steps that stay within 32 bits.
        constexpr int MAX_SIDE = 8192;
        if (from.h > 1 && from.w <= MAX_SIDE && from.h <= MAX_SIDE && target->w <= MAX_SIDE * 4 && target->h <= MAX_SIDE * 4 &&
            MatchesSdl()) {
            StretchRows(source, from, target);
            return true;
        }
#endif
        return SDL_SoftStretchLinear(source, &from, target, nullptr) == 0;
    }
    SDL_Surface* column = SDL_CreateRGBSurfaceWithFormat(0, COLUMN, target->h, 32, target->format->format);
    if (column == nullptr) return SDL_SoftStretchLinear(source, &from, target, nullptr) == 0;
    const bool stretched = SDL_SoftStretchLinear(source, &from, column, nullptr) == 0;
    if (stretched) {
        for (int y = 0; y < target->h; ++y) {
            uint32_t* row = Row(target, y);
            std::fill(row, row + target->w, Row(column, y)[0]);
        }
    }
    SDL_FreeSurface(column);
    return stretched;
}

}  // namespace engine::platform::sdl
