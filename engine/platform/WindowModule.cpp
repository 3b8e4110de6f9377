#include "engine/platform/WindowModule.h"

#include <cstdlib>
#include <filesystem>
#include <future>
#include <system_error>

#include <dlfcn.h>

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

}  // namespace

void WindowModule::Preload() {
    if (Preloading().valid() || !DisplayAvailable()) return;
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
    std::unique_ptr<Backend> backend(open(&config, &text, &openError));
    if (!backend) return fail(openError.empty() ? "the window did not open" : openError);
    if (description != nullptr) *description = std::move(text);
    return backend;
}

}  // namespace engine::platform
