#pragma once
#include <filesystem>
#include <string>

#include <SDL.h>

namespace engine::platform::sdl {

// Saving what a renderer shows. Reads the whole output, whatever logical size is set.
class SdlScreenshot {
public:
    // Writes the renderer's current back buffer as a PNG; false with the reason in `error`.
    static bool Save(SDL_Renderer* renderer, const std::filesystem::path& path, std::string* error = nullptr);
    // The back buffer as a 32-bit RGBA surface (caller frees), or nullptr.
    static SDL_Surface* Read(SDL_Renderer* renderer);
};

}  // namespace engine::platform::sdl
