#pragma once

struct SDL_Rect;
struct SDL_Surface;

namespace engine::platform::sdl {

// SDL_SoftStretchLinear's pixels, bit for bit: `from` (a part of `source`) stretched over the
// whole of `target` (32-bit, the same layout). A part whose every row is one colour (a vertical
// gradient, a background) is stretched down a column of two and spread along the rows: its
// blends only ever mix a colour with itself across a row. False when SDL refuses.
//
// Other parts are stretched row by row here, with SDL's sampling and rounding, and a row that
// reads two equal rows (the middle of a plate) is copied from the last one made from them;
// this is checked against SDL once, and SDL stretches when it differs.
bool LinearStretch(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target);
// Whether the row-by-row stretch gives SDL's pixels on this machine (and so is used).
bool LinearStretchMatchesSdl();

}  // namespace engine::platform::sdl
