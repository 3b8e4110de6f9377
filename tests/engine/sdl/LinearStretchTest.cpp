#ifdef LETTERBREAK_HAS_SDL
#include <cstdint>
#include <random>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/LinearStretch.h"

using engine::platform::sdl::LinearStretch;

namespace {

uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

}  // namespace

// Parts whose rows are each one colour take the quick way, the rest are stretched row by row
// (a row reading two equal rows copied from the last one made from them): all must give SDL's
// pixels exactly, stretched up or down, from any part of the source, in either layout.
TEST(LinearStretchTest, GivesSdlsOwnStretchBitForBit) {
    enum class Fill { UniformRows, Noise, RepeatedRows, Panel };
    struct Case {
        int sourceW, sourceH;
        SDL_Rect from;
        int targetW, targetH;
        Fill fill;
    };
    const Case cases[] = {
        {64, 256, {0, 0, 64, 256}, 426, 922, Fill::UniformRows},  // the loading screen's sky in the window
        {117, 253, {0, 0, 117, 253}, 790, 1710, Fill::UniformRows},
        {16, 64, {0, 0, 16, 64}, 3, 5, Fill::UniformRows},  // squeezed
        {30, 40, {4, 7, 20, 25}, 61, 97, Fill::UniformRows},
        {30, 40, {4, 7, 20, 25}, 61, 97, Fill::Noise},
        {8, 8, {0, 0, 8, 8}, 8, 200, Fill::UniformRows},
        {64, 256, {0, 0, 64, 256}, 426, 922, Fill::Noise},
        {117, 253, {0, 0, 117, 253}, 1170, 2532, Fill::Noise},  // a background at the phone's size
        {100, 100, {0, 0, 100, 100}, 1078, 1300, Fill::Panel},  // a board's rounded plate
        {100, 100, {20, 20, 60, 60}, 53, 52, Fill::Panel},      // its sliced middle, squeezed
        {104, 104, {0, 0, 104, 104}, 185, 184, Fill::RepeatedRows},
        {40, 30, {3, 2, 33, 27}, 11, 80, Fill::RepeatedRows},
        {2, 2, {0, 0, 2, 2}, 7, 9, Fill::Noise},       // every output line an end or a pair of the two
        {3, 2, {0, 0, 3, 2}, 2, 1, Fill::Noise},       // down to less than a pair
        {9, 7, {0, 0, 9, 7}, 9, 7, Fill::Noise},       // the same size
        {50, 5, {0, 0, 50, 5}, 49, 301, Fill::Noise},  // odd widths, many rows a source row
    };
#if defined(__SSE2__)
    ASSERT_TRUE(engine::platform::sdl::LinearStretchMatchesSdl());  // else SDL stretches and this checks nothing of ours
#endif
    std::mt19937 random(11);
    std::uniform_int_distribution<uint32_t> any;
    for (const uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const Case& c : cases) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, c.sourceW, c.sourceH, 32, format);
            SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, c.targetW, c.targetH, 32, format);
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, c.targetW, c.targetH, 32, format);
            ASSERT_TRUE(source != nullptr && mine != nullptr && sdl != nullptr);
            std::vector<uint32_t> repeated(static_cast<size_t>(c.sourceW));
            for (uint32_t& p : repeated) p = any(random);
            for (int y = 0; y < c.sourceH; ++y) {
                const uint32_t colour = any(random);
                // A plate: clear, rimmed corners rows at the top and bottom, equal rows between.
                const int rim = c.sourceH / 5;
                const bool edge = y < rim || y >= c.sourceH - rim;
                for (int x = 0; x < c.sourceW; ++x) {
                    uint32_t& p = Row(source, y)[x];
                    switch (c.fill) {
                        case Fill::UniformRows: p = colour; break;
                        case Fill::Noise: p = any(random); break;
                        case Fill::RepeatedRows: p = y % 7 < 4 ? repeated[static_cast<size_t>(x)] : any(random); break;
                        case Fill::Panel:
                            p = edge                              ? (x * 3 + y * 5) % 7 == 0 ? 0u : any(random)
                                                             : x < rim || x >= c.sourceW - rim ? 0x80FFFFFFu
                                                                  : 0xFF204060u;
                            break;
                    }
                }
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
