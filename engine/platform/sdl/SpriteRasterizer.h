#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/SpriteRegistry.h"

namespace engine::platform::sdl {

// Straight-alpha RGBA bytes, row by row from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;      // width * height * 4
    uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// Turns a procedural sprite recipe into pixels, once per sprite. Pure and deterministic so the
// shapes can be checked without a window. Glyph recipes come out transparent: their text is
// drawn on top by the texture cache, which has the fonts.
class SpriteRasterizer {
public:
    // Largest side of a rasterised sprite; bigger sprites are drawn scaled up.
    static constexpr int MAX_SIDE = 1024;

    static RgbaImage Rasterize(const ui::SpriteRecipe& recipe, int width, int height);
    // For checks: whether plates and discs are painted a quarter at a time and mirrored (their
    // coverage is the same either side of the middle, to the bit), or every pixel worked out.
    static void SetMirrorsForTests(bool mirrors);
    // The texture size for a sprite of this pixel size (at least 1, at most MAX_SIDE per side).
    static void TextureSize(Vector2 spriteSize, int& width, int& height);
};

}  // namespace engine::platform::sdl
