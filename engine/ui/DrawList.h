#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/scene/Vector2.h"
#include "engine/ui/Color.h"

namespace engine::ui {

// ======================================================================================
// The frame as a flat list of things to draw, back to front. RenderSystem rebuilds it once
// per frame in the Render phase; a backend draws exactly this list, in order, and nothing else.
//
// Coordinates: window pixels of the current Screen size, origin at the TOP-LEFT, x right,
// y DOWN (the window's convention; the engine's own y-up world and screen points are
// converted once here). Colours are straight (not premultiplied) RGBA bytes; alpha already
// includes canvas groups, graphic colours and fades.
//
// Two kinds of command:
//
//  Mesh  - textured triangles. `sprite` names a SpriteRegistry entry (texture = the image file
//          when SpriteInfo::imagePath is set, else the rasterised recipe); an empty name means
//          untextured (solid vertex colours). Vertices carry uv in 0..1 over the whole sprite,
//          (0,0) = TOP-left of the image, and a colour that multiplies the texel. Indices are
//          triangles into DrawList::vertices (absolute). Slicing, tiling, filling, flips and
//          rotation are already resolved into geometry: a backend never needs sprite borders.
//          A sprite name the backend cannot resolve should draw as untextured (vertex colour).
//          SDL: SDL_RenderGeometry(renderer, texture, &vertices[first], count, &indices[fi], ic)
//          after rebasing indices, or simply pass the whole vertex array once per command.
//
//  Text  - glyphs of one font size and weight. Each glyph's `origin` is its pen position on
//          the baseline; the glyph box spans origin.x .. origin.x + advance horizontally and
//          baseline - ascent .. baseline + descent vertically (at `pixelSize` * glyph.scale,
//          scaled about `origin`). `angle` rotates every glyph about its own origin. The glyph
//          colour already holds the text colour, rich-text colour/alpha and fades (a vertical
//          gradient gives colorBottom; a per-glyph angle adds to the command's). Code points
//          are what to rasterise (U+0020 spaces are left out).
//
// Every command may carry a clip rectangle (pixels, same convention): draw only inside it.
// ======================================================================================

struct DrawColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    // Inline: the draw pass converts a colour for every quad and glyph.
    static DrawColor From(Color c) {
#ifdef __SSE2__
        // The four channels at once, as ToByte does each: min then max keep a NaN (as clamp
        // does), which truncates to the integer that packs to 0.
        const __m128 clamped = _mm_max_ps(_mm_setzero_ps(), _mm_min_ps(_mm_set1_ps(1.0f), _mm_setr_ps(c.r, c.g, c.b, c.a)));
        const __m128 x = _mm_mul_ps(clamped, _mm_set1_ps(255.0f));
        const __m128d half = _mm_set1_pd(0.5);
        const __m128i low = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(x), half));
        const __m128i high = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), half));
        const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(low, high), _mm_setzero_si128());
        const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
        return std::bit_cast<DrawColor>(bytes);
#else
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
#endif
    }
    constexpr bool operator==(const DrawColor&) const = default;

private:
    // lround of the clamped value without the libm call: in double, x + 0.5 is exact for a float
    // x in 0..255, so truncating it rounds half away from zero as lround does. NaN gives 0.
    static uint8_t ToByte(float v) {
        const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        if (!(x >= 0.0f)) return 0;
        return static_cast<uint8_t>(static_cast<int>(static_cast<double>(x) + 0.5));
    }
};

struct DrawVertex {
    Vector2 position;  // pixels, top-left origin
    Vector2 uv;        // 0..1 over the sprite, (0,0) = top-left of the image
    DrawColor color;
};

struct DrawGlyph {
    char32_t codePoint = 0;
    Vector2 origin;      // pen position on the baseline, pixels
    float scale = 1.0f;  // per-character animation scale on top of pixelSize
    DrawColor color;     // colour at the top of the glyph box
    // Colour at the bottom of the glyph box: equal to `color` unless the text has a vertical
    // gradient. A backend that cannot shade glyphs may use `color` alone.
    DrawColor colorBottom;
    // Extra rotation of this glyph about its origin, degrees clockwise on screen, added to the
    // command's angle (bent or wobbling text). 0 for ordinary text.
    float angle = 0.0f;
};

struct DrawClip {
    bool enabled = false;
    float x = 0.0f;  // left, pixels
    float y = 0.0f;  // top, pixels
    float width = 0.0f;
    float height = 0.0f;
    constexpr bool operator==(const DrawClip&) const = default;
};

enum class DrawKind : uint8_t { Mesh = 0, Text = 1 };

struct DrawCommand {
    // Member by member: a value-initialised command would be zeroed whole first, a cost on
    // every command of every frame.
    DrawCommand() {}
    DrawKind kind = DrawKind::Mesh;
    std::string sprite;  // Mesh: sprite name, empty = untextured
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstGlyph = 0;  // Text
    uint32_t glyphCount = 0;
    float pixelSize = 0.0f;  // Text: font size in pixels
    int fontWeight = 400;    // Text
    bool italic = false;     // Text
    float angle = 0.0f;      // Text: degrees, clockwise on screen
    DrawClip clip;
    // Where the command came from, for tests and debugging.
    int sortingLayer = 0;  // SortingLayers index
    int sortingOrder = 0;
    uint32_t sourceId = 0;  // InstanceId of the component that produced it
};

// A stretch of a list's commands with their vertices, indices and glyphs, indexes relative to
// the stretch: what one graphic appended, kept to append again unchanged.
struct DrawRun {
    std::vector<DrawCommand> commands;  // sprite names held apart, so appending reuses buffers
    std::vector<std::string> names;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawGlyph> glyphs;
    // Not drawn: sprites of fully transparent graphics (AddTransparentSprite), this frame's.
    bool offersTransparentSprites = false;
    std::vector<std::string> transparentSprites;
    void Clear();
};

class DrawList {
public:
    void Clear();
    bool Empty() const { return commands.empty(); }
    // Starts a frame over the last one's contents, kept in place: a run that lay in the last
    // frame and is unchanged is passed over or moved up (Retain) rather than written again. The
    // first other write sets aside what is kept past the point reached, so later runs can still
    // be taken from it; Finish drops what was not taken.
    void BeginKeeping();
    void Finish() {
        if (_keeping) DropKept();
        DropSetAside();
    }
    // Whether runs of the last frame can still be taken (Retain).
    bool Keeping() const { return _keeping || _setAside; }
    // Counts Clear and BeginKeeping calls: which frame the list is building.
    uint64_t Build() const { return _build; }

    // ---- building (RenderSystem and the graphics) ------------------------------------------------
    // Appends a quad: corners in pixels in the order top-left, top-right, bottom-right,
    // bottom-left, with their uvs. Merges into the previous Mesh command when the sprite, clip
    // and source match.
    void AddQuad(const std::string& sprite, const Vector2 corners[4], const Vector2 uvs[4], DrawColor color, const DrawClip& clip,
                 int layer, int order, uint32_t sourceId);
    // Appends quads given as four vertices each, corners in AddQuad's order: the same as one
    // AddQuad call for each, the command looked up once.
    void AddQuads(const std::string& sprite, const DrawVertex* quadVertices, size_t quadCount, const DrawClip& clip, int layer,
                  int order, uint32_t sourceId);
    // Appends a convex polygon (triangle fan around vertex 0), same merging as AddQuad.
    void AddFan(const std::string& sprite, const DrawVertex* polygon, size_t count, const DrawClip& clip, int layer, int order,
                uint32_t sourceId);
    // Starts a Text command; follow with AddGlyph calls.
    void BeginText(float pixelSize, int fontWeight, bool italic, float angle, const DrawClip& clip, int layer, int order,
                   uint32_t sourceId);
    void AddGlyph(const DrawGlyph& glyph);
    // Names a sprite that a graphic in the scene is drawn with while fully transparent (a board
    // waiting to fade in): a backend may make its texture ahead, in a frame that has the time,
    // rather than in the frame that first shows it. Only while `offersTransparentSprites` is set
    // (a backend that uses them asks); a few distinct names a frame at most.
    void AddTransparentSprite(const std::string& sprite) {
        if (!offersTransparentSprites || sprite.empty() || transparentSprites.size() >= MAX_TRANSPARENT_SPRITES) return;
        if (std::find(transparentSprites.begin(), transparentSprites.end(), sprite) == transparentSprites.end()) {
            transparentSprites.push_back(sprite);
        }
    }
    static constexpr size_t MAX_TRANSPARENT_SPRITES = 32;

    // ---- runs kept between frames --------------------------------------------------------------------
    struct Mark {
        size_t commands = 0, vertices = 0, indices = 0, glyphs = 0;
        constexpr bool operator==(const Mark&) const = default;
    };
    Mark End() const { return _keeping ? _cursor : Mark{commands.size(), vertices.size(), indices.size(), glyphs.size()}; }
    // Whether what `sourceId` appends next starts commands of its own (it could merge into the
    // last command otherwise, and a run would not replay the same).
    bool StartsFresh(uint32_t sourceId) const {
        const size_t end = End().commands;
        return end == 0 || commands[end - 1].sourceId != sourceId;
    }
    // Copies what was appended since `mark` into `run`.
    void CopySince(const Mark& mark, DrawRun& run);
    // Appends a run copied by CopySince, exactly as its commands were first appended.
    void Append(const DrawRun& run);
    // Takes the run the last frame left at `at` (`size` long: DrawRun::Size, kept beside it so
    // the check reads nothing of the run) as the list's next one, and sets `at` to where it now
    // lies. Runs of the last frame are taken in their order: what lay between the last one taken
    // and this one is dropped, and a run lying before the last one taken is gone. False (nothing
    // done) when the run is not there to take.
    bool Retain(Mark& at, const Mark& size) {
        if (_keeping && at == _cursor) {
            const Mark next = Add(_cursor, size);
            if (next.commands > commands.size() || next.vertices > vertices.size() || next.indices > indices.size() ||
                next.glyphs > glyphs.size()) {
                return false;
            }
            _cursor = next;
            return true;
        }
        return RetainMoved(at, size);
    }
    // Writes the vertices and glyphs of `run` (the same shape, other colours) over the run at `at`.
    void Repaint(const Mark& at, const DrawRun& run);
    static Mark Add(const Mark& a, const Mark& b) {
        return {a.commands + b.commands, a.vertices + b.vertices, a.indices + b.indices, a.glyphs + b.glyphs};
    }
    // Whether `b` lies at or past `a` in every part.
    static bool NotBefore(const Mark& b, const Mark& a) {
        return b.commands >= a.commands && b.vertices >= a.vertices && b.indices >= a.indices && b.glyphs >= a.glyphs;
    }

private:
    DrawCommand& MeshCommand(const std::string& sprite, const DrawClip& clip, int layer, int order, uint32_t sourceId);
    // A command with `sprite` as its name, in a buffer left by an earlier frame when one is spare.
    DrawCommand& PushCommand(const std::string& sprite);
    // Sets aside what is kept past the cursor; every write starts with it.
    void Settle() {
        if (_keeping) SettleKept();
    }
    void SettleKept();
    void DropKept();
    bool RetainMoved(Mark& at, const Mark& size);
    // Appends `size` of `source` from `first` on, a run that lay at `at`, moved to the end.
    void MoveIn(DrawRun& source, const Mark& first, const Mark& size, const Mark& at);
    void DropSetAside();
    void SpareNamesFrom(std::vector<DrawCommand>& from, size_t firstCommand);
    std::vector<std::string> _spareNames;
    // Keeping: the list still holds the last frame's contents from `_cursor` on.
    bool _keeping = false;
    Mark _cursor;
    // After the first write: the last frame's contents from `_asideFrom` on, set aside to be
    // taken in order; `_taken` is how far (in the last frame's places) they have been.
    bool _setAside = false;
    DrawRun _aside;
    Mark _asideFrom;
    Mark _taken;
    uint64_t _build = 0;

public:
    int screenWidth = 0;
    int screenHeight = 0;
    Color clearColor = Color::Black();
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawGlyph> glyphs;
    // Not drawn: sprites of fully transparent graphics (AddTransparentSprite), this frame's.
    bool offersTransparentSprites = false;
    std::vector<std::string> transparentSprites;
};

}  // namespace engine::ui
