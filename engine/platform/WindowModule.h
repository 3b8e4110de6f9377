#pragma once
#include <memory>
#include <string>
#include <vector>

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

    // Starts loading the module (and the libraries under it) and SDL's video on a thread of
    // its own, so that they overlap the game's own start-up; Open waits for them. Does nothing
    // without a display. Called first thing in main, before any other thread: it prepares the
    // environment first. Until Open, the calling thread keeps the locale it has on a locale
    // of its own, as SDL changes the process's locale for a moment meanwhile.
    static void Preload();

    // Loads the module (or takes the preloaded one) and opens the window. nullptr with a reason to show when there is no
    // display, the module is missing or broken, or the window cannot open. `description` gets
    // the window's size and renderer for the start-up line.
    static std::unique_ptr<Backend> Open(const sdl::SdlConfig& config, std::string* description, std::string* error);

    // The variables that spare opening the window two slow steps (a session bus started for
    // nothing, Xlib's Compose table parsed again), set for the opening and taken back after it.
    // The environment is changed only while the calling thread is the process's only one;
    // Prepare returns the names it set (none with other threads running), Restore whether it
    // could take them back (if not, they stay set).
    static std::vector<std::string> PrepareEnvironment();
    static bool RestoreEnvironment();
};

}  // namespace engine::platform

// The module's one entry point (looked up by name). Returns an owned backend or nullptr with
// the reason in error.
using LetterbreakOpenWindowFn = engine::platform::Backend* (*)(const engine::platform::sdl::SdlConfig* config,
                                                               std::string* description, std::string* error);
inline constexpr const char* LETTERBREAK_OPEN_WINDOW_SYMBOL = "letterbreak_open_window";
// Starts SDL's video ahead of the window (see SdlBackend::InitVideo); false when it cannot.
using LetterbreakInitVideoFn = bool (*)();
inline constexpr const char* LETTERBREAK_INIT_VIDEO_SYMBOL = "letterbreak_init_video";
