#include "engine/platform/WindowModule.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <locale.h>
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

struct Preloaded {
    void* handle = nullptr;
    pid_t thread = 0;
};

std::shared_future<Preloaded>& Preloading() {
    static std::shared_future<Preloaded> preloading;
    return preloading;
}

// The preload's thread once joined: it has left user code for good, though the kernel may list
// it a moment longer.
pid_t& JoinedPreloadThread() {
    static pid_t tid = 0;
    return tid;
}

// Whether the calling thread is the only one of this process that can still run code (false
// when the kernel's list cannot be read).
bool OnlyThread() {
    std::error_code ec;
    const std::string self = std::to_string(::gettid());
    const std::string joined = std::to_string(JoinedPreloadThread());
    bool joinedListed = false;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string tid = it->path().filename().string();
        if (tid == joined) {
            joinedListed = true;
        } else if (tid != self) {
            return false;
        }
    }
    if (!joinedListed) JoinedPreloadThread() = 0;  // gone for good; its number may come back
    return !ec;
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

// Xlib's input method is opened under the user's locale: SDL sets the process's locale for it
// and sets it back after, while the preload runs beside the game's start-up. The main thread
// keeps the locale it had (numbers read and written as before) on a locale of its own meanwhile.
void KeepThreadLocale(bool keep) {
    static locale_t kept = nullptr;
    if (keep && kept == nullptr) {
        kept = ::duplocale(LC_GLOBAL_LOCALE);
        if (kept != nullptr) ::uselocale(kept);
    } else if (!keep && kept != nullptr) {
        ::uselocale(LC_GLOBAL_LOCALE);
        ::freelocale(kept);
        kept = nullptr;
    }
}

// Preloading the module takes a thread of its own; it has ended once this returns.
void* TakePreloaded() {
    if (!Preloading().valid()) return nullptr;
    const Preloaded preloaded = Preloading().get();
    Preloading() = {};  // the last hold on the thread's state: dropping it joins the thread
    JoinedPreloadThread() = preloaded.thread;
    KeepThreadLocale(false);
    return preloaded.handle;
}

}  // namespace

// Two slow steps of opening an X11 window that the game can spare. What is set already (by
// the user, or by an earlier call) stays as it is.
std::vector<std::string> WindowModule::PrepareEnvironment() {
    // setenv may move or free the environment's array while another thread's getenv walks it,
    // so it is changed only while this thread is the process's one thread.
    if (!OnlyThread()) return {};
    const size_t before = SetForOpening().size();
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
    if (::geteuid() != 0 && home != nullptr && *home != '\0' &&
        !std::filesystem::is_directory(std::filesystem::path(home) / ".compose-cache", ec)) {
        const char* cacheHome = std::getenv("XDG_CACHE_HOME");
        const std::filesystem::path cache =
            (cacheHome != nullptr && cacheHome[0] == '/' ? std::filesystem::path(cacheHome)
                                                         : std::filesystem::path(home) / ".cache") /
            "letterbreak" / "compose";
        std::filesystem::create_directories(cache, ec);
        if (!ec) SetForOpening("XCOMPOSECACHE", cache.string());
    }
    return {SetForOpening().begin() + static_cast<std::ptrdiff_t>(before), SetForOpening().end()};
}

bool WindowModule::RestoreEnvironment() {
    if (SetForOpening().empty()) return true;
    // Under the same rule as setting them: with other threads running (a driver's, the game's
    // log writer in a second window) they stay set for the process's life, which is harmless:
    // the cache folder is the game's own, and a session without a bus has none to lose.
    if (!OnlyThread()) return false;
    for (const std::string& name : SetForOpening()) ::unsetenv(name.c_str());
    SetForOpening().clear();
    return true;
}

void WindowModule::Preload() {
    if (Preloading().valid() || !DisplayAvailable()) return;
    PrepareEnvironment();  // before the preload's thread starts
    KeepThreadLocale(true);
    Preloading() = std::async(std::launch::async, [] {
                       void* handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
                       // SDL's start-up for the display is the window's slowest step; it runs
                       // here while the game builds its first scene. A failure is told when
                       // the window opens, which tries again.
                       if (handle != nullptr) {
                           if (auto init = reinterpret_cast<LetterbreakInitVideoFn>(dlsym(handle, LETTERBREAK_INIT_VIDEO_SYMBOL)))
                               init();
                       }
                       return Preloaded{handle, ::gettid()};
                   }).share();
}

bool WindowModule::DisplayAvailable(std::string* reason) {
    // An explicit driver (offscreen, kmsdrm, ...) is the user's call; SDL_Init will tell.
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) return true;
    if (reason != nullptr) *reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return false;
}

std::unique_ptr<Backend> WindowModule::Open(const sdl::SdlConfig& config, std::string* description, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Backend> {
        TakePreloaded();
        RestoreEnvironment();
        if (error != nullptr) *error = std::move(why);
        return nullptr;
    };
    std::string reason;
    if (!DisplayAvailable(&reason)) return fail(reason);

    // Never closed: the backend's code and SDL's threads stay until the process ends.
    const auto path = ModulePath();
    void* handle = TakePreloaded();
    if (handle == nullptr) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // again here for the reason
    if (handle == nullptr) {
        const char* why = dlerror();
        return fail("the window module cannot be loaded (" + std::string(why ? why : path.string()) + ")");
    }
    auto open = reinterpret_cast<LetterbreakOpenWindowFn>(dlsym(handle, LETTERBREAK_OPEN_WINDOW_SYMBOL));
    if (open == nullptr) return fail("the window module " + path.string() + " has no entry point");
    std::string openError;
    std::string text;
    PrepareEnvironment();
    std::unique_ptr<Backend> backend(open(&config, &text, &openError));
    RestoreEnvironment();
    if (!backend) return fail(openError.empty() ? "the window did not open" : openError);
    if (description != nullptr) *description = std::move(text);
    return backend;
}

}  // namespace engine::platform
