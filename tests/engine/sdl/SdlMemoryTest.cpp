#ifdef LETTERBREAK_HAS_SDL
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlMemory.h"

using engine::platform::sdl::SdlMemory;

namespace {

constexpr size_t LARGE = SdlMemory::LARGE;

void Fill(void* p, size_t n, uint8_t seed) {
    auto* bytes = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

bool Holds(const void* p, size_t n, uint8_t seed) {
    const auto* bytes = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] != static_cast<uint8_t>(seed + i * 7)) return false;
    }
    return true;
}

}  // namespace

// Blocks SDL took before the allocator came in go back where they came from, whatever size;
// SDL_free(nullptr) stays harmless.
TEST(SdlMemoryTest, BlocksTakenBeforeItCameInAreFreedWhereTheyCameFrom) {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    SDL_GetOriginalMemoryFunctions(&malloc, &calloc, &realloc, &free);
    void* small = malloc(100);
    void* large = malloc(LARGE + 4096);
    void* grown = malloc(64);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    Fill(grown, 64, 3);
    SdlMemory::Install();
    SdlMemory::Install();  // again: no second layer

    EXPECT_FALSE(SdlMemory::OwnsBlock(large));
    SDL_free(small);
    SDL_free(large);
    SDL_free(nullptr);
    grown = SDL_realloc(grown, 3 * LARGE);  // stays malloc's own
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(SdlMemory::OwnsBlock(grown));
    EXPECT_TRUE(Holds(grown, 64, 3));
    SDL_free(grown);
}

// Large blocks are mapped on their own on a huge-page boundary, zeroed when asked, and keep
// their bytes when moved to any size; small ones are malloc's.
TEST(SdlMemoryTest, LargeBlocksAreMappedAlignedAndKeepTheirBytesThroughEveryMove) {
    SdlMemory::Install();
    void* small = SDL_malloc(LARGE - 1);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(SdlMemory::OwnsBlock(small));

    const size_t sizes[] = {LARGE, LARGE + 1, 5990440 /* a 832x1800 window's pixels */, 3 * LARGE + 12345};
    for (const size_t size : sizes) {
        SCOPED_TRACE(size);
        void* p = SDL_malloc(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % LARGE, 0u);
        EXPECT_TRUE(SdlMemory::OwnsBlock(p));
        Fill(p, size, 1);  // every byte asked for is writable

        void* shrunk = SDL_realloc(p, 1000);  // to malloc's side
        ASSERT_NE(shrunk, nullptr);
        EXPECT_FALSE(SdlMemory::OwnsBlock(p));
        EXPECT_FALSE(SdlMemory::OwnsBlock(shrunk));
        EXPECT_TRUE(Holds(shrunk, 1000, 1));
        SDL_free(shrunk);

        void* q = SDL_malloc(size);
        Fill(q, size, 9);
        void* bigger = SDL_realloc(q, size + 3 * LARGE);
        ASSERT_NE(bigger, nullptr);
        EXPECT_TRUE(SdlMemory::OwnsBlock(bigger));
        EXPECT_TRUE(Holds(bigger, size, 9));
        SDL_free(bigger);
        EXPECT_FALSE(SdlMemory::OwnsBlock(bigger));
    }

    auto* zeroed = static_cast<uint8_t*>(SDL_calloc(LARGE / 16 + 1, 16));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(SdlMemory::OwnsBlock(zeroed));
    const std::vector<uint8_t> zeros(LARGE + 16, 0);
    EXPECT_EQ(std::memcmp(zeroed, zeros.data(), zeros.size()), 0);
    SDL_free(zeroed);
    EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr);  // the product overflows
    SDL_free(small);
}

// A surface the size of a window takes a block of ours (SDL aligns its pixels a few bytes in)
// and gives it back with the surface.
TEST(SdlMemoryTest, AWindowSizedSurfaceDrawsIntoABlockOfOurs) {
    SdlMemory::Install();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 832, 1800, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    const void* block = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(surface->pixels) & ~(LARGE - 1));
    EXPECT_TRUE(SdlMemory::OwnsBlock(block));
    ASSERT_EQ(SDL_FillRect(surface, nullptr, 0xff336699u), 0);
    const auto* last = static_cast<const uint32_t*>(surface->pixels) + (1800 * surface->pitch / 4 - 1);
    EXPECT_EQ(*last, 0xff336699u);
    SDL_FreeSurface(surface);
    EXPECT_FALSE(SdlMemory::OwnsBlock(block));
}
#endif
