#pragma once
#include <cstddef>

namespace engine::platform::sdl {

// SDL's allocations of at least LARGE bytes (a window's or a stretched picture's pixels) are
// mapped on their own, on huge-page boundaries and marked for huge pages where the system
// offers them: fresh memory then faults in 2 MiB at a time instead of 4 KiB, which was most of
// the first frame's drawing. Smaller ones go to malloc as before, and blocks SDL took before
// this was installed are freed where they came from. Installed once, before SDL starts.
class SdlMemory {
public:
    static constexpr size_t LARGE = size_t{2} << 20;

    static void Install();

    // Whether p is a live block of this allocator's own (for tests).
    static bool OwnsBlock(const void* p);
};

}  // namespace engine::platform::sdl
