#pragma once
#include <memory>

namespace engine::ui {

// Text measurement for one typeface at any size. All values scale linearly with `size`, are in
// the same units as `size` (canvas units for UI text, world units for text on the board), and
// `weight` is the CSS-like weight (400 regular, 700 bold, 900 black).
//
// The default is HeadlessFontMetrics, a deterministic stand-in so tests and headless runs lay
// text out the same everywhere. The window backend installs metrics read from the real font
// (DejaVu Sans through SDL_ttf) before the first frame, so what is drawn matches what is laid out.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Horizontal pen advance of a code point.
    virtual float Advance(char32_t codePoint, float size, int weight) const = 0;
    // Extra advance between two code points (negative pulls them together).
    virtual float Kerning(char32_t left, char32_t right, float size) const {
        (void)left, (void)right, (void)size;
        return 0.0f;
    }
    virtual float Ascent(float size) const = 0;      // baseline to top of tall glyphs, positive
    virtual float Descent(float size) const = 0;     // baseline to bottom of descenders, positive
    virtual float LineHeight(float size) const = 0;  // baseline to baseline
    virtual bool HasGlyph(char32_t codePoint) const { return codePoint >= 0x20; }
    // Work that only spares a later measure its cost (opening a face), done in a frame with time
    // to spare, a piece a call; false when none is left. Measures stay the same either way.
    virtual bool PrepareAhead() const { return false; }

    // The metrics all text uses. Never null.
    static const FontMetrics& Current();
    // Replaces the metrics (nullptr restores the headless ones). Texts re-measure on their next
    // layout. Main thread, before or between frames.
    static void Install(std::unique_ptr<FontMetrics> metrics);
    // Changes with every Install, so cached layouts can tell they are stale.
    static unsigned Generation() { return s_generation; }

private:
    static inline unsigned s_generation = 1;
};

// Fixed proportions: ascent 0.8, descent 0.2, line height 1.2 of the size; advances by a small
// table of character classes (narrow i j l I . , : ; ' ! | and space = 0.3, wide M W m w = 0.85,
// CJK 1.0, digits 0.55, others 0.6), times 1.05 for weights of 600 and above.
class HeadlessFontMetrics final : public FontMetrics {
public:
    float Advance(char32_t codePoint, float size, int weight) const override;
    float Ascent(float size) const override { return 0.8f * size; }
    float Descent(float size) const override { return 0.2f * size; }
    float LineHeight(float size) const override { return 1.2f * size; }
};

}  // namespace engine::ui
