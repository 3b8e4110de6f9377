#ifdef LETTERBREAK_HAS_SDL
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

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

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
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

// The reserve hands out blocks of at least RESERVED bytes cut from memory touched ahead (zeros
// for calloc), never more than it holds; a block freed goes back to the system; once below half
// a fresh reserve replaces it, and stopping returns what is left.
TEST(SdlMemoryTest, TheReserveHandsOutTouchedBlocksAndIsRefilledOnceBelowHalf) {
    constexpr size_t RESERVE = size_t{8} << 20;
    struct Stop {
        ~Stop() { SdlMemory::StartReserve(0); }
    } stop;
    SdlMemory::StartReserve(RESERVE);
    SdlMemory::AwaitReserve();
    ASSERT_EQ(SdlMemory::ReserveLeft(), RESERVE);

    void* small = SDL_malloc(SdlMemory::RESERVED - 1);  // below the floor: malloc's
    EXPECT_FALSE(SdlMemory::OwnsBlock(small));
    EXPECT_EQ(SdlMemory::ReserveLeft(), RESERVE);

    const size_t size = SdlMemory::RESERVED + 100;  // rounded up to whole pages
    void* first = SDL_malloc(size);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(SdlMemory::OwnsBlock(first));
    const size_t taken = RESERVE - SdlMemory::ReserveLeft();
    EXPECT_GE(taken, size);
    EXPECT_LT(taken, size + 4096);
    const long faults = MinorFaults();
    Fill(first, size, 5);  // touched on the reserve's thread: no fault here
    EXPECT_EQ(MinorFaults(), faults);
    EXPECT_TRUE(Holds(first, size, 5));

    auto* zeroed = static_cast<uint8_t*>(SDL_calloc(SdlMemory::RESERVED, 2));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(SdlMemory::OwnsBlock(zeroed));
    const std::vector<uint8_t> zeros(2 * SdlMemory::RESERVED, 0);
    EXPECT_EQ(std::memcmp(zeroed, zeros.data(), zeros.size()), 0);

    void* moved = SDL_realloc(first, 2 * size);  // keeps its bytes wherever it goes
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(Holds(moved, size, 5));
    EXPECT_FALSE(SdlMemory::OwnsBlock(first));  // freed back

    // More than the reserve holds takes the usual path and leaves the reserve as it was.
    const size_t before = SdlMemory::ReserveLeft();
    void* huge = SDL_malloc(RESERVE + LARGE);
    ASSERT_NE(huge, nullptr);
    EXPECT_TRUE(SdlMemory::OwnsBlock(huge));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(huge) % LARGE, 0u);
    Fill(huge, RESERVE + LARGE, 2);
    SDL_free(huge);
    EXPECT_GE(SdlMemory::ReserveLeft(), before);  // untouched, or already a fresh one

    // Below half: the thread maps a fresh reserve; the blocks handed out stay valid.
    void* half = SDL_malloc(RESERVE / 2);
    ASSERT_NE(half, nullptr);
    Fill(half, RESERVE / 2, 8);
    SdlMemory::AwaitReserve();
    EXPECT_EQ(SdlMemory::ReserveLeft(), RESERVE);
    EXPECT_TRUE(Holds(half, RESERVE / 2, 8));
    EXPECT_TRUE(Holds(moved, size, 5));
    void* fromFresh = SDL_malloc(size);
    EXPECT_TRUE(SdlMemory::OwnsBlock(fromFresh));
    EXPECT_EQ(SdlMemory::ReserveLeft(), RESERVE - taken);

    SDL_free(half);
    SDL_free(moved);
    SDL_free(zeroed);
    SDL_free(fromFresh);
    SDL_free(small);
    EXPECT_FALSE(SdlMemory::OwnsBlock(half));

    SdlMemory::StartReserve(0);  // stopped: what is left goes back, blocks come from the usual path
    EXPECT_EQ(SdlMemory::ReserveLeft(), 0u);
    void* after = SDL_malloc(size);
    EXPECT_FALSE(SdlMemory::OwnsBlock(after));
    SDL_free(after);
}

// Sized from the window: a few of its screens, bounded both ways.
TEST(SdlMemoryTest, TheReserveIsSizedFromTheWindowWithinBounds) {
    EXPECT_EQ(SdlMemory::ReserveFor(1170, 2532), size_t{3} * 1170 * 2532 * 4);
    EXPECT_EQ(SdlMemory::ReserveFor(426, 922), size_t{8} << 20);
    EXPECT_EQ(SdlMemory::ReserveFor(4000, 4000), size_t{48} << 20);
    EXPECT_EQ(SdlMemory::ReserveFor(-5, 100), size_t{8} << 20);
}
#endif
