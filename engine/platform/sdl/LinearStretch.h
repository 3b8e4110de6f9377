#pragma once

struct SDL_Rect;
struct SDL_Surface;

namespace engine::platform::sdl {

// SDL_SoftStretchLinear's pixels, bit for bit: `from` (a part of `source`) stretched over the
// whole of `target` (32-bit, the same layout). A part whose every row is one colour (a vertical
// gradient, a background) is stretched down a column of two and spread along the rows: its
// blends only ever mix a colour with itself across a row. False when SDL refuses.
bool LinearStretch(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target);

}  // namespace engine::platform::sdl
