#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::platform::sdl {

// Where a screen of draw-list pixels lands in the output: scaled to fit, centred (letterboxed).
struct SdlViewport {
    float scale = 1.0f;  // output pixels per screen pixel
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // A screen of zero size is drawn one to one.
    static SdlViewport Fit(int screenWidth, int screenHeight, int outputWidth, int outputHeight);
    Vector2 ToScreen(float outputX, float outputY) const;  // top-left origin, y down
};

// What the last Draw did, for tests, benchmarks and the debug overlay.
struct SdlDrawStats {
    int meshCommands = 0;
    int textCommands = 0;
    int glyphs = 0;
    int skippedCommands = 0;  // empty clip or nothing to draw
    int drawnCommands = 0;    // commands drawn again (once per changed rectangle they touch)
    int dirtyRects = 0;       // rectangles drawn again; 0 when the output was left as it was
    int64_t redrawnPixels = 0;
    int64_t coveredPixels = 0;  // of the commands' drawing, left out under opaque copies above
    bool wholeRedraw = false;
    size_t spriteTextures = 0;
    size_t glyphTextures = 0;
    size_t scaledTextures = 0;  // sprites and glyphs kept at the size they are drawn at
};

// Draws a frame's DrawList on an SDL renderer, in order: meshes with the sprite's texture, text
// glyph by glyph from a glyph cache. Sprite textures (image files or rasterised recipes) are
// made on first use and remade when their sprite changes. The list's screen is fitted into the
// renderer's output (SdlViewport), and glyphs are rasterised at the output's pixel size so text
// stays sharp. The renderer's own logical size and scale stay unset.
//
// On the software renderer (no GPU) the output keeps its pixels between frames, and the
// drawing is done on the CPU, so: only what changed since the last Draw is drawn again (each
// command's drawing is compared with the last frame's; where any differs, that rectangle is
// cleared and redrawn from the bottom up), and sprites and glyphs drawn at another size than
// their texture's are stretched once into a texture of the drawn size and then copied pixel
// for pixel. Within what is drawn again, nothing is drawn where an opaque copy drawn later
// covers it, and the opaque middles of copies are copied without blending. Other renderers
// draw the whole list every time.
class SdlRenderer {
public:
    // Texts drawn at more distinct sizes than this (animated scales) drop the glyph cache.
    static constexpr size_t MAX_GLYPH_TEXTURES = 4096;

    // `renderer` is not owned and must outlive this; `outputFormat` is its output's pixel format
    // (an SDL_PIXELFORMAT_*), which the software renderer's copies are made in. A software
    // renderer's copies are written straight into its output's pixels: `output` when given (a
    // renderer made for a surface), else its window's surface.
    explicit SdlRenderer(SDL_Renderer* renderer, uint32_t outputFormat = 0, SDL_Surface* output = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Brings the output to the list's picture: the clear colour and every command. Does not
    // present. False when the output already showed it and nothing was drawn.
    bool Draw(const ui::DrawList& list);
    // The next Draw draws everything (the output lost its pixels, or a check wants a full frame).
    void Invalidate();
    // Whether the output's pixels are kept and Draw redraws only what changed.
    bool KeepsPixels() const;
    // Off: every command is drawn whole by the SDL renderer itself, covered or not (the reference
    // picture that checks compare with; the same colours, slower). On by default.
    void SetSkipsCovered(bool skips);
    // Pixels a frame may spend on work that only speeds up later frames (tinted copies of
    // colours that hold, finding where kept stretches are opaque); the rest waits for a later
    // frame, drawn meanwhile as in a fade. A frame drawing much of the output again has less of
    // it. Checks set it low to see both ways give one picture.
    void SetAheadPixels(int64_t pixelsPerFrame);
    const SdlDrawStats& Stats() const { return _stats; }
    // Drops every cached texture (after the assets folder or the sprite catalogue changed wholesale).
    void ClearCaches();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    SdlDrawStats _stats;
};

}  // namespace engine::platform::sdl
