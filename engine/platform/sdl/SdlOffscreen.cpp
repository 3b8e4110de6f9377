/*
 * Renders draw lists into an SDL surface in memory and gives its pixels back as an image or a PNG.
 * Create makes the surface and a software renderer on it, and SdlRenderer draws through both.
 * Draw, ReadPixels and SavePng flush SDL's queue, so the surface holds finished pixels.
 */
#include "engine/platform/sdl/SdlOffscreen.h"

#include <cstring>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/platform/sdl/SdlImageLibrary.h"

namespace engine::platform::sdl {

struct SdlOffscreen::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The renderer draws into the surface, so it goes first; either is null when Create failed
    // partway.
    ~Impl() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
};

std::unique_ptr<SdlOffscreen> SdlOffscreen::Create(int width, int height, std::string* error, Layout layout) {
    auto impl = std::make_unique<Impl>();
    if (width > 0 && height > 0) {
        const uint32_t format = layout == Layout::WindowRgb ? uint32_t{SDL_PIXELFORMAT_RGB888} : uint32_t{SDL_PIXELFORMAT_RGBA32};
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    }
    if (impl->surface != nullptr) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    // Covers a size of zero or less, a failed surface and a failed renderer alike; impl frees what
    // was made.
    if (impl->renderer == nullptr) {
        if (error != nullptr) *error = fmt::format("offscreen {0} x {1}: {2}", width, height, SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreen>(new SdlOffscreen(std::move(impl)));
}

// _impl is declared before _renderer, so it is set when the second initializer reads it.
SdlOffscreen::SdlOffscreen(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)),
      _renderer(std::make_unique<SdlRenderer>(_impl->renderer, _impl->surface->format->format, _impl->surface)) {}

// SdlRenderer's textures belong to the SDL renderer in _impl, so they must go before it.
SdlOffscreen::~SdlOffscreen() { _renderer.reset(); }

int SdlOffscreen::Width() const { return _impl->surface->w; }
int SdlOffscreen::Height() const { return _impl->surface->h; }

bool SdlOffscreen::Draw(const ui::DrawList& list) {
    const bool drew = _renderer->Draw(list);
    SDL_RenderFlush(_impl->renderer);
    return drew;
}

RgbaImage SdlOffscreen::ReadPixels() const {
    RgbaImage image;
    SDL_RenderFlush(_impl->renderer);
    const SDL_Surface* s = _impl->surface;
    image.width = s->w;
    image.height = s->h;
    image.pixels.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // The surface's pitch may exceed w * 4 but the image is packed: at width 3, row 2 starts at
    // byte 24.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, static_cast<size_t>(s->w) * 4);
    }
    return image;
}

bool SdlOffscreen::SavePng(const std::filesystem::path& path) const {
    SDL_RenderFlush(_impl->renderer);
    return SdlImageLibrary::SavePng(_impl->surface, path.c_str());
}

}  // namespace engine::platform::sdl
