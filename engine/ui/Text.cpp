/*
 * Lays rich text out into placed characters and lines, measures it, and draws it as glyphs and
 * inline sprite quads. Setters mostly just mark state as stale; GetTextInfo parses and lays out
 * when a result is asked for. LayOut serves the real layout, the auto-size trials and the
 * preferred sizes, the last two writing into a throwaway TextInfo. Per-character modifiers are
 * indexed like the characters and applied on top at drawing time, so changing one needs no new
 * layout. Populate reuses the last draw run where it can, which requires RepaintRun to skip and
 * count characters exactly as PopulateCharacters does.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine::ui {

namespace {

// Slack for comparing summed advances with a box, so rounding alone doesn't wrap or overflow a
// text that just fits.
constexpr float EPS = 1e-3f;
constexpr char32_t ELLIPSIS = 0x2026;

// These characters never draw, may hang past the right edge, and are left out of a line's width
// when they end it.
bool IsWhitespace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x200B || c == 0x3000;
}

// The rich-text colour and alpha over the text's own colour; the text's alpha always fades.
Color Resolve(const TextElement& e, Color base) {
    Color c = base;
    if (e.color) c = Color{e.color->r, e.color->g, e.color->b, e.color->a * base.a};
    // A separate alpha replaces the colour's own alpha rather than multiplying with it: colour
    // alpha 0.2 and alpha 0.5 on a text at 0.5 give 0.25.
    if (e.alpha) c.a = *e.alpha * base.a;
    return c;
}

// The no-break space 0xA0 is missing here on purpose of its meaning: it counts as whitespace
// above, yet offers no place to end a line.
bool IsBreakAfter(char32_t c) { return c == U' ' || c == U'\t' || c == U'-' || c == 0x200B || c == 0x3000; }

// Never destroyed: a text that outlives the statics at exit still leaves it safely.
std::vector<Text*>& Texts() {
    static auto* texts = new std::vector<Text*>();
    return *texts;
}

}  // namespace

// ---- setters ----------------------------------------------------------------------------------------

void Text::Changed(bool textChanged) {
    _dirty = true;
    NoteDrawChange();
    // A negative value means not measured; the preferred size getters measure again when they see
    // one.
    _preferredWidth = -1.0f;
    _preferredHeight = -1.0f;
    SetLayoutDirty();
    if (textChanged) {
        _parsedDirty = true;
        // Modifiers belong to character indices, so after a change of text they would land on the
        // wrong characters. GetTextInfo makes default ones for the new characters.
        _modifiers.clear();
    }
}

void Text::SetText(std::string text) {
    // Setting the same text again keeps the layout and the character modifiers, and raises no
    // event.
    if (text == _text) return;
    _text = std::move(text);
    Changed(true);
    // Raised after everything is marked stale, so a listener that asks for the layout already gets
    // the new text.
    OnAnyTextChanged().Invoke(*this);
}

Event<Text&>& Text::OnAnyTextChanged() {
    static Event<Text&> event;
    return event;
}

// The gradient is multiplied in when glyphs are drawn, so the layout and the preferred sizes stay
// valid.
void Text::SetVertexGradient(bool enabled, Color top, Color bottom) {
    _gradient = enabled;
    _gradientTop = top;
    _gradientBottom = bottom;
    NoteDrawChange();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = std::max(0.0f, size);
    Changed();
}

void Text::SetAutoSize(bool enabled) {
    if (enabled == _autoSize) return;
    _autoSize = enabled;
    Changed();
}

// The minimum may be set above the maximum, for instance while both are being changed; AutoFitSize
// sorts the two before use.
void Text::SetFontSizeMin(float size) {
    _fontSizeMin = std::max(0.0f, size);
    Changed();
}

void Text::SetFontSizeMax(float size) {
    _fontSizeMax = std::max(0.0f, size);
    Changed();
}

void Text::SetFontWeight(int weight) {
    _fontWeight = weight;
    Changed();
}

void Text::SetItalic(bool value) {
    _italic = value;
    Changed();
}

// The combined value is vertical * 4 + horizontal: 6 splits into horizontal 2 and vertical 1. Both
// enums must keep their numbering for this to hold.
void Text::SetAlignment(TextAlignment alignment) {
    const int v = static_cast<int>(alignment);
    _hAlign = static_cast<TextHorizontalAlignment>(v % 4);
    _vAlign = static_cast<TextVerticalAlignment>(v / 4);
    Changed();
}

void Text::SetHorizontalAlignment(TextHorizontalAlignment a) {
    _hAlign = a;
    Changed();
}

void Text::SetVerticalAlignment(TextVerticalAlignment a) {
    _vAlign = a;
    Changed();
}

void Text::SetWordWrapping(bool enabled) {
    _wordWrapping = enabled;
    Changed();
}

void Text::SetOverflow(TextOverflow mode) {
    _overflow = mode;
    Changed();
}

void Text::SetRichTextEnabled(bool enabled) {
    if (enabled == _richText) return;
    _richText = enabled;
    // Parsed again, not just laid out again, because the switch decides how tags are read and so
    // which characters exist.
    Changed(true);
}

void Text::SetCharacterSpacing(float spacing) {
    _characterSpacing = spacing;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Changed();
}

// The limit counts parsed elements, with spaces, line breaks and sprites included. Characters past
// it keep their place in the layout and are only hidden, so a text revealed step by step doesn't
// shift.
void Text::SetMaxVisibleCharacters(int count) {
    if (count == _maxVisibleCharacters) return;
    _maxVisibleCharacters = std::max(0, count);
    Changed();
}

// Names are looked up by index while drawing, and a sprite's room comes from the character size,
// so a redraw is enough.
void Text::SetSpriteAsset(std::vector<std::string> spriteNames) {
    _spriteAsset = std::move(spriteNames);
    NoteDrawChange();
}

// The text's own list replaces the shared one as a whole; an index missing from it is not looked
// up in the other.
const std::vector<std::string>& Text::SpriteNames() const {
    return _spriteAsset.empty() ? SpriteRegistry::TextSpriteAsset() : _spriteAsset;
}

// Leaves the list even if OnDisable never ran, so no dangling pointer stays in it; after OnDisable
// this does nothing.
Text::~Text() { Unregister(); }

void Text::OnEnable() {
    // An index of -1 means not listed, so enabling twice doesn't enter the text twice.
    if (_registryIndex != static_cast<size_t>(-1)) return;
    _registryIndex = Texts().size();
    Texts().push_back(this);
}

void Text::OnDisable() { Unregister(); }

// Removes in constant time by moving the last text into the gap: taking A out of A, B, C leaves C,
// B. The order of the list is therefore not kept.
void Text::Unregister() {
    if (_registryIndex == static_cast<size_t>(-1)) return;
    std::vector<Text*>& texts = Texts();
    Text* last = texts.back();
    texts[_registryIndex] = last;
    last->_registryIndex = _registryIndex;
    texts.pop_back();
    // Must come last: when this text is itself the last entry, the step above that updates the
    // moved text's index writes to this one.
    _registryIndex = static_cast<size_t>(-1);
}

// This is the live list, so enabling or disabling a text during a walk over it changes what is
// being walked.
const std::vector<Text*>& Text::AllTexts() { return Texts(); }

// ---- layout -----------------------------------------------------------------------------------------

void Text::EnsureParsed() const {
    // Kept apart from the layout, so a new size or rectangle reuses the parsed elements.
    if (!_parsedDirty) return;
    _elements = RichText::Parse(_text, _richText);
    _parsedDirty = false;
}

// An auto-sized text reports preferred sizes at its maximum size; the fitted size would depend on
// the rectangle those values may help to set.
float Text::LayoutSize() const { return _autoSize ? _fontSizeMax : _fontSize; }

// Works in passes: measure the characters, break lines, stack baselines, place the block in the
// rectangle, then decide what shows. Results go only to `out` and the returned stats, so trial
// layouts leave the text's stored layout alone. The y axis points up, so later lines have lower
// baselines. With `breakWords` false, a word wider than the line runs past the edge whole.
Text::LayoutStats Text::LayOut(const std::vector<TextElement>& elements, float size, const Rect& rect, bool wrap, TextInfo& out,
                               bool breakWords) const {
    const FontMetrics& metrics = FontMetrics::Current();
    // Sizes given in the rich text follow the size being tried: on a base of 20 tried at 10, an
    // element of 30 becomes 15.
    const float ratio = _fontSize > 0.0f ? size / _fontSize : 1.0f;
    const size_t n = elements.size();
    // One entry per element, line breaks included, so the same index serves elements, characters
    // and modifiers.
    out.characters.assign(n, TextCharacterInfo{});
    out.lines.clear();
    out.fontSize = size;
    LayoutStats stats;

    // Sizes, weights and advances first.
    std::vector<float> advance(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const TextElement& e = elements[i];
        TextCharacterInfo& ch = out.characters[i];
        float s = e.size ? *e.size * ratio : size;
        // Scale comes before offset: 20 with scale 0.5 and offset 4 gives 14 at ratio 1. The clamp
        // stops a large negative offset from making a negative size.
        s = std::max(0.0f, s * e.sizeScale + e.sizeOffset * ratio);
        ch.codePoint = e.codePoint;
        ch.isSprite = e.isSprite;
        ch.spriteIndex = e.spriteIndex;
        ch.spriteName = e.spriteName;
        ch.spriteTint = e.spriteTint.value_or(Color::White());
        ch.size = s;
        ch.weight = e.weight >= 0 ? e.weight : _fontWeight;
        ch.italic = _italic || e.italic;
        ch.color = Resolve(e, _color);
        // A line break keeps an advance of zero and takes no part in kerning.
        if (e.codePoint == U'\n') continue;
        // A sprite is as wide as its character size, whatever the shape of its picture.
        float a = e.isSprite ? s : metrics.Advance(e.codePoint, s, ch.weight);
        // Spacing is in hundredths of the character size: 10 at size 20 adds 2.
        a += _characterSpacing / 100.0f * s;
        advance[i] = a;
        ch.advance = a;
        // A pair's kerning moves this character, so it goes on the advance of the one before
        // (on this one's own advance it would move the next character instead: "Te" tucked
        // in, then the "e" run into the "b").
        if (i > 0 && elements[i - 1].codePoint != U'\n') {
            const float kerning = metrics.Kerning(elements[i - 1].codePoint, e.codePoint, s);
            // Both copies must stay equal: `advance` decides where lines break, the character's
            // own advance where it is placed.
            advance[i - 1] += kerning;
            out.characters[i - 1].advance += kerning;
        }
    }

    // Greedy line breaking: after spaces and hyphens; a word wider than the line breaks where it
    // must. Trailing spaces may hang past the edge.
    struct Line {
        size_t start, end;  // [start, end)
    };
    std::vector<Line> lines;
    const float width = rect.width;
    const bool wrapping = wrap && width > 0.0f;
    size_t lineStart = 0;
    float x = 0.0f;
    // Index of the last character the current line may end after; -1 when there is none since the
    // line began.
    long lastBreak = -1;
    for (size_t i = 0; i < n; ++i) {
        const char32_t cp = elements[i].codePoint;
        if (cp == U'\n') {
            // The line break belongs to the line it ends, so the line ranges cover the elements
            // without gaps.
            lines.push_back({lineStart, i + 1});
            lineStart = i + 1;
            x = 0.0f;
            lastBreak = -1;
            continue;
        }
        // The test against lineStart leaves at least one character on a line, even in a box
        // narrower than that character.
        if (wrapping && x + advance[i] > width + EPS && i > lineStart && !IsWhitespace(cp)) {
            if (lastBreak >= static_cast<long>(lineStart)) {
                const auto breakAt = static_cast<size_t>(lastBreak) + 1;
                lines.push_back({lineStart, breakAt});
                lineStart = breakAt;
                x = 0.0f;
                // The part of the word already passed moves to the new line. With advances of 10
                // and a width of 50, "abc defg" overflows at "e"; the line ends after the space,
                // "d" is carried over, and x restarts at 10.
                for (size_t k = lineStart; k < i; ++k) x += advance[k];
                lastBreak = -1;
            } else if (breakWords) {
                lines.push_back({lineStart, i});
                lineStart = i;
                x = 0.0f;
                // Makes Fits reject this size, so auto-sizing prefers a smaller one that keeps
                // words whole.
                stats.brokeWord = true;
                lastBreak = -1;
            }
        }
        x += advance[i];
        if (IsBreakAfter(cp)) lastBreak = static_cast<long>(i);
    }
    // A text ending in a line break gets an empty last line: "a" and a break give [0, 2) and [2,
    // 2). An empty text has no lines at all.
    if (lineStart < n || (n > 0 && elements.back().codePoint == U'\n')) lines.push_back({lineStart, n});

    // Vertical metrics per line.
    const float spacing = _lineSpacing / 100.0f * size;
    // Baselines are first measured down from 0 at the first line; they are moved into the
    // rectangle once the whole height is known.
    float baseline = 0.0f;
    float firstAscent = 0.0f;
    float lastDescent = 0.0f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float maxSize = 0.0f;
        for (size_t k = line.start; k < line.end; ++k) {
            if (elements[k].codePoint != U'\n') maxSize = std::max(maxSize, out.characters[k].size);
        }
        // A line without characters of any size, such as an empty one, takes the height of the
        // base size.
        if (maxSize <= 0.0f) maxSize = size;
        const float ascent = metrics.Ascent(maxSize);
        const float descent = metrics.Descent(maxSize);
        if (li == 0) {
            firstAscent = ascent;
        } else {
            // The step down uses the largest size on the lower line, so big text makes room above
            // itself.
            baseline -= metrics.LineHeight(maxSize) + spacing;
        }
        lastDescent = descent;
        float w = 0.0f, trailing = 0.0f;
        for (size_t k = line.start; k < line.end; ++k) {
            w += advance[k];
            // Each visible character resets this, leaving just the whitespace at the line's end.
            // Taking that off the width keeps centred and right-aligned lines from looking
            // shifted.
            trailing = IsWhitespace(elements[k].codePoint) ? trailing + advance[k] : 0.0f;
        }
        TextLineInfo info;
        info.firstCharacterIndex = static_cast<int>(line.start);
        info.characterCount = static_cast<int>(line.end - line.start);
        info.width = w - trailing;
        info.baseline = baseline;
        info.ascender = baseline + ascent;
        info.descender = baseline - descent;
        out.lines.push_back(info);
        stats.width = std::max(stats.width, info.width);
    }
    stats.height = lines.empty() ? 0.0f : firstAscent - baseline + lastDescent;

    // Place the block in the rectangle.
    float top = rect.YMax();
    // A block taller than the rectangle spills equally past both ends when centred, and past the
    // top when bottom-aligned.
    if (_vAlign == TextVerticalAlignment::Middle) top = rect.Center().y + stats.height * 0.5f;
    if (_vAlign == TextVerticalAlignment::Bottom) top = rect.YMin() + stats.height;
    const float shift = top - firstAscent;  // baseline of line 0
    for (size_t li = 0; li < out.lines.size(); ++li) {
        TextLineInfo& line = out.lines[li];
        line.baseline += shift;
        line.ascender += shift;
        line.descender += shift;
        float penX = rect.XMin();
        float extraPerSpace = 0.0f;
        // Without a width there is nothing to align to, so lines start at the left edge; the
        // preferred width is measured this way.
        if (width > 0.0f) {
            switch (_hAlign) {
                case TextHorizontalAlignment::Left: break;
                case TextHorizontalAlignment::Center: penX += (width - line.width) * 0.5f; break;
                case TextHorizontalAlignment::Right: penX += width - line.width; break;
                case TextHorizontalAlignment::Justified: {
                    const size_t end = static_cast<size_t>(line.firstCharacterIndex + line.characterCount);
                    // The last line of a paragraph stays left-aligned, as its few words would
                    // otherwise be pulled far apart.
                    const bool lastOfParagraph = li + 1 == out.lines.size() || (end > 0 && elements[end - 1].codePoint == U'\n');
                    int spaces = 0;
                    size_t lastShown = static_cast<size_t>(line.firstCharacterIndex);
                    for (size_t k = line.firstCharacterIndex; k < end; ++k) {
                        if (!IsWhitespace(elements[k].codePoint)) lastShown = k;
                    }
                    // Spaces after the last shown character aren't counted, as widening them would
                    // leave the right edge ragged.
                    for (size_t k = line.firstCharacterIndex; k < lastShown; ++k) spaces += elements[k].codePoint == U' ';
                    if (!lastOfParagraph && spaces > 0 && width > line.width) extraPerSpace = (width - line.width) / spaces;
                    break;
                }
            }
        }
        const size_t end = static_cast<size_t>(line.firstCharacterIndex + line.characterCount);
        for (size_t k = line.firstCharacterIndex; k < end; ++k) {
            TextCharacterInfo& ch = out.characters[k];
            ch.lineIndex = static_cast<int>(li);
            ch.origin = {penX, line.baseline};
            // The box spans the full ascent and descent at the character's own size, not the ink
            // of its glyph, so neighbours of one size have equal heights.
            ch.bottomLeft = {penX, line.baseline - metrics.Descent(ch.size)};
            ch.topRight = {penX + ch.advance, line.baseline + metrics.Ascent(ch.size)};
            penX += ch.advance;
            // The extra goes between the boxes; the space's own advance and box don't grow.
            if (elements[k].codePoint == U' ') penX += extraPerSpace;
        }
    }

    // Visibility: whitespace never draws; then the visible-character limit and the overflow mode.
    int lastShownLine = static_cast<int>(out.lines.size()) - 1;
    if (_overflow != TextOverflow::Overflow && rect.height > 0.0f) {
        // Starts at the second line, so the first one shows however low the rectangle is. The
        // first line reaching below the bottom hides itself and those after it.
        for (size_t li = 1; li < out.lines.size(); ++li) {
            if (out.lines[li].descender < rect.YMin() - EPS) {
                lastShownLine = static_cast<int>(li) - 1;
                break;
            }
        }
    }
    int lastVisible = -1;
    for (size_t i = 0; i < n; ++i) {
        TextCharacterInfo& ch = out.characters[i];
        ch.isVisible =
            !IsWhitespace(ch.codePoint) && static_cast<int>(i) < _maxVisibleCharacters && ch.lineIndex <= lastShownLine;
        if (ch.isVisible) lastVisible = static_cast<int>(i);
    }
    if (_overflow == TextOverflow::Ellipsis && lastShownLine + 1 < static_cast<int>(out.lines.size()) && lastVisible >= 0) {
        // The ellipsis takes the place of the last visible character instead of following it, so
        // no new room is needed. Only the layout's copy changes; the parsed elements keep the real
        // character.
        out.characters[static_cast<size_t>(lastVisible)].codePoint = ELLIPSIS;
        out.characters[static_cast<size_t>(lastVisible)].isSprite = false;
    }
    return stats;
}

// A wrapped text isn't tested for width, since its lines were broken to fit; a word that had to be
// split counts as not fitting instead.
bool Text::Fits(const LayoutStats& stats, const Rect& rect, bool wrapped) const {
    if (stats.height > rect.height + EPS) return false;
    if (stats.brokeWord) return false;
    return wrapped || stats.width <= rect.width + EPS;
}

// Tries a size against the current rectangle without touching the stored layout or the font size.
bool Text::FitsAt(float size) const {
    EnsureParsed();
    const Rect rect = GetRectTransform().GetRect();
    TextInfo probe;
    return Fits(LayOut(_elements, size, rect, _wordWrapping, probe), rect, _wordWrapping);
}

float Text::AutoFitSize(const Rect& rect) const {
    const float lo0 = std::min(_fontSizeMin, _fontSizeMax);
    const float hi0 = std::max(_fontSizeMin, _fontSizeMax);
    TextInfo probe;
    const auto fits = [&](float size, bool wrap) { return Fits(LayOut(_elements, size, rect, wrap, probe), rect, wrap); };
    // Largest size in [lo0, hi0] that fits, to 1/100 of a unit; none when not even lo0 does.
    const auto largest = [&](bool wrap) -> std::optional<float> {
        // Tried first, so a text with plenty of room costs a single layout.
        if (fits(hi0, wrap)) return hi0;
        if (!fits(lo0, wrap)) return std::nullopt;
        float lo = lo0, hi = hi0;
        // Here lo fits and hi does not, and each step keeps it so. A range of 10 to 50 takes 12
        // halvings, each one a full layout.
        while (hi - lo > 0.01f) {
            const float mid = (lo + hi) * 0.5f;
            (fits(mid, wrap) ? lo : hi) = mid;
        }
        // Rounded down to stay on the fitting side: 17.438 becomes 17.43.
        return std::floor(lo * 100.0f) / 100.0f;
    };
    // A text shrinks on its one line first, down to the minimum; it wraps only when even the
    // minimum is too wide, and then at the largest size its lines fit.
    if (auto size = largest(false)) return *size;
    if (_wordWrapping && rect.width > 0.0f) {
        if (auto size = largest(true)) return *size;
    }
    // Nothing fits, so the text stays at the minimum and runs over its box.
    return lo0;
}

const TextInfo& Text::GetTextInfo() const {
    const Rect rect = GetRectTransform().GetRect();
    // The metrics generation is part of the key, so a change of font metrics forces a new layout
    // even when the text and the rectangle stay the same.
    const LayoutKey key{rect.width, rect.height, FontMetrics::Generation()};
    if (!_dirty && key == _layoutKey) {
        if (_color == _layoutColor) return _info;
        // A colour alone repaints the characters in place; characters that no longer match the
        // elements are laid out again below rather than left in the old colour.
        if (_info.characters.size() == _elements.size()) {
            for (size_t i = 0; i < _elements.size(); ++i) _info.characters[i].color = Resolve(_elements[i], _color);
            _layoutColor = _color;
            NoteColourChange();
            return _info;
        }
    }
    EnsureParsed();
    float size = _fontSize;
    LayoutStats stats;
    if (_autoSize) {
        size = AutoFitSize(rect);
        // At the size found no word breaks; a word wider than the box at the minimum stays whole.
        stats = LayOut(_elements, size, rect, _wordWrapping, _info, false);
    } else {
        stats = LayOut(_elements, size, rect, _wordWrapping, _info);
    }
    // Width counts for wrapped text too, as one long word can still stick out. A wrapping text in
    // a box without width is excepted: its lines were never broken, so their width says nothing.
    _overflowing = stats.height > rect.height + EPS || ((!_wordWrapping || rect.width > 0.0f) && stats.width > rect.width + EPS);
    _layoutKey = key;
    _layoutColor = _color;
    _dirty = false;
    NoteDrawChange();
    // After a change of text the list is empty and fills with defaults. A new layout of the same
    // characters keeps its size, so their modifiers survive a change of font size or rectangle.
    if (_modifiers.size() != _info.characters.size()) _modifiers.resize(_info.characters.size());
    return _info;
}

float Text::GetPreferredWidth() const {
    // New font metrics make both preferred sizes stale, so whichever getter notices first drops
    // the two together.
    if (_preferredMetrics != FontMetrics::Generation()) {
        _preferredMetrics = FontMetrics::Generation();
        _preferredWidth = _preferredHeight = -1.0f;
    }
    if (_preferredWidth < 0.0f) {
        EnsureParsed();
        TextInfo probe;
        // Measured without wrapping, so this is the widest line between explicit line breaks.
        _preferredWidth = LayOut(_elements, LayoutSize(), Rect{}, false, probe).width;
    }
    return _preferredWidth;
}

float Text::GetPreferredHeight() const {
    if (_preferredMetrics != FontMetrics::Generation()) {
        _preferredMetrics = FontMetrics::Generation();
        _preferredWidth = _preferredHeight = -1.0f;
    }
    const float width = GetRectTransform().GetRect().width;
    // The height depends on where lines wrap, so it holds only for the width it was measured at.
    if (_preferredHeight < 0.0f || width != _preferredHeightWidth) {
        EnsureParsed();
        TextInfo probe;
        _preferredHeight = LayOut(_elements, LayoutSize(), Rect{0, 0, width, 0}, _wordWrapping, probe).height;
        _preferredHeightWidth = width;
    }
    return _preferredHeight;
}

// Measures another string with this text's settings and changes nothing here. A width of 0 or less
// means no wrapping. It parses and lays out on every call, so it is not cheap to repeat.
Vector2 Text::GetPreferredValues(const std::string& text, float width) const {
    const auto elements = RichText::Parse(text, _richText);
    TextInfo probe;
    const auto stats = LayOut(elements, LayoutSize(), Rect{0, 0, std::max(0.0f, width), 0}, _wordWrapping && width > 0.0f, probe);
    return {stats.width, stats.height};
}

// The flag is set by the layout, so the layout has to be brought up to date before it is read.
bool Text::IsOverflowing() const {
    (void)GetTextInfo();
    return _overflowing;
}

// Follows the laid-out box, without the character's offset, scale or rotation. An index out of
// range gives the centre of the rectangle.
Vector3 Text::GetCharacterWorldCenter(int index) const {
    const TextInfo& info = GetTextInfo();
    const RectTransform& rect = GetRectTransform();
    if (index < 0 || index >= info.CharacterCount()) return rect.WorldCenter();
    const TextCharacterInfo& ch = info.characters[static_cast<size_t>(index)];
    const Vector2 c = (ch.bottomLeft + ch.topRight) * 0.5f;
    return rect.TransformPoint(Vector3{c.x, c.y, 0.0f});
}

// ---- modifiers --------------------------------------------------------------------------------------

void Text::SetCharacterScale(int index, float scale) {
    (void)GetTextInfo();
    NoteDrawChange();
    // GetTextInfo has to run first: it sizes the modifiers, so a call straight after SetText finds
    // its entry. An index out of range is ignored.
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) _modifiers[static_cast<size_t>(index)].scale = scale;
}

// The offset is in the text's local units, before its transform, and moves the character's centre
// along with it.
void Text::SetCharacterOffset(int index, Vector2 offset) {
    (void)GetTextInfo();
    NoteDrawChange();
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) _modifiers[static_cast<size_t>(index)].offset = offset;
}

void Text::SetCharacterColor(int index, Color color) {
    (void)GetTextInfo();
    NoteDrawChange();
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) {
        // This colour replaces the laid-out one, including the text's own alpha, so such a
        // character can show while the rest of the text is clear.
        _modifiers[static_cast<size_t>(index)].hasColor = true;
        _modifiers[static_cast<size_t>(index)].color = color;
    }
}

void Text::SetCharacterAlpha(int index, float alpha) {
    (void)GetTextInfo();
    NoteDrawChange();
    // A factor on top of the other alphas, not a replacement: 0.5 on a character at 0.5 draws at
    // 0.25.
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) _modifiers[static_cast<size_t>(index)].alpha = alpha;
}

// Positive degrees turn counter-clockwise, about the middle of the character's baseline.
void Text::SetCharacterRotation(int index, float degrees) {
    (void)GetTextInfo();
    NoteDrawChange();
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) _modifiers[static_cast<size_t>(index)].rotation = degrees;
}

float Text::CharacterScale(int index) const {
    (void)GetTextInfo();
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) return _modifiers[static_cast<size_t>(index)].scale;
    // Out of range gives the neutral value, the same as for a character nobody has changed.
    return 1.0f;
}

Vector2 Text::CharacterOffset(int index) const {
    (void)GetTextInfo();
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) return _modifiers[static_cast<size_t>(index)].offset;
    return {};
}

float Text::CharacterRotation(int index) const {
    (void)GetTextInfo();
    if (index >= 0 && static_cast<size_t>(index) < _modifiers.size()) return _modifiers[static_cast<size_t>(index)].rotation;
    return 0.0f;
}

// The local box around the visible characters as laid out; modifiers don't widen it.
Rect Text::GetTextBounds() const {
    const TextInfo& info = GetTextInfo();
    bool any = false;
    Vector2 lo, hi;
    for (const TextCharacterInfo& ch : info.characters) {
        if (!ch.isVisible) continue;
        if (!any) {
            lo = ch.bottomLeft;
            hi = ch.topRight;
            any = true;
            continue;
        }
        lo = {std::min(lo.x, ch.bottomLeft.x), std::min(lo.y, ch.bottomLeft.y)};
        hi = {std::max(hi.x, ch.topRight.x), std::max(hi.y, ch.topRight.y)};
    }
    // With nothing visible the result is a zero-size box at the rectangle's centre, not at the
    // local origin.
    if (!any) {
        const Rect rect = GetRectTransform().GetRect();
        return Rect{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f, 0.0f, 0.0f};
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The corners run bottom-left, top-left, top-right, bottom-right in local space. Hidden characters
// have a quad too.
std::array<Vector2, 4> Text::GetCharacterQuad(int index) const {
    const TextInfo& info = GetTextInfo();
    if (index < 0 || index >= info.CharacterCount()) return {};
    const TextCharacterInfo& ch = info.characters[static_cast<size_t>(index)];
    const Modifier mod = static_cast<size_t>(index) < _modifiers.size() ? _modifiers[static_cast<size_t>(index)] : Modifier{};
    // The same placement Populate draws with.
    const Vector2 center = (ch.bottomLeft + ch.topRight) * 0.5f + mod.offset;
    // The centre already holds the offset, so each corner gets it as well before the two are
    // compared. At scale 2, a box from 0 to 10 grows to -5 to 15.
    auto scaled = [&](Vector2 p) { return center + (p + mod.offset - center) * mod.scale; };
    std::array<Vector2, 4> quad = {scaled(ch.bottomLeft), scaled(Vector2{ch.bottomLeft.x, ch.topRight.y}), scaled(ch.topRight),
                                   scaled(Vector2{ch.topRight.x, ch.bottomLeft.y})};
    if (mod.rotation != 0.0f) {
        // Rotation comes after scaling and turns about the baseline, while scaling works from the
        // middle of the box.
        const Vector2 pivot{(ch.bottomLeft.x + ch.topRight.x) * 0.5f + mod.offset.x, ch.origin.y + mod.offset.y};
        const float r = mod.rotation * 3.14159265f / 180.0f;
        for (Vector2& p : quad) {
            const Vector2 d = p - pivot;
            p = pivot + Vector2{d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
        }
    }
    return quad;
}

void Text::ClearCharacterModifiers() {
    // Reset in place: the list must keep one entry per character for the index checks in the
    // setters.
    for (Modifier& m : _modifiers) m = Modifier{};
    NoteDrawChange();
}

// ---- drawing ----------------------------------------------------------------------------------------

bool Text::LayoutHolds() const {
    // The same tests by which GetTextInfo returns its layout untouched; the two must change
    // together.
    if (_dirty || !(_color == _layoutColor)) return false;
    const Rect rect = GetRectTransform().GetRect();
    return LayoutKey{rect.width, rect.height, FontMetrics::Generation()} == _layoutKey;
}

bool Text::ClearThroughout(const DrawContext& context) const {
    // Every character's alpha is the text's own times its rich-text alpha, a character's own
    // alpha and the context's (all finite), unless a character was given a colour of its own.
    if (!(_color.a <= 0.0f) || !std::isfinite(context.alpha)) return false;
    // A non-finite alpha times zero is not a number, which fails the "at most 0" test that skips
    // clear characters. Such a text therefore takes the full path.
    return std::none_of(_modifiers.begin(), _modifiers.end(),
                        [](const Modifier& m) { return m.hasColor || !std::isfinite(m.alpha); });
}

void Text::Populate(DrawContext& context) {
    // A clear text draws nothing, so it is not laid out or placed until it shows (a board that
    // fades in from clear lays its labels out on the frame they first show, not on the one
    // that builds it).
    if (ClearThroughout(context)) return;
    // A layout that holds is the one GetTextInfo would give: nothing to lay out or repaint.
    const bool holds = LayoutHolds();
    // An empty layout has no run to keep or draw.
    if (holds && _info.characters.empty()) return;
    const RectTransform& rect = GetRectTransform();
    if (holds && context.list->Keeping() && _kept.KeepInPlace(context, InstanceId(), _drawVersion, rect)) return;
    // This may lay out or repaint and so note a change itself; the steps below must read the
    // version counters after it.
    const TextInfo& info = GetTextInfo();
    if (info.characters.empty()) return;
    // A fade or tint: the characters drawn keep their places and take their new colours.
    if (_kept.Recolour(context, InstanceId(), _drawVersion, _shapeVersion, rect,
                       [&](DrawRun& run) { return RepaintRun(run, info, context.alpha); })) {
        return;
    }
    // Reached when neither shortcut applied: the characters are placed and written anew.
    _kept.Draw(
        context, InstanceId(), _drawVersion, rect, [&](const PixelFrame& frame) { PopulateCharacters(context, info, frame); },
        _shapeVersion);
}

// Returns false as soon as the run stops matching the characters, and Populate then draws the text
// afresh.
bool Text::RepaintRun(DrawRun& run, const TextInfo& info, float alpha) const {
    // The same walk as PopulateCharacters, colours only; each drawn character must land on the
    // glyph or quad it drew before.
    const auto& spriteNames = SpriteNames();
    // Two positions, because glyphs and sprite vertices are kept in separate lists of the run.
    size_t glyph = 0, vertex = 0;
    for (size_t i = 0; i < info.characters.size(); ++i) {
        const TextCharacterInfo& ch = info.characters[i];
        if (!ch.isVisible) continue;
        const Modifier& mod = i < _modifiers.size() ? _modifiers[i] : Modifier{};
        Color color = mod.hasColor ? mod.color : ch.color;
        color.a *= mod.alpha * alpha;
        // A character that has just become clear is passed over here although the run still holds
        // it; the final count catches that.
        if (color.a <= 0.0f || mod.scale <= 0.0f) continue;
        if (ch.isSprite) {
            const std::string* name = &ch.spriteName;
            if (name->empty() && ch.spriteIndex >= 0 && static_cast<size_t>(ch.spriteIndex) < spriteNames.size()) {
                name = &spriteNames[static_cast<size_t>(ch.spriteIndex)];
            }
            const Color tint = ch.spriteTint.WithAlpha(ch.spriteTint.a * color.a);
            if (name->empty() || tint.a <= 0.0f || !SpriteRegistry::Has(*name)) continue;
            const Vector2 center = (ch.bottomLeft + ch.topRight) * 0.5f + mod.offset;
            auto scaled = [&](Vector2 p) { return center + (p + mod.offset - center) * mod.scale; };
            const Vector2 min = scaled(ch.bottomLeft), max = scaled(ch.topRight);
            if (max.x <= min.x || max.y <= min.y) continue;  // AddLocalQuad draws nothing
            // Each sprite quad holds four vertices, so a run with fewer left was built from other
            // characters.
            if (vertex + 4 > run.vertices.size()) return false;
            const DrawColor painted = DrawColor::From(tint);
            for (size_t k = 0; k < 4; ++k) run.vertices[vertex + k].color = painted;
            vertex += 4;
            continue;
        }
        if (glyph >= run.glyphs.size() || run.glyphs[glyph].codePoint != ch.codePoint) return false;
        Color top = color, bottom = color;
        if (_gradient) {
            top = color * _gradientTop;
            bottom = color * _gradientBottom;
        }
        run.glyphs[glyph].color = DrawColor::From(top);
        run.glyphs[glyph].colorBottom = DrawColor::From(bottom);
        ++glyph;
    }
    // Both lists must be used up exactly: if a run of 5 glyphs now has one clear character, 4 are
    // matched and the repaint is refused.
    return glyph == run.glyphs.size() && vertex == run.vertices.size();
}

void Text::PopulateCharacters(DrawContext& context, const TextInfo& info, const PixelFrame& frame) const {
    // Character sizes are in local units; this factor turns them into pixels for the list.
    const float pixelsPerUnit = frame.ScaleY();
    const float angle = frame.AngleDegrees();
    const uint32_t id = InstanceId();
    const auto& spriteNames = SpriteNames();
    for (size_t i = 0; i < info.characters.size(); ++i) {
        const TextCharacterInfo& ch = info.characters[i];
        if (!ch.isVisible) continue;
        const Modifier& mod = i < _modifiers.size() ? _modifiers[i] : Modifier{};
        Color color = mod.hasColor ? mod.color : ch.color;
        color.a *= mod.alpha * context.alpha;
        // RepaintRun makes the same test; a change to either one alone would pair colours with the
        // wrong glyphs.
        if (color.a <= 0.0f || mod.scale <= 0.0f) continue;
        const Vector2 center = (ch.bottomLeft + ch.topRight) * 0.5f + mod.offset;
        auto scaled = [&](Vector2 p) { return center + (p + mod.offset - center) * mod.scale; };
        if (ch.isSprite) {
            std::string name = ch.spriteName;
            if (name.empty() && ch.spriteIndex >= 0 && static_cast<size_t>(ch.spriteIndex) < spriteNames.size()) {
                name = spriteNames[static_cast<size_t>(ch.spriteIndex)];
            }
            // Only the alpha of the text's colour reaches a sprite; its hue comes from the
            // sprite's own tint.
            const Color tint = ch.spriteTint.WithAlpha(ch.spriteTint.a * color.a);
            // A picture nobody registered keeps its room but is not drawn as a blank box.
            if (name.empty() || tint.a <= 0.0f || !SpriteRegistry::Has(name)) continue;
            AddLocalQuad(context, frame, name, scaled(ch.bottomLeft), scaled(ch.topRight), {0, 0}, {1, 1}, tint, id);
            continue;
        }
        Color top = color, bottom = color;
        if (_gradient) {
            // The gradient runs over each glyph's own height, not over the whole block, and
            // multiplies the character's colour.
            top = color * _gradientTop;
            bottom = color * _gradientBottom;
        }
        Vector2 origin = scaled(ch.origin);
        float glyphAngle = 0.0f;
        if (mod.rotation != 0.0f) {
            // About the middle of the baseline; clockwise on screen is the negative of our angle.
            const Vector2 pivot{(ch.bottomLeft.x + ch.topRight.x) * 0.5f + mod.offset.x, ch.origin.y + mod.offset.y};
            const float r = mod.rotation * 3.14159265f / 180.0f;
            const Vector2 d = origin - pivot;
            // Turning the glyph alone would spin it about its origin, so the origin has to circle
            // the pivot too. At 90 degrees, an origin 5 left of the pivot moves to 5 below it.
            origin = pivot + Vector2{d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
            glyphAngle = -mod.rotation;
        }
        // Opened for each character, as size, weight and italic can differ from one to the next.
        context.list->BeginText(ch.size * pixelsPerUnit, ch.weight, ch.italic, angle, context.clip, context.layer, context.order,
                                id);
        DrawGlyph glyph;
        glyph.codePoint = ch.codePoint;
        glyph.origin = frame.Apply(origin);
        // The modifier's scale travels with the glyph and stays out of the text size given above,
        // so scaling a character doesn't change that size.
        glyph.scale = mod.scale;
        glyph.color = DrawColor::From(top);
        glyph.colorBottom = DrawColor::From(bottom);
        glyph.angle = glyphAngle;
        context.list->AddGlyph(glyph);
    }
}

}  // namespace engine::ui
