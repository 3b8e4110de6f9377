/*
 * Decodes a picture file through SdlImageLibrary, converts it to RGBA bytes and copies them into a
 * tightly packed RgbaImage, giving nullopt if loading or conversion fails.
 */
#include "engine/platform/sdl/SdlPng.h"

#include <cstring>

#include <SDL.h>

#include "engine/platform/sdl/SdlImageLibrary.h"

namespace engine::platform::sdl {

std::optional<RgbaImage> SdlPng::Load(const std::filesystem::path& path) {
    SDL_Surface* loaded = SdlImageLibrary::Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion is a separate surface, so the loaded one is freed before the null check, on
    // both paths.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return std::nullopt;
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Row by row, since pitch may include padding that the image leaves out.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::platform::sdl
