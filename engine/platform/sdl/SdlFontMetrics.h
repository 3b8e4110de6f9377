#pragma once
#include <memory>
#include <unordered_map>

#include "engine/ui/FontMetrics.h"

namespace engine::platform::sdl {

class SdlFontLibrary;

// Text measurement read from the real font, so laid-out text lines up with the glyphs the window
// draws. Values come from one large reference size (unhinted) and scale linearly.
class SdlFontMetrics final : public ui::FontMetrics {
public:
    static constexpr int REFERENCE_SIZE = 200;

    // nullptr when the font cannot be opened (the caller keeps the headless metrics).
    static std::unique_ptr<SdlFontMetrics> Create();
    ~SdlFontMetrics() override;

    float Advance(char32_t codePoint, float size, int weight) const override;
    float Kerning(char32_t left, char32_t right, float size) const override;
    float Ascent(float size) const override { return _ascent * size; }
    float Descent(float size) const override { return _descent * size; }
    float LineHeight(float size) const override { return _lineHeight * size; }
    bool HasGlyph(char32_t codePoint) const override;
    bool PrepareAhead() const override;

private:
    explicit SdlFontMetrics(std::unique_ptr<SdlFontLibrary> fonts);

    std::unique_ptr<SdlFontLibrary> _fonts;
    float _ascent = 0.8f;  // per unit of size
    float _descent = 0.2f;
    float _lineHeight = 1.2f;
    mutable std::unordered_map<char32_t, float> _regular;  // advance per unit of size
    mutable std::unordered_map<char32_t, float> _bold;
};

}  // namespace engine::platform::sdl
