#ifdef LETTERBREAK_HAS_SDL
#include <cstdint>
#include <cstring>
#include <random>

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
