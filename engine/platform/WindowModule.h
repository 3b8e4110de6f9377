#pragma once
#include <memory>
#include <string>

#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace engine::platform {

// The window backend and the SDL stack under it (video, sound, fonts, images: some eighty
// shared libraries) sit in a module of their own beside the game binary, loaded only when a
// window is asked for. A headless run never maps them, so it starts in a fraction of the time.
class WindowModule {
public:
    // The module's file name; it lies in the running binary's folder.
    static constexpr const char* FILE_NAME = "letterbreak-window.so";

    // Whether a display is there to open a window on; `reason` says why not. Asks no library.
    static bool DisplayAvailable(std::string* reason = nullptr);

    // Starts loading the module (and the libraries under it) on a thread of its own, so that
    // it overlaps the game's own start-up; Open waits for it. Does nothing without a display.
    static void Preload();

    // Loads the module (or takes the preloaded one) and opens the window. nullptr with a reason to show when there is no
    // display, the module is missing or broken, or the window cannot open. `description` gets
    // the window's size and renderer for the start-up line.
    static std::unique_ptr<Backend> Open(const sdl::SdlConfig& config, std::string* description, std::string* error);
};

}  // namespace engine::platform

// The module's one entry point (looked up by name). Returns an owned backend or nullptr with
// the reason in error.
using LetterbreakOpenWindowFn = engine::platform::Backend* (*)(const engine::platform::sdl::SdlConfig* config,
                                                               std::string* description, std::string* error);
inline constexpr const char* LETTERBREAK_OPEN_WINDOW_SYMBOL = "letterbreak_open_window";
