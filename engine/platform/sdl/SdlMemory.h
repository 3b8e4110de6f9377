#pragma once
#include <cstddef>

namespace engine::platform::sdl {

// SDL's allocations of at least LARGE bytes (a window's or a stretched picture's pixels) are
// mapped on their own, on huge-page boundaries and marked for huge pages where the system
// offers them: fresh memory then faults in 2 MiB at a time instead of 4 KiB, which was most of
// the first frame's drawing. Smaller ones go to malloc as before, and blocks SDL took before
// this was installed are freed where they came from. Installed once, before SDL starts.
//
// With a reserve started, blocks of at least RESERVED bytes are handed out from memory a thread
// of the allocator's own mapped and touched ahead, so the first frames that make big textures
// pay no page faults on the main thread. Each block handed out is cut from the reserve and
// unmapped on its own when freed; once the reserve is below half, the thread maps a fresh one
// and unmaps what was left of the old. A request the reserve cannot meet takes the usual path.
class SdlMemory {
public:
    static constexpr size_t LARGE = size_t{2} << 20;
    static constexpr size_t RESERVED = size_t{128} << 10;

    static void Install();

    // Keeps about `bytes` (rounded to pages) touched ahead from now on; again: the new size
    // from the next refill. Zero stops refilling. Installs the allocator if it was not.
    static void StartReserve(size_t bytes);
    // The reserve for a window of width x height pixels: room for a few of its screens.
    static size_t ReserveFor(int width, int height);

    // Blocks until the reserve is at least half full (tests and benches; the game never waits).
    static void AwaitReserve();
    // Bytes of the reserve not yet handed out.
    static size_t ReserveLeft();

    // Whether p is a live block of this allocator's own (for tests).
    static bool OwnsBlock(const void* p);
};

}  // namespace engine::platform::sdl
