#ifdef LETTERBREAK_HAS_SDL
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/PixelBlend.h"

using engine::platform::sdl::PixelBlend;

namespace {

// Random pixels, with clear, opaque and nearly so alphas common.
void Fill(SDL_Surface* s, std::mt19937& random) {
    std::uniform_int_distribution<uint32_t> any;
    const SDL_PixelFormat& f = *s->format;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = any(random);
            if (f.Amask != 0) {
                static constexpr uint32_t ALPHAS[] = {0, 255, 1, 254, 128};
                const uint32_t pick = any(random) % 10;
                const uint32_t a = pick < 5 ? ALPHAS[pick] : any(random) & 0xFFu;
                p = (p & ~f.Amask) | (a << f.Ashift);
            }
            row[x] = p;
        }
    }
}

uint32_t& Pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch)[x];
}

}  // namespace

// The blend must give exactly the software renderer's own pixels, in every output layout it is
// used with, on rows of any length and at any offset.
TEST(PixelBlendTest, GivesTheRenderersOwnBlendBitForBit) {
    struct Case {
        uint32_t source, target;
    };
    const Case cases[] = {
        {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ABGR8888},  // the offscreen
        {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888},    // an X11 window
        {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
        {SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGBX8888},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 37, 9, 32, c.source);
        SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, 41, 12, 32, c.target);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(mine, nullptr);
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 41, 12, 32, c.target);
        ASSERT_NE(sdl, nullptr);
        Fill(source, random);
        Fill(mine, random);
        for (int y = 0; y < mine->h; ++y) {  // the same starting pixels
            std::memcpy(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch,
                        static_cast<const uint8_t*>(mine->pixels) + y * mine->pitch, static_cast<size_t>(mine->w) * 4);
        }
        ASSERT_TRUE(PixelBlend::Supports(source, mine)) << SDL_GetPixelFormatName(c.target);
        // A part of the source at an offset, so rows start anywhere and end mid-vector.
        const SDL_Rect from{2, 1, 33, 7};
        SDL_Rect to{3, 2, 33, 7};
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(source, &from, sdl, &to), 0);
        PixelBlend::Blend(source, from.x, from.y, mine, 3, 2, from.w, from.h);
        int differing = 0;
        for (int y = 0; y < mine->h; ++y) {
            for (int x = 0; x < mine->w; ++x) {
                const auto at = [&](SDL_Surface* s) {
                    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
                };
                if (at(mine) != at(sdl) && differing++ < 3) {
                    ADD_FAILURE() << SDL_GetPixelFormatName(c.source) << " onto " << SDL_GetPixelFormatName(c.target) << " at "
                                  << x << "," << y << ": " << std::hex << at(mine) << ", the renderer's " << at(sdl);
                }
            }
        }
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(c.target);
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(mine);
        SDL_FreeSurface(source);
    }
}

// Tinted on the way, the blend must give what tinting a copy (v * f / 255 per channel, as the
// renderer's colour modulation) and blending that copy gives.
TEST(PixelBlendTest, ATintedBlendGivesTheTintedCopysBlendBitForBit) {
    const uint32_t layouts[] = {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA8888};
    const SDL_Color tints[] = {{255, 255, 255, 195}, {238, 228, 210, 255}, {92, 64, 110, 195}, {0, 0, 0, 29}, {255, 0, 128, 1}};
    std::mt19937 random(11);
    for (const uint32_t layout : layouts) {
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 29, 6, 32, layout);
        SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, 29, 6, 32, layout);
        SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, 29, 6, 32, layout);
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 29, 6, 32, layout);
        ASSERT_TRUE(source != nullptr && tinted != nullptr && mine != nullptr && sdl != nullptr);
        const SDL_PixelFormat& f = *source->format;
        for (const SDL_Color& c : tints) {
            Fill(source, random);
            Fill(mine, random);
            SDL_SetSurfaceBlendMode(mine, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(mine, nullptr, sdl, nullptr);  // both start from the same pixels
            for (int y = 0; y < source->h; ++y) {
                for (int x = 0; x < source->w; ++x) {
                    uint8_t r, g, b, a;
                    SDL_GetRGBA(Pixel(source, x, y), &f, &r, &g, &b, &a);
                    Pixel(tinted, x, y) =
                        SDL_MapRGBA(&f, static_cast<uint8_t>(r * c.r / 255), static_cast<uint8_t>(g * c.g / 255),
                                    static_cast<uint8_t>(b * c.b / 255), static_cast<uint8_t>(a * c.a / 255));
                }
            }
            SDL_SetSurfaceBlendMode(tinted, SDL_BLENDMODE_BLEND);
            ASSERT_EQ(SDL_BlitSurface(tinted, nullptr, sdl, nullptr), 0);
            PixelBlend::Blend(source, 0, 0, mine, 0, 0, source->w, source->h, PixelBlend::TintOf(f, c.r, c.g, c.b, c.a));
            int differing = 0;
            for (int y = 0; y < mine->h; ++y) {
                for (int x = 0; x < mine->w; ++x) differing += Pixel(mine, x, y) != Pixel(sdl, x, y);
            }
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(layout) << " tinted " << int{c.r} << "," << int{c.g} << ","
                                    << int{c.b} << "," << int{c.a};
        }
        for (SDL_Surface* s : {sdl, mine, tinted, source}) SDL_FreeSurface(s);
    }
}

// Every way of blending a row gives the same pixels: every source alpha over random colours,
// and runs of opaque ones, by both formulas, with and without a tint, for every row length up to a few vectors (so every tail), at every
// alpha position. The widest the CPU lacks is left out.
TEST(PixelBlendTest, EveryWayOfBlendingARowGivesTheSamePixels) {
    using Path = PixelBlend::Path;
    std::mt19937 random(3);
    std::uniform_int_distribution<uint32_t> any;
    std::vector<uint32_t> source(256 * 4), target(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = any(random);
        target[i] = any(random);
    }
    const uint32_t tints[] = {PixelBlend::NO_TINT, 0xC3FFFFFFu, 0xFFD2E4EEu, 0x1D000000u, 0x01800001u, 0x00FFFFFFu};
    std::vector<Path> paths{Path::Plain};
    for (const Path p : {Path::Four, Path::Eight}) {
        if (PixelBlend::Available(p)) paths.push_back(p);
    }
    EXPECT_TRUE(PixelBlend::Available(Path::Four));  // every x86-64 has SSE2
    for (const int ashift : {0, 8, 16, 24}) {
        // Each alpha 0..255 in turn, so every one meets each lane and every neighbour kind.
        std::vector<uint32_t> copied(source);
        for (size_t i = 0; i < copied.size(); ++i) {
            copied[i] = (copied[i] & ~(0xFFu << ashift)) | static_cast<uint32_t>(i * 37 % 256) << ashift;
        }
        // Filled pixels come multiplied by their alpha: no channel above it.
        std::vector<uint32_t> filled(copied);
        for (uint32_t& p : filled) {
            const uint32_t a = p >> ashift & 0xFFu;
            for (int shift = 0; shift < 32; shift += 8) {
                if (shift != ashift && (p >> shift & 0xFFu) > a) p = (p & ~(0xFFu << shift)) | a << shift;
            }
        }
        // Runs of opaque pixels, which a tint to a partial alpha blends all at that alpha.
        std::vector<uint32_t> solid(copied);
        for (size_t i = 0; i < solid.size(); ++i) {
            if (i / 24 % 2 == 0) solid[i] |= 0xFFu << ashift;
        }
        for (const auto& [formula, src] :
             {std::pair{PixelBlend::Formula::Copy, &copied}, std::pair{PixelBlend::Formula::Copy, &solid},
              std::pair{PixelBlend::Formula::Fill, &filled}}) {
            for (const uint32_t tint : tints) {
                if (formula == PixelBlend::Formula::Fill && tint != PixelBlend::NO_TINT) continue;  // shapes are not tinted
                const int n = static_cast<int>(src->size());
                std::vector<uint32_t> plain(target);
                PixelBlend::BlendRow(Path::Plain, src->data(), plain.data(), n, ashift, tint, formula);
                for (const Path path : paths) {
                    std::vector<uint32_t> out(target);
                    PixelBlend::BlendRow(path, src->data(), out.data(), n, ashift, tint, formula);
                    EXPECT_EQ(out, plain) << "path " << static_cast<int>(path) << " formula " << static_cast<int>(formula)
                                          << " alpha at " << ashift << " tint " << std::hex << tint;
                    for (int length = 0; length <= 27; ++length) {
                        std::vector<uint32_t> a(target), b(target);
                        PixelBlend::BlendRow(Path::Plain, src->data() + 5, a.data() + 3, length, ashift, tint, formula);
                        PixelBlend::BlendRow(path, src->data() + 5, b.data() + 3, length, ashift, tint, formula);
                        EXPECT_EQ(a, b) << "path " << static_cast<int>(path) << " length " << length;  // nothing past the row
                    }
                }
            }
        }
    }
}

// A rectangle blended in one call gives what blending each of its rows alone gives, on every
// path, at widths about a vector's, and leaves every pixel beside and between its rows.
TEST(PixelBlendTest, ARectangleGivesEachOfItsRowsBlendedAndTouchesNothingBeside) {
    using Path = PixelBlend::Path;
    constexpr int PITCH = 40;  // pixels, for source and target alike
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> any;
    std::vector<uint32_t> source(PITCH * 6), target(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = any(random);
        target[i] = any(random);
    }
    for (size_t i = 0; i < source.size(); i += 3) source[i] |= 0xFF000000u;  // opaque runs too
    for (const Path path : {Path::Plain, Path::Four, Path::Eight}) {
        if (!PixelBlend::Available(path)) continue;
        for (const int width : {1, 7, 8, 9, 16, 23, 33}) {
            for (const uint32_t tint : {PixelBlend::NO_TINT, 0xC3D2E4EEu}) {
                std::vector<uint32_t> rows(target), whole(target);
                for (int y = 0; y < 4; ++y) {
                    PixelBlend::BlendRow(Path::Plain, source.data() + (y + 1) * PITCH + 2, rows.data() + (y + 1) * PITCH + 5,
                                         width, 24, tint);
                }
                PixelBlend::BlendRect(path, source.data() + PITCH + 2, PITCH * 4, whole.data() + PITCH + 5, PITCH * 4, width, 4,
                                      24, tint);
                EXPECT_EQ(whole, rows) << "path " << static_cast<int>(path) << " width " << width << " tint " << std::hex << tint;
            }
        }
    }
}

TEST(PixelBlendTest, RefusesLayoutsWhoseChannelsDiffer) {
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* abgr = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* rgb565 = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* xrgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_FALSE(PixelBlend::Supports(argb, abgr));
    EXPECT_FALSE(PixelBlend::Supports(argb, rgb565));
    EXPECT_FALSE(PixelBlend::Supports(xrgb, argb));  // no alpha to blend by
    EXPECT_FALSE(PixelBlend::Supports(nullptr, argb));
    SDL_FreeSurface(xrgb);
    SDL_FreeSurface(rgb565);
    SDL_FreeSurface(abgr);
    SDL_FreeSurface(argb);
}
#endif
