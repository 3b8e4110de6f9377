#include "engine/platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/platform/sdl/SdlFontLibrary.h"
#include "engine/platform/sdl/SpriteRasterizer.h"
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

// Glyph pixel sizes are bucketed so animated text reuses textures: exact below 48 px, then
// steps of about 4% (scaled to the exact size when drawn, which the eye does not catch).
int GlyphBucket(float pixels) {
    if (!(pixels > 0.0f)) return 0;
    if (pixels <= 48.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
    static const float step = std::log(1.04f);
    const float bucket = std::exp(std::round(std::log(pixels) / step) * step);
    return std::min(512, static_cast<int>(std::lround(bucket)));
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
    struct SpriteTexture {
        SDL_Texture* texture = nullptr;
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
        SDL_Texture* texture = nullptr;  // null for glyphs without ink
        float width = 0, height = 0;     // texture pixels
        float offsetX = 0;               // texture's left edge from the pen
        float ascent = 0;                // texture's top above the baseline
    };

    SDL_Renderer* renderer;
    bool software = false;
    SdlFontLibrary fonts;
    std::unordered_map<std::string, SpriteTexture> sprites;
    std::unordered_set<std::string> reportedFailures;
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    explicit Impl(SDL_Renderer* r) : renderer(r) {}
    ~Impl() { Clear(); }

    void Clear() {
        for (auto& [name, entry] : sprites) {
            if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        }
        sprites.clear();
        ClearGlyphs();
    }
    void ClearGlyphs() {
        for (auto& [key, glyph] : glyphs) {
            if (glyph.texture != nullptr) SDL_DestroyTexture(glyph.texture);
        }
        glyphs.clear();
    }

    SDL_Texture* FromSurface(SDL_Surface* surface) {
        if (surface == nullptr) return nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        return texture;
    }

    void ReportOnce(const std::string& name, const std::string& message) {
        if (reportedFailures.insert(name).second) EngineWarning(message);
    }

    SDL_Texture* MakeSpriteTexture(const ui::SpriteInfo& info) {
        if (!info.imagePath.empty()) {
            SDL_Surface* surface = IMG_Load(info.imagePath.c_str());
            if (surface != nullptr) return FromSurface(surface);
            // A damaged file falls back to the recipe, so the sprite still shows something.
            ReportOnce(info.name,
                       fmt::format("Sprite \"{0}\": cannot load {1}: {2}", info.name, info.imagePath.string(), IMG_GetError()));
        }
        int w = 1, h = 1;
        SpriteRasterizer::TextureSize(info.size, w, h);
        RgbaImage image = SpriteRasterizer::Rasterize(info.recipe, w, h);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return nullptr;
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

    SDL_Texture* SpriteFor(const std::string& name) {
        if (name.empty()) return nullptr;
        const ui::SpriteInfo* info = ui::SpriteRegistry::Find(name);
        if (info == nullptr) {
            auto it = sprites.find(name);
            if (it != sprites.end()) {
                if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
                sprites.erase(it);
            }
            return nullptr;  // unknown sprites draw in their vertex colours
        }
        const uint64_t fingerprint = Fingerprint(*info);
        auto [it, inserted] = sprites.try_emplace(name);
        if (!inserted && it->second.fingerprint == fingerprint) return it->second.texture;
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        it->second.texture = MakeSpriteTexture(*info);
        it->second.fingerprint = fingerprint;
        if (it->second.texture == nullptr) ReportOnce(name, fmt::format("Sprite \"{0}\": no texture: {1}", name, SDL_GetError()));
        return it->second.texture;
    }

    const Glyph& GlyphFor(char32_t codePoint, int pixels, bool bold, bool italic) {
        const GlyphKey key{codePoint, pixels, bold, italic};
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        if (glyphs.size() >= MAX_GLYPH_TEXTURES) ClearGlyphs();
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
                glyph.texture = FromSurface(surface);
            }
        }
        return glyphs.emplace(key, glyph).first->second;
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _impl(std::make_unique<Impl>(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        _impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string_view(info.name) == "software";
    }
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::ClearCaches() { _impl->Clear(); }

void SdlRenderer::Draw(const ui::DrawList& list) {
    Impl& d = *_impl;
    SDL_Renderer* r = d.renderer;
    _stats = {};

    const uint32_t clear = list.clearColor.ToRgba8();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(clear >> 24), static_cast<Uint8>(clear >> 16), static_cast<Uint8>(clear >> 8),
                           255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(r, &outputW, &outputH);
    const SdlViewport view = SdlViewport::Fit(list.screenWidth, list.screenHeight, outputW, outputH);
    const float pixelScale = std::max(0.01f, view.scale);
    auto toOutput = [&](Vector2 p) { return SDL_FPoint{view.offsetX + p.x * view.scale, view.offsetY + p.y * view.scale}; };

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
    d.indices.resize(list.indices.size());
    for (size_t i = 0; i < list.indices.size(); ++i) d.indices[i] = static_cast<int>(list.indices[i]);

    ui::DrawClip currentClip;
    for (const ui::DrawCommand& command : list.commands) {
        if (command.clip.enabled && (command.clip.width <= 0.0f || command.clip.height <= 0.0f)) {
            ++_stats.skippedCommands;  // a mask with no area hides everything under it
            continue;
        }
        if (!(command.clip == currentClip)) {
            currentClip = command.clip;
            if (currentClip.enabled) {
                const SDL_FPoint min = toOutput({currentClip.x, currentClip.y});
                const SDL_FPoint max = toOutput({currentClip.x + currentClip.width, currentClip.y + currentClip.height});
                const int x0 = static_cast<int>(std::floor(min.x + 0.01f));
                const int y0 = static_cast<int>(std::floor(min.y + 0.01f));
                const int x1 = static_cast<int>(std::ceil(max.x - 0.01f));
                const int y1 = static_cast<int>(std::ceil(max.y - 0.01f));
                const SDL_Rect rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
                SDL_RenderSetClipRect(r, &rect);
            } else {
                SDL_RenderSetClipRect(r, nullptr);
            }
        }

        if (command.kind == ui::DrawKind::Mesh) {
            const bool indexed = command.indexCount > 0;
            const size_t end =
                indexed ? size_t{command.firstIndex} + command.indexCount : size_t{command.firstVertex} + command.vertexCount;
            if ((indexed && end > d.indices.size()) || (!indexed && (end > d.vertices.size() || command.vertexCount < 3))) {
                ++_stats.skippedCommands;
                continue;
            }
            SDL_Texture* texture = d.SpriteFor(command.sprite);
            if (indexed) {
                SDL_RenderGeometry(r, texture, d.vertices.data(), static_cast<int>(d.vertices.size()),
                                   d.indices.data() + command.firstIndex, static_cast<int>(command.indexCount));
            } else {
                SDL_RenderGeometry(r, texture, d.vertices.data() + command.firstVertex, static_cast<int>(command.vertexCount),
                                   nullptr, 0);
            }
            ++_stats.meshCommands;
            continue;
        }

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
            if (glyph.texture == nullptr) continue;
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
                return SDL_Vertex{toOutput({g.origin.x + x * c - y * s, g.origin.y + x * s + y * c}), color, SDL_FPoint{u, v}};
            };
            const SDL_Color topColor = ToSdl(g.color);
            const SDL_Color bottomColor = ToSdl(g.colorBottom);
            const SDL_Vertex quad[4] = {corner(left, top, topColor, 0, 0), corner(right, top, topColor, 1, 0),
                                        corner(right, bottom, bottomColor, 1, 1), corner(left, bottom, bottomColor, 0, 1)};
            static constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r, glyph.texture, quad, 4, QUAD_INDICES, 6);
            ++_stats.glyphs;
        }
        ++_stats.textCommands;
    }
    SDL_RenderSetClipRect(r, nullptr);
    _stats.spriteTextures = d.sprites.size();
    _stats.glyphTextures = d.glyphs.size();
}

}  // namespace engine::platform::sdl
