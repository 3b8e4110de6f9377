#include "engine/platform/sdl/LinearStretch.h"

#include <algorithm>
#include <cstdint>

#include <SDL.h>

namespace engine::platform::sdl {
namespace {

uint32_t* Row(const SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

bool RowsUniform(const SDL_Surface* s, const SDL_Rect& from) {
    for (int y = from.y; y < from.y + from.h; ++y) {
        const uint32_t* row = Row(s, y) + from.x;
        if (std::find_if(row + 1, row + from.w, [first = row[0]](uint32_t p) { return p != first; }) != row + from.w)
            return false;
    }
    return true;
}

}  // namespace

bool LinearStretch(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target) {
    constexpr int COLUMN = 2;  // pixels; SDL's blends down a column do not depend on the width
    const bool inside = from.x >= 0 && from.y >= 0 && from.w > 1 && from.h > 0 && from.x + from.w <= source->w &&
                        from.y + from.h <= source->h && source->format->BytesPerPixel == 4 && target->w > COLUMN &&
                        target->format->format == source->format->format && !SDL_MUSTLOCK(source) && !SDL_MUSTLOCK(target);
    if (!inside || !RowsUniform(source, from)) return SDL_SoftStretchLinear(source, &from, target, nullptr) == 0;
    SDL_Surface* column = SDL_CreateRGBSurfaceWithFormat(0, COLUMN, target->h, 32, target->format->format);
    if (column == nullptr) return SDL_SoftStretchLinear(source, &from, target, nullptr) == 0;
    const bool stretched = SDL_SoftStretchLinear(source, &from, column, nullptr) == 0;
    if (stretched) {
        for (int y = 0; y < target->h; ++y) {
            uint32_t* row = Row(target, y);
            std::fill(row, row + target->w, Row(column, y)[0]);
        }
    }
    SDL_FreeSurface(column);
    return stretched;
}

}  // namespace engine::platform::sdl
