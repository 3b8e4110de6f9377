/*
 * Measures text with an unhinted font library of its own, always at 200 pixels, and scales the
 * results to the size asked. Vertical metrics are read once at construction and advances are
 * cached per code point, while kerning and glyph checks ask the font each time. The const methods
 * still change the caches and the library's faces, so calls must not overlap.
 */
#include "engine/platform/sdl/SdlFontMetrics.h"

#include "engine/platform/sdl/SdlFontLibrary.h"

namespace engine::platform::sdl {

namespace {
constexpr float INV_REF = 1.0f / static_cast<float>(SdlFontMetrics::REFERENCE_SIZE);
}

std::unique_ptr<SdlFontMetrics> SdlFontMetrics::Create() {
    // Unhinted, so advances are the font's own and scale without rounding drift.
    auto fonts = std::make_unique<SdlFontLibrary>(TTF_HINTING_NONE);
    // Checked before construction, because the constructor uses the regular face without testing
    // it.
    if (!fonts->Ok() || fonts->Get(REFERENCE_SIZE, false, false) == nullptr) return nullptr;
    return std::unique_ptr<SdlFontMetrics>(new SdlFontMetrics(std::move(fonts)));
}

SdlFontMetrics::SdlFontMetrics(std::unique_ptr<SdlFontLibrary> fonts) : _fonts(std::move(fonts)) {
    TTF_Font* font = _fonts->Get(REFERENCE_SIZE, false, false);
    _ascent = static_cast<float>(TTF_FontAscent(font)) * INV_REF;
    // SDL_ttf gives the descent as negative below the baseline: -40 pixels at 200 becomes 0.2 per
    // unit.
    _descent = static_cast<float>(-TTF_FontDescent(font)) * INV_REF;
    _lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * INV_REF;
}

SdlFontMetrics::~SdlFontMetrics() = default;

float SdlFontMetrics::Advance(char32_t codePoint, float size, int weight) const {
    const bool bold = SdlFontLibrary::IsBold(weight);
    auto& cache = bold ? _bold : _regular;
    auto it = cache.find(codePoint);
    if (it == cache.end()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_Font* font = _fonts->Get(REFERENCE_SIZE, bold, false);
        float value = 0.6f;  // what a missing glyph box roughly takes
        if (font != nullptr && TTF_GlyphMetrics32(font, codePoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
            value = static_cast<float>(advance) * INV_REF;
        }
        // The fallback is cached too. Size is not part of the key: an advance of 120 pixels is
        // kept as 0.6 and gives 24 at size 40.
        it = cache.emplace(codePoint, value).first;
    }
    return it->second * size;
}

float SdlFontMetrics::Kerning(char32_t left, char32_t right, float size) const {
    TTF_Font* font = _fonts->Get(REFERENCE_SIZE, false, false);
    if (font == nullptr) return 0.0f;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, left, right)) * INV_REF * size;
}

bool SdlFontMetrics::HasGlyph(char32_t codePoint) const {
    if (codePoint < 0x20) return false;
    TTF_Font* font = _fonts->Get(REFERENCE_SIZE, false, false);
    return font != nullptr && TTF_GlyphIsProvided32(font, codePoint) != 0;
}

bool SdlFontMetrics::PrepareAhead() const { return _fonts->PrepareAhead(); }

}  // namespace engine::platform::sdl
