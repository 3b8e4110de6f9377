#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/EngineLog.h"
#include "engine/platform/sdl/LinearStretch.h"
#include "engine/platform/sdl/PixelBlend.h"
#include "engine/platform/sdl/SdlFontLibrary.h"
#include "engine/platform/sdl/SdlImageLibrary.h"
#include "engine/platform/sdl/SpriteRasterizer.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::platform::sdl {

namespace {

uint64_t Combine(uint64_t seed, uint64_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

uint64_t FloatBits(float f) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Changes whenever anything that shows in the sprite's texture changes.
uint64_t Fingerprint(const ui::SpriteInfo& info) {
    uint64_t h = std::hash<std::string>{}(info.imagePath.string());
    if (!info.imagePath.empty()) return h;
    const ui::SpriteRecipe& r = info.recipe;
    h = Combine(h, static_cast<uint64_t>(r.shape));
    h = Combine(h, r.fill.ToRgba8());
    h = Combine(h, r.secondary.ToRgba8());
    h = Combine(h, FloatBits(r.radius));
    h = Combine(h, FloatBits(r.outline));
    h = Combine(h, FloatBits(r.angle));
    h = Combine(h, std::hash<std::string>{}(r.glyph));
    h = Combine(h, FloatBits(info.size.x));
    h = Combine(h, FloatBits(info.size.y));
    return h;
}

SDL_Color ToSdl(ui::DrawColor c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

uint64_t ColorBits(SDL_Color c) {
    return static_cast<uint64_t>(c.r) << 24 | static_cast<uint64_t>(c.g) << 16 | static_cast<uint64_t>(c.b) << 8 | c.a;
}

uint64_t RectBits(const SDL_Rect& r) {
    return Combine(Combine(static_cast<uint32_t>(r.x), static_cast<uint32_t>(r.y)),
                   static_cast<uint64_t>(static_cast<uint32_t>(r.w)) << 32 | static_cast<uint32_t>(r.h));
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Whether two rectangles that are not empty share a pixel: Intersect without building it, for
// the occluder tests a settling frame makes thousands of.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

int64_t Area(const SDL_Rect& r) { return Empty(r) ? 0 : static_cast<int64_t>(r.w) * r.h; }

// Whole pixels touched by triangles with these corners, with a pixel of margin for the edges'
// coverage and the texture filter.
SDL_Rect Bounds(const SDL_Vertex* vertices, size_t count) {
    if (count == 0) return SDL_Rect{0, 0, 0, 0};
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x), y0 = std::min(y0, vertices[i].position.y);
        x1 = std::max(x1, vertices[i].position.x), y1 = std::max(y1, vertices[i].position.y);
    }
    // Off-screen geometry of absurd size stays within int range.
    constexpr float LIMIT = 1.0e8f;
    x0 = std::clamp(x0, -LIMIT, LIMIT), y0 = std::clamp(y0, -LIMIT, LIMIT);
    x1 = std::clamp(x1, -LIMIT, LIMIT), y1 = std::clamp(y1, -LIMIT, LIMIT);
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    return SDL_Rect{left, top, right - left, bottom - top};
}

// Glyph pixel sizes are bucketed so animated text reuses textures: exact below 48 px, then
// steps of about 4% (scaled to the exact size when drawn, which the eye does not catch).
int GlyphBucket(float pixels) {
    if (!(pixels > 0.0f)) return 0;
    if (pixels <= 48.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
    static const float step = std::log(1.04f);
    const float bucket = std::exp(std::round(std::log(pixels) / step) * step);
    return std::min(512, static_cast<int>(std::lround(bucket)));
}

// A surface for pixels that are all written before they are read (a stretch, a tinted copy):
// SDL's own would clear them first, which for a screen-sized copy costs as much as a blend.
// Its pixels are SDL's SIMD allocation, which SDL_FreeSurface frees as it frees its own.
SDL_Surface* UnclearedSurface(int width, int height, uint32_t format) {
    if (width <= 0 || height <= 0 || width > (1 << 14) || height > (1 << 14)) {
        return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    }
    const int pitch = width * 4;
    void* pixels = SDL_SIMDAlloc(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    if (pixels == nullptr) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
    if (surface == nullptr) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    surface->flags = (surface->flags & ~Uint32{SDL_PREALLOC}) | SDL_SIMD_ALIGNED;
    return surface;
}

}  // namespace

SdlViewport SdlViewport::Fit(int screenWidth, int screenHeight, int outputWidth, int outputHeight) {
    SdlViewport view;
    if (screenWidth <= 0 || screenHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return view;
    view.scale = std::min(static_cast<float>(outputWidth) / static_cast<float>(screenWidth),
                          static_cast<float>(outputHeight) / static_cast<float>(screenHeight));
    view.offsetX = std::floor((static_cast<float>(outputWidth) - static_cast<float>(screenWidth) * view.scale) * 0.5f);
    view.offsetY = std::floor((static_cast<float>(outputHeight) - static_cast<float>(screenHeight) * view.scale) * 0.5f);
    return view;
}

Vector2 SdlViewport::ToScreen(float outputX, float outputY) const {
    return {(outputX - offsetX) / scale, (outputY - offsetY) / scale};
}

struct SdlRenderer::Impl {
    // A texture with its own id (never reused, so a frame's draws can name the pixels they
    // show). On the software renderer the pixels it was made from stay too: drawing it at
    // another size is then done once, into a texture of that size (see Scaled).
    struct Source {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        uint64_t id = 0;
        int width = 0, height = 0;
    };
    struct SpriteTexture {
        Source source;
        uint64_t fingerprint = 0;
    };
    struct GlyphKey {
        char32_t codePoint;
        int pixels;
        bool bold;
        bool italic;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const {
            return Combine(Combine(k.codePoint, static_cast<uint64_t>(k.pixels)), (k.bold ? 2u : 0u) | (k.italic ? 1u : 0u));
        }
    };
    struct Glyph {
        Source source;                // no texture for glyphs without ink
        float width = 0, height = 0;  // texture pixels
        float offsetX = 0;            // texture's left edge from the pen
        float ascent = 0;             // texture's top above the baseline
    };
    // A part of a source as drawn: stretched to the drawn size, flipped, tinted, in the
    // output's pixel layout. Copied one to one it takes the software renderer's fastest blits
    // (a plain copy where it is opaque, else the alpha blend without a colour multiply).
    struct ScaledKey {
        uint64_t source;
        int x, y, w, h;
        int width, height;
        uint32_t color;
        bool flipX, flipY;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const {
            uint64_t h = Combine(k.source, RectBits(SDL_Rect{k.x, k.y, k.w, k.h}));
            h = Combine(h, static_cast<uint64_t>(k.color) << 2 | (k.flipX ? 2u : 0u) | (k.flipY ? 1u : 0u));
            return Combine(h, static_cast<uint64_t>(static_cast<uint32_t>(k.width)) << 32 | static_cast<uint32_t>(k.height));
        }
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
        size_t bytes = 0;
        // Opaque throughout, in the texture's pixels: nothing drawn before shows through them.
        std::array<SDL_Rect, 3> cores{};
        SDL_Surface* pixels = nullptr;  // instead of the texture, when drawn straight onto the output
        bool opaque = false;            // throughout
        // Drawn straight: the untinted pixels of the drawn size (not owned), tinted as they are
        // blended, for a copy whose colour has not held since the last frame (a fade).
        uint32_t tint = PixelBlend::NO_TINT;
        bool owned = true;
    };
    static void Free(Scaled& entry) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        if (entry.pixels != nullptr && entry.owned) SDL_FreeSurface(entry.pixels);
        entry.texture = nullptr;
        entry.pixels = nullptr;
    }

    // One drawing call of a frame. A copy puts a texture's pixels one to one on whole output
    // pixels (the software renderer's fast blit, exact under any clip); geometry is triangles.
    enum class OpKind : uint8_t { Copy, Geometry };
    struct Op {
        OpKind kind = OpKind::Geometry;
        const Source* source = nullptr;  // null: untextured
        SDL_Rect from{0, 0, 0, 0};       // Copy: source pixels
        SDL_Rect to{0, 0, 0, 0};         // Copy: output pixels
        bool flipX = false, flipY = false;
        SDL_Color color{255, 255, 255, 255};
        uint32_t firstVertex = 0, vertexCount = 0;  // Geometry: into `geometry`
        // Copy: its scaled texture, looked up when first drawn in a frame (null: none).
        const Scaled* scaled = nullptr;
        bool looked = false;
    };
    // A command as drawn: what it shows (hash) and where it can touch the output.
    struct Item {
        uint64_t hash = 0;
        SDL_Rect box{0, 0, 0, 0};
        SDL_Rect clip{0, 0, 0, 0};
        bool clipped = false;
        uint32_t firstOp = 0, opCount = 0;
    };

    SDL_Renderer* renderer;
    uint32_t scaledFormat = SDL_PIXELFORMAT_ARGB8888;
    bool software = false;
    SdlFontLibrary fonts;
    std::unordered_map<std::string, SpriteTexture> sprites;
    std::unordered_set<std::string> reportedFailures;
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled;
    size_t scaledBytes = 0;
    struct Stretched {
        SDL_Surface* surface = nullptr;
        int64_t lastUsed = 0;
        size_t bytes = 0;
        // Where it is opaque, looked for only once it is drawn at full alpha (a fade draws it
        // faded first, when nothing in it hides what lies below).
        std::array<SDL_Rect, 3> cores{};
        bool opaque = false;
        bool opacityKnown = false;
    };
    std::unordered_map<ScaledKey, Stretched, ScaledKeyHash> stretched;
    size_t stretchedBytes = 0;
    // Drawn straight: tinted copies blended from their untinted pixels this frame, and the
    // frame each colour of a copy was last drawn in (one drawn in the same colour again a frame
    // or two later gets a tinted copy of its own).
    std::deque<Scaled> views;
    std::unordered_map<ScaledKey, int64_t, ScaledKeyHash> tintsSeen;
    // Drawn straight: untextured quads as the software renderer fills them (their triangles'
    // pixels before they are blended), by their corners relative to their bounds; kept while
    // drawn, so a bar or a gradient is filled once and then blended.
    struct Shape {
        SDL_Surface* surface = nullptr;
        int64_t lastUsed = 0;
        size_t bytes = 0;
        std::array<SDL_Vertex, 6> corners{};
        // One colour throughout is filled multiplied and blended exactly; blends of colours
        // are filled as they are and blended as copies are.
        PixelBlend::Formula formula = PixelBlend::Formula::Copy;
    };
    std::unordered_map<uint64_t, Shape> shapes;
    size_t shapesBytes = 0;
    bool shapesExact = false;
    uint64_t nextSourceId = 0;
    int64_t frame = 0;
    // Pixels a frame may spend on work that only speeds up later frames (tinted copies of held
    // colours, the opaque parts of kept stretches): beyond it a copy is blended from its
    // untinted pixels as in a fade, and a stretch shows no opaque parts until a later frame.
    // The frame a fade settles in would otherwise make every tinted copy at once. A frame that
    // draws much of the output again has less of it (down to a floor): its own drawing is work
    // enough, and the quiet frames after a fade settles have the time.
    int64_t aheadPerFrame = int64_t{1} << 19;
    static constexpr int64_t AHEAD_FLOOR = int64_t{1} << 15;
    void StartAhead(int64_t redrawing) { aheadLeft = std::max(std::min(aheadPerFrame, AHEAD_FLOOR), aheadPerFrame - redrawing); }
    int64_t aheadLeft = 0;
    // Font styles not drawn yet are opened in frames that drew little, so the frame that first
    // shows one (a banner's bold label) does not open it too.
    bool fontsPrepared = false;
    void PrepareFontsAhead(int64_t redrawn, int64_t outputArea) {
        if (fontsPrepared || frame <= 1 || redrawn * 4 > outputArea) return;
        fontsPrepared = !fonts.PrepareAhead() && !ui::FontMetrics::Current().PrepareAhead();
    }
    // Sprites of transparent graphics (a board about to fade in) not made yet, made a few a
    // frame so the frame that first shows them draws from textures ready.
    static constexpr int64_t TRANSPARENT_SPRITE_PIXELS = int64_t{1} << 17;
    static constexpr size_t MAX_PENDING_SPRITES = 64;
    std::vector<std::string> pendingSprites;
    void PrepareTransparentSprites(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (pendingSprites.size() >= MAX_PENDING_SPRITES) break;
            if (sprites.contains(name) || std::ranges::find(pendingSprites, name) != pendingSprites.end()) continue;
            pendingSprites.push_back(name);
        }
        int64_t spent = 0;
        size_t done = 0;
        for (; done < pendingSprites.size(); ++done) {
            const std::string& name = pendingSprites[done];
            if (sprites.contains(name)) continue;
            const ui::SpriteInfo* info = ui::SpriteRegistry::Find(name);
            if (info == nullptr) continue;
            int w = 0, h = 0;
            SpriteRasterizer::TextureSize(info->size, w, h);
            const int64_t pixels = int64_t{std::max(1, w)} * std::max(1, h);
            if (spent > 0 && spent + pixels > TRANSPARENT_SPRITE_PIXELS) break;
            spent += pixels;
            SpriteFor(name);
        }
        pendingSprites.erase(pendingSprites.begin(), pendingSprites.begin() + static_cast<std::ptrdiff_t>(done));
    }
    bool SpendAhead(int64_t pixels) {
        if (pixels > aheadLeft) return false;
        aheadLeft -= pixels;
        return true;
    }

    // Per frame, kept to reuse their memory.
    std::vector<SDL_Vertex> vertices;  // the list's, in output pixels
    std::vector<SDL_Vertex> geometry;  // triangles, three vertices each
    std::vector<Op> ops;
    std::vector<Item> items;
    std::vector<Item> lastItems;  // what the output shows now
    std::vector<std::pair<uint64_t, uint32_t>> unmatched;
    std::vector<SDL_Rect> dirty;

    // What the output's pixels were drawn from; anything else redraws it whole.
    bool outputValid = false;
    int lastOutputW = 0, lastOutputH = 0, lastScreenW = 0, lastScreenH = 0;
    uint32_t lastClear = 0;

    explicit Impl(SDL_Renderer* r) : renderer(r) {}
    ~Impl() {
        Clear();
        if (scaledInfo != nullptr) SDL_FreeFormat(scaledInfo);
    }
    SDL_PixelFormat* scaledInfo = nullptr;
    bool skipsCovered = true;

    // Whether copies go straight into the output's pixels this frame; copies made the other way
    // are dropped when that changes.
    void ChooseTarget(int outputW, int outputH) {
        SDL_Surface* t = nullptr;
        if (software && scaledInfo != nullptr && skipsCovered) {
            t = fixedTarget;
            if (t == nullptr) {
                if (SDL_Window* window = SDL_RenderGetWindow(renderer)) t = SDL_GetWindowSurface(window);
            }
            if (t != nullptr && (t->w != outputW || t->h != outputH || !PixelBlend::Supports(*scaledInfo, *t->format)))
                t = nullptr;
        }
        if ((t != nullptr) != direct) {
            ClearScaled();
            direct = t != nullptr;
        }
        target = t;
        // Kept shapes give the renderer's own pixels on outputs in the copies' layout, and on
        // outputs without alpha in the copies' channel order (the window's), where the renderer
        // leaves the spare byte of every pixel it blends a shape of one colour into zero.
        shapesExact = t != nullptr &&
                      (t->format->Amask != 0 ? t->format->format == scaledFormat
                                             : t->format->Rmask == scaledInfo->Rmask && t->format->Gmask == scaledInfo->Gmask &&
                                                   t->format->Bmask == scaledInfo->Bmask);
    }

    void Clear() {
        for (auto& [name, entry] : sprites) Destroy(entry.source);
        sprites.clear();
        ClearGlyphs();
        ClearScaled();
        outputValid = false;
    }
    void ClearGlyphs() {
        for (auto& [key, glyph] : glyphs) Destroy(glyph.source);
        glyphs.clear();
    }
    void ClearScaled() {
        for (auto& [key, entry] : scaled) Free(entry);
        scaled.clear();
        scaledBytes = 0;
        for (auto& [key, entry] : stretched) SDL_FreeSurface(entry.surface);
        stretched.clear();
        stretchedBytes = 0;
        views.clear();
        tintsSeen.clear();
        for (auto& [key, shape] : shapes) SDL_FreeSurface(shape.surface);
        shapes.clear();
        shapesBytes = 0;
    }
    static void Destroy(Source& source) {
        if (source.texture != nullptr) SDL_DestroyTexture(source.texture);
        if (source.surface != nullptr) SDL_FreeSurface(source.surface);
        source = Source{};
    }

    // Takes the surface.
    Source FromSurface(SDL_Surface* surface) {
        Source source;
        if (surface == nullptr) return source;
        source.texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (source.texture == nullptr) {
            SDL_FreeSurface(surface);
            return source;
        }
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(source.texture, SDL_ScaleModeLinear);
        source.id = ++nextSourceId;
        source.width = surface->w;
        source.height = surface->h;
        if (software) {
            // Kept in the copies' layout: they are stretched straight from it.
            source.surface =
                surface->format->format == scaledFormat ? surface : SDL_ConvertSurfaceFormat(surface, scaledFormat, 0);
        }
        if (source.surface != surface) SDL_FreeSurface(surface);
        return source;
    }

    void ReportOnce(const std::string& name, const std::string& message) {
        if (reportedFailures.insert(name).second) EngineWarning(message);
    }

    Source MakeSpriteTexture(const ui::SpriteInfo& info) {
        if (!info.imagePath.empty()) {
            std::string why;
            SDL_Surface* surface = SdlImageLibrary::Load(info.imagePath.c_str(), &why);
            if (surface != nullptr) return FromSurface(surface);
            // A damaged file falls back to the recipe, so the sprite still shows something.
            ReportOnce(info.name, fmt::format("Sprite \"{0}\": cannot load {1}: {2}", info.name, info.imagePath.string(), why));
        }
        int w = 1, h = 1;
        SpriteRasterizer::TextureSize(info.size, w, h);
        RgbaImage image = SpriteRasterizer::Rasterize(info.recipe, w, h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return Source{};
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                        image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4,
                        static_cast<size_t>(image.width) * 4);
        }
        if (info.recipe.shape == ui::SpriteShape::Glyph && !info.recipe.glyph.empty()) DrawRecipeGlyph(info.recipe, surface);
        return FromSurface(surface);
    }

    // The icon text, centred and as large as fits the square.
    void DrawRecipeGlyph(const ui::SpriteRecipe& recipe, SDL_Surface* target) {
        const int side = std::min(target->w, target->h);
        TTF_Font* font = fonts.Get(std::max(1, static_cast<int>(side * 0.78f)), true, false);
        if (font == nullptr) return;
        const uint32_t rgba = recipe.fill.ToRgba8();
        const SDL_Color color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                              static_cast<Uint8>(rgba)};
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, recipe.glyph.c_str(), color);
        if (text == nullptr) return;
        SDL_Rect dst{(target->w - text->w) / 2, (target->h - text->h) / 2, text->w, text->h};
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(text, nullptr, target, &dst);
        SDL_FreeSurface(text);
    }

    // Null for no sprite, an unknown one (drawn in its vertex colours) or one without a texture.
    const Source* SpriteFor(const std::string& name) {
        if (name.empty()) return nullptr;
        const ui::SpriteInfo* info = ui::SpriteRegistry::Find(name);
        if (info == nullptr) {
            auto it = sprites.find(name);
            if (it != sprites.end()) {
                Destroy(it->second.source);
                sprites.erase(it);
            }
            return nullptr;
        }
        const uint64_t fingerprint = Fingerprint(*info);
        auto [it, inserted] = sprites.try_emplace(name);
        if (inserted || it->second.fingerprint != fingerprint) {
            Destroy(it->second.source);
            it->second.source = MakeSpriteTexture(*info);
            it->second.fingerprint = fingerprint;
            if (it->second.source.texture == nullptr) {
                ReportOnce(name, fmt::format("Sprite \"{0}\": no texture: {1}", name, SDL_GetError()));
            }
        }
        return it->second.source.texture != nullptr ? &it->second.source : nullptr;
    }

    const Glyph& GlyphFor(char32_t codePoint, int pixels, bool bold, bool italic) {
        const GlyphKey key{codePoint, pixels, bold, italic};
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        Glyph glyph;
        if (TTF_Font* font = fonts.Get(pixels, bold, italic)) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance);
            SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
            if (surface != nullptr) {
                // SDL_ttf puts the pen at x = -min(minx, 0) and the baseline at the font's ascent.
                glyph.width = static_cast<float>(surface->w);
                glyph.height = static_cast<float>(surface->h);
                glyph.offsetX = static_cast<float>(std::min(minx, 0));
                glyph.ascent = static_cast<float>(TTF_FontAscent(font));
                glyph.source = FromSurface(surface);
            }
        }
        return glyphs.emplace(key, glyph).first->second;
    }

    // The copy as drawn, made once (stretched straight into the texture's pixels) and kept
    // while it is drawn; null when it cannot be made.
    const Scaled* ScaledFor(Op& op) {
        if (!op.looked) {
            op.looked = true;
            op.scaled = direct ? ViewFor(op) : nullptr;
            if (op.scaled == nullptr) op.scaled = MakeScaled(op);
        }
        return op.scaled;
    }
    static ScaledKey KeyOf(const Op& op, uint32_t color) {
        return ScaledKey{op.source->id, op.from.x, op.from.y, op.from.w, op.from.h, op.to.w, op.to.h, color, op.flipX, op.flipY};
    }
    // A copy drawn straight from untinted pixels kept for its size: tinted as they are blended
    // while its colour is new since the last frame (a fade makes no copy per step), or as they
    // are when it is untinted. Null: make the copy.
    const Scaled* ViewFor(const Op& op) {
        if (op.source->surface == nullptr) return nullptr;
        const uint32_t color = static_cast<uint32_t>(ColorBits(op.color));
        Stretched* base = nullptr;
        if (color == 0xFFFFFFFFu) {
            auto it = stretched.find(KeyOf(op, 0));
            if (it == stretched.end()) return nullptr;
            it->second.lastUsed = frame;
            base = &it->second;
        } else {
            const ScaledKey key = KeyOf(op, color);
            if (scaled.contains(key)) return nullptr;
            auto [seen, inserted] = tintsSeen.try_emplace(key, frame);
            if (!inserted && seen->second < frame && seen->second >= frame - 2) {
                // The colour holds: a copy of its own, unless this frame has made enough (then
                // it is asked again next frame).
                if (SpendAhead(Area(op.to))) return nullptr;
                seen->second = frame - 1;
            } else {
                seen->second = frame;
            }
            base = StretchedFor(op);
            if (base == nullptr) return nullptr;
        }
        // Tinting keeps an opaque pixel opaque only at full alpha.
        const bool keepsOpaque = op.color.a == 255 && KnowOpacity(*base);
        Scaled view;
        view.lastUsed = frame;
        view.pixels = base->surface;
        view.owned = false;
        view.opaque = keepsOpaque && base->opaque;
        if (keepsOpaque) view.cores = base->cores;
        if (color != 0xFFFFFFFFu) view.tint = PixelBlend::TintOf(*scaledInfo, op.color.r, op.color.g, op.color.b, op.color.a);
        return &views.emplace_back(view);
    }
    const Scaled* MakeScaled(const Op& op) {
        const Source& s = *op.source;
        const ScaledKey key = KeyOf(op, static_cast<uint32_t>(ColorBits(op.color)));
        if (auto it = scaled.find(key); it != scaled.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        if (s.surface == nullptr) return nullptr;
        // Drawn straight onto the output, the copy's pixels are a surface of ours; else a texture.
        SDL_Texture* texture = nullptr;
        SDL_Surface* own = nullptr;
        void* pixels = nullptr;
        int pitch = 0;
        bool locked = false;
        if (direct) {
            own = UnclearedSurface(op.to.w, op.to.h, scaledFormat);
            if (own == nullptr) return nullptr;
            pixels = own->pixels;
            pitch = own->pitch;
            locked = true;
        } else {
            texture = SDL_CreateTexture(renderer, scaledFormat, SDL_TEXTUREACCESS_STREAMING, op.to.w, op.to.h);
            if (texture == nullptr) return nullptr;
            locked = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
        }
        bool made = false;
        bool opaque = false;
        std::array<SDL_Rect, 3> cores{};
        if (locked) {
            if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(pixels, op.to.w, op.to.h, 32, pitch, scaledFormat)) {
                const bool white = ColorBits(op.color) == 0xFFFFFFFFu;
                const bool sameSize = op.from.w == op.to.w && op.from.h == op.to.h;
                if (Stretched* base = white || sameSize ? nullptr : StretchedFor(op)) {
                    // Tinted: from the stretch kept for this size, so a fade stretches once. Its
                    // opaque pixels are the stretch's at full alpha and none below it.
                    opaque = TintInto(base->surface, out, op.color);
                    made = true;
                    if (opaque) {
                        cores = WholeCores(out);
                    } else if (op.color.a == 255 && KnowOpacity(*base)) {
                        cores = base->cores;
                    }
                } else {
                    made = Untinted(op, out);
                    if (made) {
                        opaque = Tint(out, op.color);
                        cores = opaque && out->format->Amask != 0 ? WholeCores(out) : OpaqueCores(out);
                    }
                }
                SDL_FreeSurface(out);
            }
            if (texture != nullptr) SDL_UnlockTexture(texture);
        }
        Scaled entry{texture, frame, static_cast<size_t>(op.to.w) * static_cast<size_t>(op.to.h) * 4, cores, own, opaque};
        if (!made) {
            Free(entry);
            return nullptr;
        }
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        scaledBytes += entry.bytes;
        return &scaled.emplace(key, entry).first->second;
    }

    // The source's part at the drawn size (stretched or copied) and flipped, untinted.
    bool Untinted(const Op& op, SDL_Surface* out) {
        bool made = false;
        if (op.from.w == op.to.w && op.from.h == op.to.h) {
            SDL_SetSurfaceBlendMode(op.source->surface, SDL_BLENDMODE_NONE);
            made = SDL_BlitSurface(op.source->surface, &op.from, out, nullptr) == 0;
        } else {
            made = LinearStretch(op.source->surface, op.from, out);
        }
        if (made && (op.flipX || op.flipY)) Flip(out, op.flipX, op.flipY);
        return made;
    }

    // The source's part untinted at the drawn size; kept while copies in other colours are made
    // or blended from it. Null when it cannot be made.
    Stretched* StretchedFor(const Op& op) {
        const ScaledKey key = KeyOf(op, 0);
        if (auto it = stretched.find(key); it != stretched.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        SDL_Surface* surface = UnclearedSurface(op.to.w, op.to.h, scaledFormat);
        if (surface == nullptr) return nullptr;
        if (!Untinted(op, surface)) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        const size_t bytes = static_cast<size_t>(op.to.w) * static_cast<size_t>(op.to.h) * 4;
        stretchedBytes += bytes;
        return &stretched.emplace(key, Stretched{surface, frame, bytes}).first->second;
    }
    // Whether the stretch's opaque parts are known, looking for them if this frame can spend it.
    bool KnowOpacity(Stretched& s) {
        if (s.opacityKnown) return true;
        if (!SpendAhead(int64_t{s.surface->w} * s.surface->h)) return false;
        s.opaque = Tint(s.surface, SDL_Color{255, 255, 255, 255});
        s.cores = s.opaque && s.surface->format->Amask != 0 ? WholeCores(s.surface) : OpaqueCores(s.surface);
        s.opacityKnown = true;
        return true;
    }

    // Large rectangles opaque throughout, grown from the centre: one as wide as the opaque run
    // across the middle row, one as tall as the run down the middle column, and one between
    // them reaching into the corners. Plates and panels with rounded corners are covered but
    // for the rims of their corners; rings have none.
    // What OpaqueCores finds in a copy opaque throughout, without looking at its pixels again.
    static std::array<SDL_Rect, 3> WholeCores(const SDL_Surface* s) {
        const SDL_Rect whole{0, 0, s->w, s->h};
        return {whole, whole, SDL_Rect{0, 0, 0, 0}};
    }
    static std::array<SDL_Rect, 3> OpaqueCores(const SDL_Surface* s) {
        std::array<SDL_Rect, 3> cores{};
        const uint32_t amask = s->format->Amask;
        if (s->w <= 0 || s->h <= 0 || amask == 0) return cores;
        auto opaque = [&](int x, int y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
            return (row[x] & amask) == amask;
        };
        const int cx = s->w / 2, cy = s->h / 2;
        if (!opaque(cx, cy)) return cores;
        // Across: the middle row's run, then every row that is opaque all along it.
        int x0 = cx, x1 = cx + 1;
        while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
        while (x1 < s->w && opaque(x1, cy)) ++x1;
        auto rowOpaque = [&](int y) {
            for (int x = x0; x < x1; ++x) {
                if (!opaque(x, y)) return false;
            }
            return true;
        };
        int top = cy, bottom = cy + 1;
        while (top > 0 && rowOpaque(top - 1)) --top;
        while (bottom < s->h && rowOpaque(bottom)) ++bottom;
        cores[0] = SDL_Rect{x0, top, x1 - x0, bottom - top};
        // Down: the middle column's run, then every column opaque all down it.
        int y0 = cy, y1 = cy + 1;
        while (y0 > 0 && opaque(cx, y0 - 1)) --y0;
        while (y1 < s->h && opaque(cx, y1)) ++y1;
        auto columnOpaque = [&](int x) {
            for (int y = y0; y < y1; ++y) {
                if (!opaque(x, y)) return false;
            }
            return true;
        };
        int left = cx, right = cx + 1;
        while (left > 0 && columnOpaque(left - 1)) --left;
        while (right < s->w && columnOpaque(right)) ++right;
        cores[1] = SDL_Rect{left, y0, right - left, y1 - y0};
        // Into the corners: the two cut by a part of their depth (a round corner of radius r
        // leaves a square 0.29 r in), if it is opaque throughout.
        const SDL_Rect& wide = cores[0];
        const SDL_Rect& tall = cores[1];
        for (const float share : {0.3f, 0.55f}) {
            const int inLeft = tall.x - static_cast<int>(static_cast<float>(tall.x - wide.x) * (1.0f - share));
            const int inRight =
                tall.x + tall.w + static_cast<int>(static_cast<float>(wide.x + wide.w - tall.x - tall.w) * (1.0f - share));
            const int inTop = wide.y - static_cast<int>(static_cast<float>(wide.y - tall.y) * (1.0f - share));
            const int inBottom =
                wide.y + wide.h + static_cast<int>(static_cast<float>(tall.y + tall.h - wide.y - wide.h) * (1.0f - share));
            const SDL_Rect corner{inLeft, inTop, inRight - inLeft, inBottom - inTop};
            if (Area(corner) <= std::max(Area(wide), Area(tall))) break;
            bool all = true;
            for (int y = corner.y; y < corner.y + corner.h && all; ++y) {
                for (int x = corner.x; x < corner.x + corner.w && all; ++x) all = opaque(x, y);
            }
            if (all) {
                cores[2] = corner;
                break;
            }
        }
        return cores;
    }

    // Multiplies every pixel by the colour, as the renderer's colour and alpha modulation does;
    // true when the result is opaque throughout. The copies' formats keep each channel in a
    // byte of the pixel; v * f / 255 is computed exactly, without dividing.
    static bool Tint(SDL_Surface* s, SDL_Color color) { return TintInto(s, s, color); }
    // The same, from `from`'s pixels (of the same size and layout; may be `s`) into `s`.
    static bool TintInto(const SDL_Surface* from, SDL_Surface* s, SDL_Color color) {
        const SDL_PixelFormat& f = *s->format;
        const bool white = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
        std::array<uint32_t, 4> factor{255, 255, 255, 255};  // by the channel's byte in the pixel value
        factor[f.Rshift / 8 & 3] = color.r;
        factor[f.Gshift / 8 & 3] = color.g;
        factor[f.Bshift / 8 & 3] = color.b;
        factor[f.Ashift / 8 & 3] = color.a;
        const uint32_t f0 = factor[0], f1 = factor[1], f2 = factor[2], f3 = factor[3];
        const int width = s->w, height = s->h, pitch = s->pitch;
        auto* pixels = static_cast<uint8_t*>(s->pixels);
        uint32_t all = 0xFFFFFFFFu;
        for (int y = 0; y < height; ++y) {
            auto* p = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
            const auto* q = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from->pixels) +
                                                              static_cast<ptrdiff_t>(y) * from->pitch);
            if (white && q != p) std::memcpy(p, q, static_cast<size_t>(width) * 4);
            if (!white) {
                int x = 0;
#if defined(__SSE2__)
                // Four pixels at a time: t / 255 = (t + 1 + (t >> 8)) >> 8 exactly for t = v * f.
                const __m128i zero = _mm_setzero_si128();
                const __m128i one = _mm_set1_epi16(1);
                const __m128i fv = _mm_set_epi16(static_cast<int16_t>(f3), static_cast<int16_t>(f2), static_cast<int16_t>(f1),
                                                 static_cast<int16_t>(f0), static_cast<int16_t>(f3), static_cast<int16_t>(f2),
                                                 static_cast<int16_t>(f1), static_cast<int16_t>(f0));
                auto scale = [&](__m128i t) {
                    t = _mm_mullo_epi16(t, fv);
                    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
                };
                for (; x + 4 <= width; x += 4) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + x));
                    const __m128i out = _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), out);
                }
#endif
                for (; x < width; ++x) {
                    const uint32_t v = q[x];
                    p[x] = ((v & 0xFFu) * f0 * 0x8081u) >> 23 | (((v >> 8 & 0xFFu) * f1 * 0x8081u) >> 23) << 8 |
                           (((v >> 16 & 0xFFu) * f2 * 0x8081u) >> 23) << 16 | (((v >> 24) * f3 * 0x8081u) >> 23) << 24;
                }
            }
            for (int x = 0; x < width; ++x) all &= p[x];
        }
        return (all & f.Amask) == f.Amask;
    }

    static void Flip(SDL_Surface* s, bool flipX, bool flipY) {
        auto* pixels = static_cast<uint8_t*>(s->pixels);
        auto at = [&](int x, int y) { return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * s->pitch) + x; };
        if (flipX) {
            for (int y = 0; y < s->h; ++y) std::reverse(at(0, y), at(0, y) + s->w);
        }
        if (flipY) {
            for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(at(0, y), at(0, y) + s->w, at(0, s->h - 1 - y));
        }
    }

    // Copies not drawn for a while go; when they pile up past what a few screens of pixels
    // take, the longest undrawn go first (not all of them: a fade's stretches, drawn again a
    // level later, would be made again in its first frame).
    void TrimScaled(int64_t outputPixels) {
        constexpr int64_t IDLE_FRAMES = 120;
        const size_t screen = static_cast<size_t>(std::max<int64_t>(0, outputPixels)) * 4;
        const size_t maxBytes = std::max(size_t{64} << 20, 8 * screen);
        const size_t maxStretchedBytes = std::max(size_t{32} << 20, 6 * screen);
        Trim(stretched, stretchedBytes, maxStretchedBytes, IDLE_FRAMES, [](Stretched& e) { SDL_FreeSurface(e.surface); });
        Trim(shapes, shapesBytes, maxStretchedBytes, IDLE_FRAMES, [](Shape& e) { SDL_FreeSurface(e.surface); });
        Trim(scaled, scaledBytes, maxBytes, IDLE_FRAMES, [](Scaled& e) { Free(e); });
        if (frame % IDLE_FRAMES == 0)
            std::erase_if(tintsSeen, [&](const auto& seen) { return seen.second < frame - IDLE_FRAMES; });
    }
    template <typename Map, typename FreeEntry>
    void Trim(Map& map, size_t& bytes, size_t maxBytes, int64_t idleFrames, FreeEntry&& freeEntry) {
        auto drop = [&](typename Map::iterator it) {
            freeEntry(it->second);
            bytes -= it->second.bytes;
            return map.erase(it);
        };
        if (frame % idleFrames == 0) {
            for (auto it = map.begin(); it != map.end();)
                it = it->second.lastUsed < frame - idleFrames ? drop(it) : std::next(it);
        }
        if (bytes <= maxBytes) return;
        std::vector<std::pair<int64_t, typename Map::key_type>> byAge;
        for (const auto& [key, entry] : map) {
            if (entry.lastUsed < frame) byAge.emplace_back(entry.lastUsed, key);
        }
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [age, key] : byAge) {
            if (bytes <= maxBytes) break;
            drop(map.find(key));
        }
    }

    // A quad whose edges run along the pixel axes, its texture unturned, in one colour: a copy.
    // Corners come in order around the quad. False when it is none (then it is geometry).
    bool AddCopy(const SDL_Vertex q[4], const Source* source, int maxPixels) {
        if (source == nullptr || !software) return false;
        const SDL_Color c = q[0].color;
        for (int i = 1; i < 4; ++i) {
            if (ColorBits(q[i].color) != ColorBits(c)) return false;
        }
        const auto& p0 = q[0].position;
        const auto& p1 = q[1].position;
        const auto& p2 = q[2].position;
        const auto& p3 = q[3].position;
        if (p0.y != p1.y || p2.y != p3.y || p0.x != p3.x || p1.x != p2.x) return false;
        const auto& t0 = q[0].tex_coord;
        const auto& t1 = q[1].tex_coord;
        const auto& t2 = q[2].tex_coord;
        const auto& t3 = q[3].tex_coord;
        if (t0.y != t1.y || t2.y != t3.y || t0.x != t3.x || t1.x != t2.x) return false;
        Op op;
        op.kind = OpKind::Copy;
        op.source = source;
        op.color = c;
        // Edges truncated to whole pixels, as the software renderer blits rectangles.
        const float left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
        const float top = std::min(p0.y, p2.y), bottom = std::max(p0.y, p2.y);
        op.to = SDL_Rect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)), static_cast<int>(right - left),
                         static_cast<int>(bottom - top)};
        op.flipX = (p1.x < p0.x) != (t1.x < t0.x);
        op.flipY = (p2.y < p0.y) != (t2.y < t0.y);
        const float u0 = std::min(t0.x, t1.x) * static_cast<float>(source->width);
        const float u1 = std::max(t0.x, t1.x) * static_cast<float>(source->width);
        const float v0 = std::min(t0.y, t2.y) * static_cast<float>(source->height);
        const float v1 = std::max(t0.y, t2.y) * static_cast<float>(source->height);
        const int x0 = static_cast<int>(std::lround(u0)), x1 = static_cast<int>(std::lround(u1));
        const int y0 = static_cast<int>(std::lround(v0)), y1 = static_cast<int>(std::lround(v1));
        if (x0 < 0 || y0 < 0 || x1 > source->width || y1 > source->height || x1 <= x0 || y1 <= y0) return false;
        op.from = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        if (Empty(op.to)) return true;  // nothing to draw
        if (source->surface == nullptr || Area(op.to) > maxPixels) return false;
        ops.push_back(op);
        return true;
    }

    void AddGeometry(const SDL_Vertex* triangles, size_t count, const Source* source) {
        if (!ops.empty() && ops.back().kind == OpKind::Geometry && ops.back().source == source &&
            ops.back().firstVertex + ops.back().vertexCount == geometry.size() && ops.size() > currentFirstOp) {
            ops.back().vertexCount += static_cast<uint32_t>(count);
        } else {
            Op op;
            op.source = source;
            op.firstVertex = static_cast<uint32_t>(geometry.size());
            op.vertexCount = static_cast<uint32_t>(count);
            ops.push_back(op);
        }
        geometry.insert(geometry.end(), triangles, triangles + count);
    }
    size_t currentFirstOp = 0;  // ops of the command being prepared start here

    uint64_t HashOp(const Op& op) const {
        uint64_t h = Combine(static_cast<uint64_t>(op.kind), op.source != nullptr ? op.source->id : 0);
        if (op.kind == OpKind::Copy) {
            h = Combine(h, RectBits(op.from));
            h = Combine(h, RectBits(op.to));
            h = Combine(h, ColorBits(op.color) << 2 | (op.flipX ? 2u : 0u) | (op.flipY ? 1u : 0u));
            return h;
        }
        for (uint32_t i = op.firstVertex; i < op.firstVertex + op.vertexCount; ++i) {
            const SDL_Vertex& v = geometry[i];
            h = Combine(h, FloatBits(v.position.x) << 32 | FloatBits(v.position.y));
            h = Combine(h, FloatBits(v.tex_coord.x) << 32 | FloatBits(v.tex_coord.y));
            h = Combine(h, ColorBits(v.color));
        }
        return h;
    }

    SDL_Rect OpBounds(const Op& op) const {
        if (op.kind == OpKind::Copy) return op.to;
        return Bounds(geometry.data() + op.firstVertex, op.vertexCount);
    }

    // Parts of an op's drawing, in output pixels (see Plan).
    struct Piece {
        SDL_Rect rect;
        bool opaque;
    };
    struct Visible {
        uint32_t first = 0, count = 0;  // into `pieces`; geometry: count 0 when hidden, else 1
    };

    // Draws the op where the last Plan found it shows.
    void Execute(Op& op, size_t index) {
        const Visible& shown = visible[index];
        if (op.kind == OpKind::Copy) {
            if (shown.count == 0) return;
            const Scaled* s = ScaledFor(op);
            if (s == nullptr) return;
            if (s->pixels != nullptr) {
                CopyStraight(op, *s, shown);
                return;
            }
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetTextureBlendMode(s->texture, &mode);
            for (int pass = 0; pass < 2; ++pass) {
                // Opaque parts last, copied without blending (the same colours, at memory speed).
                const bool opaque = pass == 1;
                bool switched = false;
                for (uint32_t i = shown.first; i < shown.first + shown.count; ++i) {
                    if (pieces[i].opaque != opaque) continue;
                    if (opaque && mode != SDL_BLENDMODE_NONE && !switched) {
                        SDL_SetTextureBlendMode(s->texture, SDL_BLENDMODE_NONE);
                        switched = true;
                    }
                    // One to one, so a part of the copy gives the same pixels as the whole under a clip.
                    const SDL_Rect& to = pieces[i].rect;
                    const SDL_Rect from{to.x - op.to.x, to.y - op.to.y, to.w, to.h};
                    SDL_RenderCopy(renderer, s->texture, &from, &to);
                }
                if (switched) SDL_SetTextureBlendMode(s->texture, mode);
            }
            return;
        }
        if (shown.count == 0) return;
        if (const Shape* shape = ShapeFor(op)) {
            if (queued) {
                SDL_RenderFlush(renderer);
                queued = false;
            }
            const SDL_Rect bounds = OpBounds(op);
            for (uint32_t i = shown.first; i < shown.first + shown.count; ++i) {
                const SDL_Rect& to = pieces[i].rect;
                PixelBlend::Blend(shape->surface, to.x - bounds.x, to.y - bounds.y, target, to.x, to.y, to.w, to.h,
                                  PixelBlend::NO_TINT, shape->formula);
                if (target->format->Amask == 0 && shape->formula == PixelBlend::Formula::Fill)
                    ClearSpareByte(*shape->surface, to.x - bounds.x, to.y - bounds.y, to);
            }
            return;
        }
        SDL_Texture* texture = op.source != nullptr ? op.source->texture : nullptr;
        SDL_RenderGeometry(renderer, texture, geometry.data() + op.firstVertex, static_cast<int>(op.vertexCount), nullptr, 0);
        queued = true;
    }

    // A copy's pieces written into the output's pixels: opaque ones row by row, the rest with
    // the renderer's own blend (PixelBlend), after what the renderer has queued so far.
    void CopyStraight(const Op& op, const Scaled& s, const Visible& shown) {
        if (queued) {
            SDL_RenderFlush(renderer);
            queued = false;
        }
        for (uint32_t i = shown.first; i < shown.first + shown.count; ++i) {
            const SDL_Rect& to = pieces[i].rect;
            const int sx = to.x - op.to.x, sy = to.y - op.to.y;
            if ((pieces[i].opaque || s.opaque) && s.tint == PixelBlend::NO_TINT) {
                for (int y = 0; y < to.h; ++y) {
                    std::memcpy(
                        static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(to.y + y) * target->pitch + to.x * 4,
                        static_cast<const uint8_t*>(s.pixels->pixels) + static_cast<ptrdiff_t>(sy + y) * s.pixels->pitch + sx * 4,
                        static_cast<size_t>(to.w) * 4);
                }
            } else {
                PixelBlend::Blend(s.pixels, sx, sy, target, to.x, to.y, to.w, to.h, s.tint);
            }
        }
    }
    // Where a shape of one colour is not clear, the spare byte of an output without alpha, as
    // the renderer leaves it (blends of colours leave their blended alpha there, as copies do).
    void ClearSpareByte(const SDL_Surface& shape, int sx, int sy, const SDL_Rect& to) {
        const SDL_PixelFormat& f = *target->format;
        const uint32_t keep = f.Rmask | f.Gmask | f.Bmask;
        const uint32_t amask = shape.format->Amask;
        for (int y = 0; y < to.h; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shape.pixels) +
                                                                static_cast<ptrdiff_t>(sy + y) * shape.pitch) +
                              sx;
            auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                    static_cast<ptrdiff_t>(to.y + y) * target->pitch) +
                        to.x;
            for (int x = 0; x < to.w; ++x) dst[x] &= (src[x] & amask) != 0 ? keep : 0xFFFFFFFFu;
        }
    }
    // Triangles filled unblended into the surface by a software renderer of its own.
    static bool FillTriangles(SDL_Surface* surface, const SDL_Vertex* vertices, size_t count) {
        SDL_Renderer* filler = SDL_CreateSoftwareRenderer(surface);
        if (filler == nullptr) return false;
        SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_NONE);
        const bool made = SDL_RenderGeometry(filler, nullptr, vertices, static_cast<int>(count), nullptr, 0) == 0 &&
                          SDL_RenderFlush(filler) == 0;
        SDL_DestroyRenderer(filler);
        return made;
    }
    // The rectangle two triangles on whole pixels make when they split it along a diagonal
    // (whatever their order and winding); empty otherwise. The renderer fills the pixels whose
    // centres lie inside it, each once. `falling`: split from its top left to its bottom right.
    static SDL_Rect RectOf(const std::array<SDL_Vertex, 6>& corners, bool& falling) {
        float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
        for (const SDL_Vertex& c : corners) {
            x0 = std::min(x0, c.position.x), x1 = std::max(x1, c.position.x);
            y0 = std::min(y0, c.position.y), y1 = std::max(y1, c.position.y);
        }
        if (!(x1 > x0) || !(y1 > y0)) return SDL_Rect{0, 0, 0, 0};
        // Each triangle: three different corners of the rectangle (bit 0: right, bit 1: bottom),
        // so two of them lie on one of its diagonals; the two share that diagonal when their
        // missing corners are opposite.
        int missing[2] = {-1, -1};
        for (int t = 0; t < 2; ++t) {
            unsigned seen = 0;
            for (int k = 0; k < 3; ++k) {
                const SDL_FPoint p = corners[static_cast<size_t>(t * 3 + k)].position;
                if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return SDL_Rect{0, 0, 0, 0};
                seen |= 1u << ((p.x == x1 ? 1 : 0) | (p.y == y1 ? 2 : 0));
            }
            if (std::popcount(seen) != 3) return SDL_Rect{0, 0, 0, 0};
            missing[t] = std::countr_zero(~seen & 0xFu);
        }
        if ((missing[0] ^ missing[1]) != 3) return SDL_Rect{0, 0, 0, 0};
        falling = missing[0] == 1 || missing[0] == 2;
        return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    }
    // The rectangle in one colour as the renderer fills it unblended: the pixel it writes is
    // taken from a small square it fills itself. False when that cannot be made.
    bool FillRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > surface->w || rect.y + rect.h > surface->h) return false;
        const uint64_t key = ColorBits(color);
        auto it = fillPixels.find(key);
        if (it == fillPixels.end()) {
            constexpr float SIDE = 4.0f;
            SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, scaledFormat);
            if (probe == nullptr) return false;
            const SDL_Vertex square[6] = {{{0, 0}, color, {0, 0}}, {{SIDE, 0}, color, {0, 0}},    {{SIDE, SIDE}, color, {0, 0}},
                                          {{0, 0}, color, {0, 0}}, {{SIDE, SIDE}, color, {0, 0}}, {{0, SIDE}, color, {0, 0}}};
            const bool made = FillTriangles(probe, square, 6);
            const uint32_t pixel =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(probe->pixels) + probe->pitch)[1];
            SDL_FreeSurface(probe);
            if (!made) return false;
            if (fillPixels.size() >= 256) fillPixels.clear();
            it = fillPixels.emplace(key, pixel).first;
        }
        const uint32_t pixel = it->second;
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
            std::fill(row + rect.x, row + rect.x + rect.w, pixel);
        }
        return true;
    }
    std::unordered_map<uint64_t, uint32_t> fillPixels;  // the renderer's unblended pixel of a colour

    // The op's kept shape when it is an untextured quad on whole pixels drawn straight; made
    // on first use by a software renderer of its own filling it unblended. Null: draw it.
    const Shape* ShapeFor(const Op& op) {
        constexpr int64_t MIN_PIXELS = 1024;  // smaller ones fill quickly enough
        if (!shapesExact || op.source != nullptr || op.vertexCount != 6) return nullptr;
        const SDL_Vertex* v = geometry.data() + op.firstVertex;
        const SDL_Rect bounds = OpBounds(op);
        if (Area(bounds) < MIN_PIXELS || Area(bounds) > int64_t{target->w} * target->h) return nullptr;
        std::array<SDL_Vertex, 6> corners{};
        uint64_t key = Combine(static_cast<uint64_t>(bounds.w), static_cast<uint64_t>(bounds.h));
        for (size_t k = 0; k < corners.size(); ++k) {
            corners[k] = v[k];
            corners[k].position.x -= static_cast<float>(bounds.x);
            corners[k].position.y -= static_cast<float>(bounds.y);
            // Shifted by whole pixels a shape fills the same pixels.
            if (corners[k].position.x != std::floor(corners[k].position.x) ||
                corners[k].position.y != std::floor(corners[k].position.y)) {
                return nullptr;
            }
            key = Combine(key, FloatBits(corners[k].position.x) << 32 | FloatBits(corners[k].position.y));
            key = Combine(key, ColorBits(corners[k].color));
        }
        // Clear throughout, one colour leaves no trace in the shape's pixels of where it covers,
        // which an output without alpha needs (the renderer clears the spare byte there).
        if (target->format->Amask == 0 && std::all_of(corners.begin(), corners.end(), [&](const SDL_Vertex& c) {
                return c.color.a == 0 && ColorBits(c.color) == ColorBits(corners[0].color);
            })) {
            return nullptr;
        }
        auto same = [&](const Shape& shape) {
            for (size_t k = 0; k < corners.size(); ++k) {
                const SDL_Vertex &a = shape.corners[k], &b = corners[k];
                if (a.position.x != b.position.x || a.position.y != b.position.y || ColorBits(a.color) != ColorBits(b.color)) {
                    return false;
                }
            }
            return true;
        };
        if (auto it = shapes.find(key); it != shapes.end()) {
            if (!same(it->second)) return nullptr;
            it->second.lastUsed = frame;
            return &it->second;
        }
        bool uniform = true;
        for (const SDL_Vertex& corner : corners) uniform &= ColorBits(corner.color) == ColorBits(corners[0].color);
        bool falling = false;
        const SDL_Rect rect = RectOf(corners, falling);
        // The renderer blends one colour over a rectangle split from its top left as it fills
        // rectangles, which a kept shape gives exactly; any other shape in one colour it blends
        // its own way, so it draws those itself.
        if (uniform && (Empty(rect) || !falling)) return nullptr;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, bounds.w, bounds.h, 32, scaledFormat);
        if (surface == nullptr) return nullptr;
        if (uniform && FillRect(surface, rect, corners[0].color)) {
            // Filled as the renderer fills it, without its per-pixel triangle walk.
        } else if (!FillTriangles(surface, corners.data(), corners.size())) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
        const size_t bytes = static_cast<size_t>(bounds.w) * static_cast<size_t>(bounds.h) * 4;
        shapesBytes += bytes;
        const PixelBlend::Formula formula = uniform ? PixelBlend::Formula::Fill : PixelBlend::Formula::Copy;
        return &shapes.emplace(key, Shape{surface, frame, bytes, corners, formula}).first->second;
    }

    // Drawing straight onto the output's pixels (software renderer, a layout PixelBlend takes).
    bool direct = false;
    SDL_Surface* fixedTarget = nullptr;  // the output's surface when known from the start
    SDL_Surface* target = nullptr;       // this Draw's
    bool queued = false;                 // the renderer holds drawing not yet done

    // Where each op shows within `rect`: its part under its clip, less what opaque copies drawn
    // after it cover (they replace those pixels whatever lies below), largest covers first. A
    // copy's own opaque middle is marked to be copied without blending.
    struct Occluder {
        SDL_Rect rect;
        int64_t area;
    };
    static constexpr int BAND = 64;           // occluders are looked up by rows of this many pixels
    static constexpr size_t MAX_PIECES = 48;  // an op is not cut finer than this

    int64_t coveredPixels = 0;  // this Draw's

    void Plan(const SDL_Rect& rect) {
        constexpr int64_t MIN_OCCLUDER = 256;       // pixels; smaller covers are not worth the cuts
        constexpr int64_t MIN_OPAQUE_PIECE = 1024;  // pixels; below this blending costs less than switching
        visible.assign(ops.size(), Visible{});
        pieces.clear();
        occluders.clear();
        bandTop = rect.y;
        const size_t bandCount = static_cast<size_t>(std::max(1, (rect.h + BAND - 1) / BAND));
        if (bands.size() < bandCount) bands.resize(bandCount);
        for (size_t b = 0; b < bandCount; ++b) bands[b].clear();
        seen.clear();
        for (size_t n = items.size(); n-- > 0;) {
            const Item& item = items[n];
            if (Empty(Intersect(item.box, rect))) continue;
            const SDL_Rect clip = item.clipped ? Intersect(item.clip, rect) : rect;
            for (uint32_t o = item.firstOp + item.opCount; o-- > item.firstOp;) {
                Op& op = ops[o];
                const SDL_Rect area = Intersect(OpBounds(op), clip);
                if (Empty(area)) continue;
                Visible& shown = visible[o];
                if (!skipsCovered) {
                    shown = Visible{static_cast<uint32_t>(pieces.size()), 1};
                    pieces.push_back(Piece{area, false});
                    continue;
                }
                Cut(area, MAX_PIECES);
                if (op.kind == OpKind::Copy) {
                    int64_t left = 0;
                    for (const SDL_Rect& r : cut) left += Area(r);
                    coveredPixels += Area(area) - left;
                }
                if (op.kind == OpKind::Geometry) {
                    // Its visible parts, for a kept shape; drawn whole (under the clip) otherwise.
                    shown.first = static_cast<uint32_t>(pieces.size());
                    for (const SDL_Rect& r : cut) pieces.push_back(Piece{r, false});
                    shown.count = static_cast<uint32_t>(cut.size());
                    continue;
                }
                shown.first = static_cast<uint32_t>(pieces.size());
                // Hidden whole: not even made (a loading screen's picture over the menu's
                // background). What its cores would cover is covered already.
                if (cut.empty()) continue;
                const Scaled* s = ScaledFor(op);
                if (s == nullptr) continue;
                // Parts of its own opaque cores large enough to be worth a copy of their own.
                for (const SDL_Rect& core : s->cores) {
                    const SDL_Rect middle = Intersect(SDL_Rect{op.to.x + core.x, op.to.y + core.y, core.w, core.h}, area);
                    if (Area(middle) < MIN_OPAQUE_PIECE) continue;
                    const size_t count = cut.size();
                    for (size_t i = 0; i < count; ++i) {
                        const SDL_Rect r = cut[i];
                        const SDL_Rect in = Intersect(r, middle);
                        if (Area(in) < MIN_OPAQUE_PIECE) continue;
                        pieces.push_back(Piece{in, true});
                        cut[i] = SDL_Rect{0, 0, 0, 0};
                        ForEachBandAround(r, in, [&](const SDL_Rect& band) { cut.push_back(band); });
                    }
                }
                for (const SDL_Rect& r : cut) {
                    if (!Empty(r)) pieces.push_back(Piece{r, false});
                }
                shown.count = static_cast<uint32_t>(pieces.size()) - shown.first;
                for (const SDL_Rect& core : s->cores) {
                    if (Area(core) < MIN_OCCLUDER) continue;
                    const SDL_Rect hole = Intersect(SDL_Rect{op.to.x + core.x, op.to.y + core.y, core.w, core.h}, clip);
                    if (!Empty(hole)) AddOccluder(hole);
                }
            }
        }
    }
    // `cut` becomes the area less the occluders over it, largest first, until it has `maxPieces`.
    void Cut(const SDL_Rect& area, size_t maxPieces) {
        cut.assign(1, area);
        candidates.clear();
        ++stamp;
        const size_t b0 = static_cast<size_t>((area.y - bandTop) / BAND);
        const size_t b1 = static_cast<size_t>((area.y + area.h - 1 - bandTop) / BAND);
        for (size_t b = b0; b <= b1; ++b) {
            for (uint32_t index : bands[b]) {
                if (seen[index] == stamp) continue;
                seen[index] = stamp;
                if (Overlap(occluders[index].rect, area)) candidates.push_back(index);
            }
        }
        std::sort(candidates.begin(), candidates.end(),
                  [&](uint32_t a, uint32_t b) { return occluders[a].area > occluders[b].area; });
        for (uint32_t index : candidates) {
            Subtract(occluders[index].rect);
            if (cut.empty() || cut.size() >= maxPieces) break;
        }
    }
    // `r` less `in` (a part of it): the up to four bands around it, full width above and below.
    template <typename F>
    static void ForEachBandAround(const SDL_Rect& r, const SDL_Rect& in, F&& band) {
        if (in.y > r.y) band(SDL_Rect{r.x, r.y, r.w, in.y - r.y});
        if (in.y + in.h < r.y + r.h) band(SDL_Rect{r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
        if (in.x > r.x) band(SDL_Rect{r.x, in.y, in.x - r.x, in.h});
        if (in.x + in.w < r.x + r.w) band(SDL_Rect{in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
    }
    // `cut` less the hole, where it hides enough to pay for the extra pieces.
    void Subtract(const SDL_Rect& hole) {
        constexpr int64_t MIN_HIDDEN = 512;  // pixels
        const size_t count = cut.size();
        bool removed = false;
        for (size_t i = 0; i < count; ++i) {
            const SDL_Rect r = cut[i];
            if (!Overlap(r, hole)) continue;
            const SDL_Rect in = Intersect(r, hole);
            if (Area(in) < MIN_HIDDEN && in.w != r.w && in.h != r.h) continue;
            if (Empty(in)) continue;
            cut[i] = SDL_Rect{0, 0, 0, 0};
            removed = true;
            ForEachBandAround(r, in, [&](const SDL_Rect& band) { cut.push_back(band); });
        }
        if (removed) std::erase_if(cut, [](const SDL_Rect& r) { return Empty(r); });
    }
    // Within the planned rectangle. One inside another already there adds nothing.
    void AddOccluder(const SDL_Rect& hole) {
        const size_t b0 = static_cast<size_t>((hole.y - bandTop) / BAND);
        const size_t b1 = static_cast<size_t>((hole.y + hole.h - 1 - bandTop) / BAND);
        for (uint32_t index : bands[b0]) {
            const SDL_Rect& other = occluders[index].rect;
            if (hole.x >= other.x && hole.y >= other.y && hole.x + hole.w <= other.x + other.w &&
                hole.y + hole.h <= other.y + other.h) {
                return;
            }
        }
        const auto index = static_cast<uint32_t>(occluders.size());
        occluders.push_back(Occluder{hole, Area(hole)});
        seen.push_back(0);
        for (size_t b = b0; b <= b1; ++b) bands[b].push_back(index);
    }
    std::vector<Visible> visible;
    std::vector<Piece> pieces;
    std::vector<Occluder> occluders;
    std::vector<std::vector<uint32_t>> bands;
    std::vector<uint32_t> candidates;
    std::vector<uint64_t> seen;  // per occluder: the last Cut that looked at it
    uint64_t stamp = 0;
    int bandTop = 0;
    std::vector<SDL_Rect> cut;

    // Marks where the last frame and this one differ. Commands are matched in order (equal
    // hashes, each old one used once, never out of order); what matches draws the same pixels
    // in the same stacking, so only the unmatched commands' boxes need drawing again.
    void Diff() {
        const size_t oldCount = lastItems.size(), newCount = items.size();
        size_t prefix = 0;
        while (prefix < oldCount && prefix < newCount && lastItems[prefix].hash == items[prefix].hash) ++prefix;
        size_t suffix = 0;
        while (suffix < oldCount - prefix && suffix < newCount - prefix &&
               lastItems[oldCount - 1 - suffix].hash == items[newCount - 1 - suffix].hash) {
            ++suffix;
        }
        unmatched.clear();
        for (size_t i = prefix; i < oldCount - suffix; ++i) unmatched.emplace_back(lastItems[i].hash, static_cast<uint32_t>(i));
        std::sort(unmatched.begin(), unmatched.end());
        std::vector<bool>& used = usedScratch;
        used.assign(unmatched.size(), false);
        int64_t lastMatched = static_cast<int64_t>(prefix) - 1;
        for (size_t i = prefix; i < newCount - suffix; ++i) {
            auto it = std::lower_bound(unmatched.begin(), unmatched.end(),
                                       std::pair<uint64_t, uint32_t>{items[i].hash, static_cast<uint32_t>(lastMatched + 1)});
            if (it != unmatched.end() && it->first == items[i].hash) {
                used[static_cast<size_t>(it - unmatched.begin())] = true;
                lastMatched = it->second;
            } else {
                dirty.push_back(items[i].box);
            }
        }
        for (size_t i = 0; i < unmatched.size(); ++i) {
            if (!used[i]) dirty.push_back(lastItems[unmatched[i].second].box);
        }
    }
    std::vector<bool> usedScratch;

    // Overlapping or nearly touching rectangles become one; many become their union. Each comes
    // in once and takes in every kept one it touches (then again, as it grew), so the kept ones
    // never touch each other and a frame of many changes costs about their number times the
    // few kept.
    void MergeDirty() {
        constexpr int GAP = 8;
        constexpr size_t MAX_RECTS = 16;
        constexpr size_t MAX_KEPT = 4 * MAX_RECTS;  // more, apart, end as one anyway
        auto near = [](const SDL_Rect& a, const SDL_Rect& b) {
            return a.x - GAP < b.x + b.w && b.x < a.x + a.w + GAP && a.y - GAP < b.y + b.h && b.y < a.y + a.h + GAP;
        };
        kept.clear();
        for (SDL_Rect r : dirty) {
            for (size_t j = 0; j < kept.size();) {
                if (!near(r, kept[j])) {
                    ++j;
                    continue;
                }
                r = Union(r, kept[j]);
                kept[j] = kept.back();
                kept.pop_back();
                j = 0;
            }
            kept.push_back(r);
            if (kept.size() > MAX_KEPT) {
                SDL_Rect all{0, 0, 0, 0};
                for (const SDL_Rect& k : kept) all = Union(all, k);
                kept.assign(1, all);
            }
        }
        if (kept.size() > MAX_RECTS) {
            SDL_Rect all{0, 0, 0, 0};
            for (const SDL_Rect& k : kept) all = Union(all, k);
            kept.assign(1, all);
        }
        dirty.swap(kept);
    }
    std::vector<SDL_Rect> kept;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, uint32_t outputFormat, SDL_Surface* output)
    : _impl(std::make_unique<Impl>(renderer)) {
    _impl->fixedTarget = output;
    ui::RenderSystem::AskTransparentSprites(true);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Copies in the output's own channel order, with alpha.
    switch (outputFormat) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888: _impl->scaledFormat = SDL_PIXELFORMAT_ARGB8888; break;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888: _impl->scaledFormat = SDL_PIXELFORMAT_ABGR8888; break;
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_RGBA8888: _impl->scaledFormat = SDL_PIXELFORMAT_RGBA8888; break;
        case SDL_PIXELFORMAT_BGRX8888:
        case SDL_PIXELFORMAT_BGRA8888: _impl->scaledFormat = SDL_PIXELFORMAT_BGRA8888; break;
        default: break;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        _impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string_view(info.name) == "software";
    }
    _impl->scaledInfo = SDL_AllocFormat(_impl->scaledFormat);
}

SdlRenderer::~SdlRenderer() { ui::RenderSystem::AskTransparentSprites(false); }

void SdlRenderer::ClearCaches() { _impl->Clear(); }

void SdlRenderer::Invalidate() { _impl->outputValid = false; }

bool SdlRenderer::KeepsPixels() const { return _impl->software; }

void SdlRenderer::SetSkipsCovered(bool skips) { _impl->skipsCovered = skips; }

void SdlRenderer::SetAheadPixels(int64_t pixelsPerFrame) { _impl->aheadPerFrame = std::max<int64_t>(0, pixelsPerFrame); }

bool SdlRenderer::Draw(const ui::DrawList& list) {
    Impl& d = *_impl;
    SDL_Renderer* r = d.renderer;
    _stats = {};
    ++d.frame;
    if (d.glyphs.size() >= MAX_GLYPH_TEXTURES) {
        d.ClearGlyphs();
        d.outputValid = false;
    }

    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(r, &outputW, &outputH);
    const SDL_Rect output{0, 0, outputW, outputH};
    d.ChooseTarget(outputW, outputH);
    const SdlViewport view = SdlViewport::Fit(list.screenWidth, list.screenHeight, outputW, outputH);
    const float pixelScale = std::max(0.01f, view.scale);
    auto toOutput = [&](Vector2 p) { return SDL_FPoint{view.offsetX + p.x * view.scale, view.offsetY + p.y * view.scale}; };
    // A scaled copy larger than this (far bigger than the output) is drawn as geometry.
    const int maxScaledPixels = std::max(1 << 16, 4 * outputW * outputH);

    // The whole vertex array once, in SDL's layout and output pixels; commands index into it.
    d.vertices.resize(list.vertices.size());
    for (size_t i = 0; i < list.vertices.size(); ++i) {
        const ui::DrawVertex& v = list.vertices[i];
        SDL_FPoint p = toOutput(v.position);
        if (d.software) {
            // The software renderer blits axis-aligned quads with their edges truncated to
            // whole pixels; on the pixel grid neighbours (sliced plates, tiles) meet exactly.
            p.x = std::round(p.x);
            p.y = std::round(p.y);
        }
        d.vertices[i] = SDL_Vertex{p, ToSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}};
    }

    // Every command turned into drawing calls, with what it shows and where.
    d.ops.clear();
    d.views.clear();
    d.geometry.clear();
    d.items.clear();
    for (const ui::DrawCommand& command : list.commands) {
        Impl::Item item;
        if (command.clip.enabled) {
            if (command.clip.width <= 0.0f || command.clip.height <= 0.0f) {
                ++_stats.skippedCommands;  // a mask with no area hides everything under it
                continue;
            }
            const SDL_FPoint min = toOutput({command.clip.x, command.clip.y});
            const SDL_FPoint max = toOutput({command.clip.x + command.clip.width, command.clip.y + command.clip.height});
            const int x0 = static_cast<int>(std::floor(min.x + 0.01f));
            const int y0 = static_cast<int>(std::floor(min.y + 0.01f));
            const int x1 = static_cast<int>(std::ceil(max.x - 0.01f));
            const int y1 = static_cast<int>(std::ceil(max.y - 0.01f));
            item.clip = SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
            item.clipped = true;
        }
        item.firstOp = static_cast<uint32_t>(d.ops.size());
        d.currentFirstOp = d.ops.size();

        if (command.kind == ui::DrawKind::Mesh) {
            const bool indexed = command.indexCount > 0;
            const size_t end =
                indexed ? size_t{command.firstIndex} + command.indexCount : size_t{command.firstVertex} + command.vertexCount;
            if ((indexed && end > list.indices.size()) || (!indexed && (end > d.vertices.size() || command.vertexCount < 3))) {
                ++_stats.skippedCommands;
                continue;
            }
            const Impl::Source* source = d.SpriteFor(command.sprite);
            auto vertexAt = [&](size_t i) -> const SDL_Vertex* {
                const size_t v = indexed ? list.indices[command.firstIndex + i] : command.firstVertex + i;
                return v < d.vertices.size() ? &d.vertices[v] : nullptr;
            };
            const size_t count = indexed ? command.indexCount : command.vertexCount;
            size_t i = 0;
            bool bad = false;
            while (i + 3 <= count && !bad) {
                // Quads as the list writes them: (a, b, c) then (a, c, d).
                if (i + 6 <= count) {
                    const SDL_Vertex* q[6];
                    for (size_t k = 0; k < 6; ++k) bad |= (q[k] = vertexAt(i + k)) == nullptr;
                    if (bad) break;
                    if (q[3] == q[0] && q[4] == q[2]) {
                        const SDL_Vertex quad[4] = {*q[0], *q[1], *q[2], *q[5]};
                        if (d.AddCopy(quad, source, maxScaledPixels)) {
                            i += 6;
                            continue;
                        }
                    }
                }
                SDL_Vertex triangle[3];
                for (size_t k = 0; k < 3; ++k) {
                    const SDL_Vertex* v = vertexAt(i + k);
                    bad |= v == nullptr;
                    if (v != nullptr) triangle[k] = *v;
                }
                if (!bad) d.AddGeometry(triangle, 3, source);
                i += 3;
            }
            if (bad) {
                d.ops.resize(item.firstOp);
                ++_stats.skippedCommands;
                continue;
            }
            ++_stats.meshCommands;
        } else {
            // Text: every glyph from the cache, tinted, scaled and turned about its pen position.
            const size_t end = size_t{command.firstGlyph} + command.glyphCount;
            if (end > list.glyphs.size() || !(command.pixelSize > 0.0f)) {
                ++_stats.skippedCommands;
                continue;
            }
            const bool bold = SdlFontLibrary::IsBold(command.fontWeight);
            for (size_t i = command.firstGlyph; i < end; ++i) {
                const ui::DrawGlyph& g = list.glyphs[i];
                if ((g.color.a == 0 && g.colorBottom.a == 0) || g.codePoint <= 0x20 || !(g.scale > 0.0f)) continue;
                const float size = command.pixelSize * g.scale;  // screen pixels
                const int bucket = GlyphBucket(size * pixelScale);
                if (bucket <= 0) continue;
                const Impl::Glyph& glyph = d.GlyphFor(g.codePoint, bucket, bold, command.italic);
                if (glyph.source.texture == nullptr) continue;
                // A quad around the pen position, turned clockwise (y is down), top and bottom
                // coloured separately for vertical gradients.
                const float k = size / static_cast<float>(bucket);  // texture pixels -> screen pixels
                const float left = glyph.offsetX * k;
                const float top = -glyph.ascent * k;
                const float right = left + glyph.width * k;
                const float bottom = top + glyph.height * k;
                const float angle = command.angle + g.angle;
                float c = 1.0f, s = 0.0f;
                if (angle != 0.0f) {
                    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
                    c = std::cos(radians);
                    s = std::sin(radians);
                }
                auto corner = [&](float x, float y, SDL_Color color, float u, float v) {
                    return SDL_Vertex{toOutput({g.origin.x + x * c - y * s, g.origin.y + x * s + y * c}), color,
                                      SDL_FPoint{u, v}};
                };
                const SDL_Color topColor = ToSdl(g.color);
                const SDL_Color bottomColor = ToSdl(g.colorBottom);
                const SDL_Vertex quad[4] = {corner(left, top, topColor, 0, 0), corner(right, top, topColor, 1, 0),
                                            corner(right, bottom, bottomColor, 1, 1), corner(left, bottom, bottomColor, 0, 1)};
                if (!d.AddCopy(quad, &glyph.source, maxScaledPixels)) {
                    const SDL_Vertex triangles[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
                    d.AddGeometry(triangles, 6, &glyph.source);
                }
                ++_stats.glyphs;
            }
            ++_stats.textCommands;
        }

        item.opCount = static_cast<uint32_t>(d.ops.size()) - item.firstOp;
        uint64_t hash = item.clipped ? Combine(1, RectBits(item.clip)) : 0;
        SDL_Rect box{0, 0, 0, 0};
        for (uint32_t o = item.firstOp; o < item.firstOp + item.opCount; ++o) {
            hash = Combine(hash, d.HashOp(d.ops[o]));
            box = Union(box, d.OpBounds(d.ops[o]));
        }
        item.hash = hash;
        item.box = Intersect(item.clipped ? Intersect(box, item.clip) : box, output);
        if (!Empty(item.box)) d.items.push_back(item);  // draws nothing otherwise
    }

    // What to draw again: everything, unless the output still shows the last frame.
    const uint32_t clear = list.clearColor.ToRgba8() | 0xFFu;
    const bool whole = !d.software || !d.outputValid || outputW != d.lastOutputW || outputH != d.lastOutputH ||
                       list.screenWidth != d.lastScreenW || list.screenHeight != d.lastScreenH || clear != d.lastClear;
    d.dirty.clear();
    if (whole) {
        d.dirty.push_back(output);
    } else {
        d.Diff();
        for (SDL_Rect& rect : d.dirty) rect = Intersect(rect, output);
        std::erase_if(d.dirty, [](const SDL_Rect& rect) { return Empty(rect); });
        d.MergeDirty();
        int64_t area = 0;
        for (const SDL_Rect& rect : d.dirty) area += Area(rect);
        if (area * 10 > Area(output) * 6) d.dirty.assign(1, output);  // most of it: one pass is cheaper
    }

    int64_t redrawing = 0;
    for (const SDL_Rect& rect : d.dirty) redrawing += Area(rect);
    d.StartAhead(redrawing);
    for (const SDL_Rect& rect : d.dirty) {
        d.Plan(rect);
        // The clear colour only where no opaque copy replaces it.
        d.Cut(rect, Impl::MAX_PIECES);
        if (!d.cut.empty()) {
            SDL_RenderSetClipRect(r, &rect);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, static_cast<Uint8>(clear >> 24), static_cast<Uint8>(clear >> 16),
                                   static_cast<Uint8>(clear >> 8), 255);
            SDL_RenderFillRects(r, d.cut.data(), static_cast<int>(d.cut.size()));
            d.queued = true;
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        }
        for (const Impl::Item& item : d.items) {
            const SDL_Rect within = Intersect(item.box, rect);
            if (Empty(within)) continue;
            const SDL_Rect clip = item.clipped ? Intersect(item.clip, rect) : rect;
            SDL_RenderSetClipRect(r, &clip);
            for (uint32_t o = item.firstOp; o < item.firstOp + item.opCount; ++o) d.Execute(d.ops[o], o);
            ++_stats.drawnCommands;
        }
        _stats.redrawnPixels += Area(rect);
    }
    SDL_RenderSetClipRect(r, nullptr);
    _stats.dirtyRects = static_cast<int>(d.dirty.size());
    _stats.coveredPixels = d.coveredPixels;
    d.coveredPixels = 0;
    _stats.wholeRedraw = whole;

    std::swap(d.items, d.lastItems);
    d.outputValid = d.software;
    d.lastOutputW = outputW;
    d.lastOutputH = outputH;
    d.lastScreenW = list.screenWidth;
    d.lastScreenH = list.screenHeight;
    d.lastClear = clear;
    d.TrimScaled(int64_t{outputW} * outputH);
    d.PrepareFontsAhead(_stats.redrawnPixels, Area(output));
    d.PrepareTransparentSprites(list.transparentSprites);
    _stats.spriteTextures = d.sprites.size();
    _stats.glyphTextures = d.glyphs.size();
    _stats.scaledTextures = d.scaled.size();
    return !d.dirty.empty();
}

}  // namespace engine::platform::sdl
