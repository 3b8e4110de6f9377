#include "engine/platform/sdl/SdlMemory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

namespace engine::platform::sdl {
namespace {

struct Original {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

// Never destroyed: SDL may free blocks while the process's statics are torn down.
struct Blocks {
    std::mutex mutex;
    std::unordered_map<uintptr_t, size_t> lengths;
    Original original;
    // The reserve: [cursor, end) is touched and not yet handed out.
    uintptr_t cursor = 0;
    uintptr_t end = 0;
    size_t target = 0;  // bytes to keep ahead, whole pages; 0: none
    bool refilling = false;
    std::condition_variable wake;    // the refill thread
    std::condition_variable filled;  // waiters for a full reserve
};

Blocks& State() {
    static Blocks* blocks = new Blocks();
    return *blocks;
}

size_t PageSize() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

uintptr_t RoundUp(uintptr_t value, uintptr_t to) { return (value + to - 1) / to * to; }

// A mapping of its own for size bytes, starting on a huge-page boundary; nullptr if none. A tail
// short of a whole huge page is rounded up to one when that adds at most a quarter (a window's
// pixels: 5.7 MiB take 6), and left in small pages otherwise.
void* MapLarge(size_t size) {
    size_t length = RoundUp(size, PageSize());
    if (const size_t whole = RoundUp(length, SdlMemory::LARGE); whole - length <= length / 4) length = whole;
    const size_t reserved = length + SdlMemory::LARGE;
    void* mapped = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, SdlMemory::LARGE);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const uintptr_t end = start + reserved;
    if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);  // a hint: without it, plain pages
#endif
    Blocks& s = State();
    const std::lock_guard lock(s.mutex);
    s.lengths[aligned] = length;
    return reinterpret_cast<void*>(aligned);
}

bool ReserveLow(const Blocks& s) { return s.target != 0 && s.end - s.cursor < s.target / 2; }

// The refill thread: maps and touches a fresh reserve whenever it runs low, then unmaps what was
// left of the old one. It calls nothing of SDL's.
void RefillLoop() {
    Blocks& s = State();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return ReserveLow(s); });
        const size_t length = s.target;
        s.refilling = true;
        lock.unlock();
        // Touched page by page rather than populated in one call, which would hold the process's
        // map lock and stall the main thread's own mappings for as long.
        void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            auto* bytes = static_cast<volatile char*>(mapped);
            for (size_t at = 0; at < length; at += PageSize()) bytes[at] = 0;
        }
        lock.lock();
        s.refilling = false;
        if (mapped == MAP_FAILED) {
            s.filled.notify_all();
            s.wake.wait_for(lock, std::chrono::seconds(1));  // no memory now: try later, not in a spin
            continue;
        }
        if (s.target == 0) {
            // Stopped while this one was touched: it goes back rather than sit unused.
            s.filled.notify_all();
            lock.unlock();
            ::munmap(mapped, length);
            lock.lock();
            continue;
        }
        const uintptr_t oldCursor = s.cursor;
        const uintptr_t oldEnd = s.end;
        s.cursor = reinterpret_cast<uintptr_t>(mapped);
        s.end = s.cursor + length;
        s.filled.notify_all();
        lock.unlock();
        if (oldEnd > oldCursor) ::munmap(reinterpret_cast<void*>(oldCursor), oldEnd - oldCursor);
        lock.lock();
    }
}

// A block cut from the reserve for size bytes, or nullptr when the reserve cannot meet it.
void* FromReserve(size_t size) {
    Blocks& s = State();
    const std::lock_guard lock(s.mutex);
    if (s.target == 0) return nullptr;
    const size_t length = RoundUp(size, PageSize());
    void* p = nullptr;
    if (s.end - s.cursor >= length) {
        p = reinterpret_cast<void*>(s.cursor);
        s.lengths[s.cursor] = length;
        s.cursor += length;
    }
    if (ReserveLow(s) || p == nullptr) s.wake.notify_one();
    return p;
}

// The length of p if it is a block of ours (and forgets it when `take`), else 0.
size_t LargeLength(const void* p, bool take) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    if (p == nullptr || address % PageSize() != 0) return 0;  // ours all start on a page
    Blocks& s = State();
    const std::lock_guard lock(s.mutex);
    const auto it = s.lengths.find(address);
    if (it == s.lengths.end()) return 0;
    const size_t length = it->second;
    if (take) s.lengths.erase(it);
    return length;
}

void* SDLCALL Malloc(size_t size) {
    if (size >= SdlMemory::RESERVED) {
        if (void* p = FromReserve(size)) return p;
    }
    if (size >= SdlMemory::LARGE) {
        if (void* p = MapLarge(size)) return p;
    }
    return State().original.malloc(size);
}

void* SDLCALL Calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (count * size >= SdlMemory::RESERVED) {
        if (void* p = FromReserve(count * size)) return p;  // never handed out before: zeros
    }
    if (count * size >= SdlMemory::LARGE) {
        if (void* p = MapLarge(count * size)) return p;  // fresh mappings read as zeros
    }
    return State().original.calloc(count, size);
}

void SDLCALL Free(void* p) {
    if (const size_t length = LargeLength(p, true)) {
        ::munmap(p, length);
        return;
    }
    State().original.free(p);
}

void* SDLCALL Realloc(void* p, size_t size) {
    const size_t length = LargeLength(p, false);
    if (length == 0) return State().original.realloc(p, size);
    void* moved = Malloc(size == 0 ? 1 : size);
    if (moved == nullptr) return nullptr;  // p stays as it was
    std::memcpy(moved, p, std::min(length, size));
    Free(p);
    return moved;
}

}  // namespace

void SdlMemory::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        Original& original = State().original;
        SDL_GetMemoryFunctions(&original.malloc, &original.calloc, &original.realloc, &original.free);
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
    });
}

void SdlMemory::StartReserve(size_t bytes) {
    Install();
    static std::once_flag started;
    Blocks& s = State();
    {
        std::unique_lock lock(s.mutex);
        s.target = RoundUp(bytes, PageSize());
        if (s.target == 0) {
            // What is left goes back now; blocks handed out stay until freed.
            const uintptr_t cursor = s.cursor;
            const uintptr_t end = s.end;
            s.cursor = s.end = 0;
            lock.unlock();
            if (end > cursor) ::munmap(reinterpret_cast<void*>(cursor), end - cursor);
            return;
        }
    }
    std::call_once(started, [] { std::thread(RefillLoop).detach(); });
    s.wake.notify_one();
}

size_t SdlMemory::ReserveFor(int width, int height) {
    constexpr size_t SCREENS = 3;  // a level's first frames make about this much anew
    const size_t screen = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    return std::clamp(SCREENS * screen, size_t{8} << 20, size_t{48} << 20);
}

void SdlMemory::AwaitReserve() {
    Blocks& s = State();
    std::unique_lock lock(s.mutex);
    s.filled.wait(lock, [&] { return !ReserveLow(s) && !s.refilling; });
}

size_t SdlMemory::ReserveLeft() {
    Blocks& s = State();
    const std::lock_guard lock(s.mutex);
    return s.end - s.cursor;
}

bool SdlMemory::OwnsBlock(const void* p) { return LargeLength(p, false) != 0; }

}  // namespace engine::platform::sdl
