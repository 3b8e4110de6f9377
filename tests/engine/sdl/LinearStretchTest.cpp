#ifdef LETTERBREAK_HAS_SDL
#include <cstdint>
#include <random>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/LinearStretch.h"

using engine::platform::sdl::LinearStretch;

namespace {

uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

}  // namespace

// Parts whose rows are each one colour take the quick way, the rest SDL's own: both must give
// SDL's pixels exactly, stretched up or down, from any part of the source, in either layout.
TEST(LinearStretchTest, GivesSdlsOwnStretchBitForBit) {
    struct Case {
        int sourceW, sourceH;
        SDL_Rect from;
        int targetW, targetH;
        bool uniformRows;
    };
    const Case cases[] = {
        {64, 256, {0, 0, 64, 256}, 426, 922, true},  // the loading screen's sky in the window
        {117, 253, {0, 0, 117, 253}, 790, 1710, true},
        {16, 64, {0, 0, 16, 64}, 3, 5, true},  // squeezed
        {30, 40, {4, 7, 20, 25}, 61, 97, true},
        {30, 40, {4, 7, 20, 25}, 61, 97, false},
        {8, 8, {0, 0, 8, 8}, 8, 200, true},
        {64, 256, {0, 0, 64, 256}, 426, 922, false},
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<uint32_t> any;
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const Case& c : cases) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, c.sourceW, c.sourceH, 32, format);
            SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, c.targetW, c.targetH, 32, format);
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, c.targetW, c.targetH, 32, format);
            ASSERT_TRUE(source != nullptr && mine != nullptr && sdl != nullptr);
            for (int y = 0; y < c.sourceH; ++y) {
                const uint32_t colour = any(random);
                for (int x = 0; x < c.sourceW; ++x) Row(source, y)[x] = c.uniformRows ? colour : any(random);
            }
            ASSERT_TRUE(LinearStretch(source, c.from, mine));
            ASSERT_EQ(SDL_SoftStretchLinear(source, &c.from, sdl, nullptr), 0);
            int differing = 0;
            for (int y = 0; y < c.targetH; ++y) {
                for (int x = 0; x < c.targetW; ++x) {
                    if (Row(mine, y)[x] != Row(sdl, y)[x] && differing++ < 3) {
                        ADD_FAILURE() << c.sourceW << "x" << c.sourceH << " to " << c.targetW << "x" << c.targetH << " at " << x
                                      << "," << y << ": " << std::hex << Row(mine, y)[x] << ", SDL's " << Row(sdl, y)[x];
                    }
                }
            }
            EXPECT_EQ(differing, 0) << c.sourceW << "x" << c.sourceH << " to " << c.targetW << "x" << c.targetH;
            SDL_FreeSurface(sdl);
            SDL_FreeSurface(mine);
            SDL_FreeSurface(source);
        }
    }
}
#endif
