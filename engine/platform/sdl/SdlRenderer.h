#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/DrawList.h"

struct SDL_Renderer;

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
    size_t spriteTextures = 0;
    size_t glyphTextures = 0;
};

// Draws a frame's DrawList on an SDL renderer, in order: meshes through SDL_RenderGeometry with
// the sprite's texture, text glyph by glyph from a glyph cache. Sprite textures (image files or
// rasterised recipes) are made on first use and remade when their sprite changes. The list's
// screen is fitted into the renderer's output (SdlViewport), and glyphs are rasterised at the
// output's pixel size so text stays sharp. The renderer's own logical size and scale stay unset.
class SdlRenderer {
public:
    // Texts drawn at more distinct sizes than this (animated scales) drop the glyph cache.
    static constexpr size_t MAX_GLYPH_TEXTURES = 4096;

    explicit SdlRenderer(SDL_Renderer* renderer);  // not owned; must outlive this
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the list's clear colour and draws every command. Does not present.
    void Draw(const ui::DrawList& list);
    const SdlDrawStats& Stats() const { return _stats; }
    // Drops every cached texture (after the assets folder or the sprite catalogue changed wholesale).
    void ClearCaches();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    SdlDrawStats _stats;
};

}  // namespace engine::platform::sdl
