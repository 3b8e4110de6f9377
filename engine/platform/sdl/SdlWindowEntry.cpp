// The window module's entry point: the game binary loads the module and calls this to open
// its window (see WindowModule).
#include <exception>
#include <type_traits>

#include <fmt/format.h>

#include "engine/platform/WindowModule.h"
#include "engine/platform/sdl/SdlBackend.h"

extern "C" __attribute__((visibility("default"))) engine::platform::Backend* letterbreak_open_window(
    const engine::platform::sdl::SdlConfig* config, std::string* description, std::string* error) {
    using engine::platform::sdl::SdlBackend;
    try {
        auto backend = SdlBackend::Create(*config, error);
        if (!backend) return nullptr;
        if (description != nullptr) {
            *description = fmt::format("window {0} x {1} (renderer {2}, vsync {3})", backend->WindowWidth(),
                                       backend->WindowHeight(), backend->RendererName(), backend->VsyncActive() ? "on" : "off");
        }
        return backend.release();
    } catch (const std::exception& e) {
        if (error != nullptr) *error = fmt::format("the window did not open ({0})", e.what());
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) bool letterbreak_init_video() {
    try {
        return engine::platform::sdl::SdlBackend::InitVideo();
    } catch (const std::exception&) {
        return false;  // the window's opening tries again and tells why
    }
}

// Checked at build time: the entry point has the type the loader calls it through.
static_assert(std::is_same_v<decltype(&letterbreak_open_window), LetterbreakOpenWindowFn>);
static_assert(std::is_same_v<decltype(&letterbreak_init_video), LetterbreakInitVideoFn>);
