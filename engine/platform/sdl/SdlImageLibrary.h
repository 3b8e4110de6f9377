#pragma once
#include <string>

struct SDL_Surface;

namespace engine::platform::sdl {

// SDL_image and the codecs under it (some fifteen libraries) are loaded apart from the window
// module: the window's first frame draws no picture file, so it does not wait for them. The
// window starts loading them on a thread after its first frame; whoever needs them first waits
// for that load, or loads them there and then when nobody started it.
class SdlImageLibrary {
public:
    // Starts loading on a thread of its own unless a load was started already; returns at once.
    static void LoadAhead();
    // Whether the library is mapped in this process (for tests).
    static bool Loaded();

    // IMG_Load: nullptr with the reason when the file cannot be read.
    static SDL_Surface* Load(const char* path, std::string* error = nullptr);
    // IMG_SavePNG.
    static bool SavePng(SDL_Surface* surface, const char* path, std::string* error = nullptr);
};

}  // namespace engine::platform::sdl
