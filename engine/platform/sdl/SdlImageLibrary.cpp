/*
 * Loads SDL_image at run time and calls it through two looked-up pointers. LoadAhead may start
 * Open on a thread; Load and SavePng go through Get, which waits for that load or runs Open
 * itself. Both share one future under a mutex, so the library is opened once, and a failed load is
 * kept and reported to later callers rather than tried again.
 */
#include "engine/platform/sdl/SdlImageLibrary.h"

#include <atomic>
#include <future>
#include <mutex>
#include <system_error>
#include <type_traits>

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <fmt/format.h>

namespace engine::platform::sdl {

namespace {

constexpr const char* FILE_NAME = "libSDL2_image-2.0.so.0";

struct ImageLibrary {
    // decltype takes only the functions' types from the header, so nothing here needs linking to
    // SDL_image.
    decltype(&IMG_Load) Load = nullptr;
    decltype(&IMG_SavePNG) SavePNG = nullptr;
    std::string error;  // empty when every entry point was found
};

std::atomic<bool> g_loaded{false};

ImageLibrary Open() {
    ImageLibrary library;
    // RTLD_NOW resolves function symbols during the load instead of at their first call.
    void* handle = dlopen(FILE_NAME, RTLD_NOW | RTLD_LOCAL);  // never closed, like SDL's own
    if (handle == nullptr) {
        const char* why = dlerror();
        library.error = why != nullptr ? why : fmt::format("{0} cannot be loaded", FILE_NAME);
        return library;
    }
    g_loaded = true;
    // Only the first missing name is kept as the error, and one missing entry leaves the other
    // usable.
    auto find = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
        if (entry == nullptr && library.error.empty()) library.error = fmt::format("SDL_image has no {0}", name);
    };
    find(library.Load, "IMG_Load");
    find(library.SavePNG, "IMG_SavePNG");
    return library;
}

std::mutex g_mutex;
std::shared_future<ImageLibrary> g_loading;  // under g_mutex

// The load, started here (on this thread) when nothing started it ahead.
const ImageLibrary& Get() {
    std::shared_future<ImageLibrary> loading;
    {
        std::lock_guard lock(g_mutex);
        // Deferred means Open runs inside the first get() below, after the mutex is released, so a
        // slow load does not block LoadAhead.
        if (!g_loading.valid()) g_loading = std::async(std::launch::deferred, Open).share();
        loading = g_loading;
    }
    return loading.get();  // the shared state outlives this copy: g_loading keeps it
}

}  // namespace

void SdlImageLibrary::LoadAhead() {
    std::lock_guard lock(g_mutex);
    if (g_loading.valid()) return;
    try {
        // Keeping the future matters: the last one to an async task waits for it when destroyed,
        // which would make this call block.
        g_loading = std::async(std::launch::async, Open).share();
    } catch (const std::system_error&) {
        // No thread to spare: the first picture loads the library itself.
    }
}

bool SdlImageLibrary::Loaded() { return g_loaded; }

SDL_Surface* SdlImageLibrary::Load(const char* path, std::string* error) {
    const ImageLibrary& library = Get();
    if (library.Load == nullptr) {
        if (error != nullptr) *error = library.error;
        return nullptr;
    }
    SDL_Surface* surface = library.Load(path);
    // SDL_image reports through SDL's own error string, so it is read right after the call.
    if (surface == nullptr && error != nullptr) *error = SDL_GetError();
    return surface;
}

bool SdlImageLibrary::SavePng(SDL_Surface* surface, const char* path, std::string* error) {
    const ImageLibrary& library = Get();
    if (library.SavePNG == nullptr) {
        if (error != nullptr) *error = library.error;
        return false;
    }
    const bool saved = library.SavePNG(surface, path) == 0;
    if (!saved && error != nullptr) *error = SDL_GetError();
    return saved;
}

}  // namespace engine::platform::sdl
