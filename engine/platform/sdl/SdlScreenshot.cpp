/*
 * Copies a renderer's full output into a 32-bit RGBA surface and can write that surface out as a
 * PNG. Save takes its surface from Read and frees it after encoding. Call either one before
 * SDL_RenderPresent, since the back buffer's contents are undefined after it.
 */
#include "engine/platform/sdl/SdlScreenshot.h"

#include <system_error>

#include "engine/platform/sdl/SdlImageLibrary.h"

namespace engine::platform::sdl {

SDL_Surface* SdlScreenshot::Read(SDL_Renderer* renderer) {
    // The logical size letterboxes the viewport; read the full output in real pixels.
    int logicalW = 0, logicalH = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetClipRect(renderer, nullptr);

    int w = 0, h = 0;
    SDL_Surface* surface = nullptr;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface != nullptr &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
            // A surface whose pixels could not be read is not handed out; null makes Save report
            // SDL's error.
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
    }
    if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
    return surface;
}

bool SdlScreenshot::Save(SDL_Renderer* renderer, const std::filesystem::path& path, std::string* error) {
    SDL_Surface* surface = Read(renderer);
    if (surface == nullptr) {
        if (error != nullptr) *error = SDL_GetError();
        return false;
    }
    std::error_code ec;
    // ec keeps this from throwing and is not looked at, so the result rests on SavePng alone.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const bool ok = SdlImageLibrary::SavePng(surface, path.c_str(), error);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::platform::sdl
