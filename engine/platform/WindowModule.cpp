#include "engine/platform/WindowModule.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace engine::platform {
namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

std::filesystem::path ModulePath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return WindowModule::FILE_NAME;  // the loader's search path, as a last resort
    return exe.parent_path() / WindowModule::FILE_NAME;
}

std::shared_future<void*>& Preloading() {
    static std::shared_future<void*> preloading;
    return preloading;
}

// Variables set for the libraries under the window while it opens, and taken back once it is
// open, so that nothing the game starts later (a browser for a link) inherits them.
std::vector<std::string>& SetForOpening() {
    static std::vector<std::string> names;
    return names;
}

void SetForOpening(const char* name, const std::string& value) {
    if (EnvSet(name)) return;
    ::setenv(name, value.c_str(), 1);
    SetForOpening().emplace_back(name);
}

// Two slow steps of opening an X11 window that the game can spare. Called on the main thread
// while no other thread runs, as setenv must be; what is set already (by the user, or by the
// preload) stays as it is.
void PrepareOpening() {
    // Without a session bus, libdbus forks and runs dbus-launch to start one for the display
    // (the fork alone costs milliseconds in a process this size), only for SDL to ask it about
    // the screen saver, which such a bus does not offer. A session without a bus stays so.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime == nullptr || *runtime == '\0' || !std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec)) {
        SetForOpening("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    // Xlib parses the locale's whole Compose table (some 20 ms) for every input method it
    // opens, unless a cache folder lets it keep the parsed table: a folder of the game's own
    // under the user's cache. Xlib keeps no cache for root, and a user's own ~/.compose-cache
    // already serves.
    const char* home = std::getenv("HOME");
    if (::geteuid() == 0 || home == nullptr || *home == '\0') return;
    if (std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", ec)) return;
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const std::filesystem::path cache = (cacheHome != nullptr && cacheHome[0] == '/' ? std::filesystem::path(cacheHome)
                                                                                     : std::filesystem::path(home) / ".cache") /
                                        "letterbreak" / "compose";
    std::filesystem::create_directories(cache, ec);
    if (!ec) SetForOpening("XCOMPOSECACHE", cache.string());
}

void RestoreAfterOpening() {
    for (const std::string& name : SetForOpening()) ::unsetenv(name.c_str());
    SetForOpening().clear();
}

}  // namespace

void WindowModule::Preload() {
    if (Preloading().valid() || !DisplayAvailable()) return;
    PrepareOpening();
    Preloading() = std::async(std::launch::async, [] { return dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL); }).share();
}

bool WindowModule::DisplayAvailable(std::string* reason) {
    // An explicit driver (offscreen, kmsdrm, ...) is the user's call; SDL_Init will tell.
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    if (reason != nullptr) *reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
}

std::unique_ptr<Backend> WindowModule::Open(const sdl::SdlConfig& config, std::string* description, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Backend> {
        RestoreAfterOpening();
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    std::string reason;
    if (!DisplayAvailable(&reason)) return fail(reason);

    // Never closed: the backend's code and SDL's threads stay until the process ends.
    const auto path = ModulePath();
    void* handle = Preloading().valid() ? Preloading().get() : nullptr;
    if (handle == nullptr) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // again here for the reason
    if (handle == nullptr) {
        const char* why = dlerror();
        return fail("the window module cannot be loaded (" + std::string(why ? why : path.string()) + ")");
    }
    auto open = reinterpret_cast<LetterbreakOpenWindowFn>(dlsym(handle, LETTERBREAK_OPEN_WINDOW_SYMBOL));
    if (open == nullptr) return fail("the window module " + path.string() + " has no entry point");
    std::string openError;
    std::string text;
    PrepareOpening();
    std::unique_ptr<Backend> backend(open(&config, &text, &openError));
    RestoreAfterOpening();
    if (!backend) return fail(openError.empty() ? "the window did not open" : openError);
    if (description != nullptr) *description = std::move(text);
    return backend;
}

}  // namespace engine::platform
