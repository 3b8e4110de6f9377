#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Rect.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

enum class TextHorizontalAlignment : uint8_t { Left = 0, Center = 1, Right = 2, Justified = 3 };
enum class TextVerticalAlignment : uint8_t { Top = 0, Middle = 1, Bottom = 2 };

// The common combinations, for one-call setting.
// clang-format off
enum class TextAlignment : uint8_t {
    TopLeft = 0, Top = 1, TopRight = 2, TopJustified = 3,
    Left = 4, Center = 5, Right = 6, Justified = 7,
    BottomLeft = 8, Bottom = 9, BottomRight = 10, BottomJustified = 11,
};
// clang-format on

enum class TextOverflow : uint8_t {
    Overflow = 0,  // draw past the rectangle
    Ellipsis = 1,  // lines past the bottom hidden; the last shown line ends in "…"
    Truncate = 2,  // lines past the bottom hidden
};

// One laid-out character (sprites included, tags not). Positions are in the text's rectangle
// space (the RectTransform's local space), before per-character modifiers.
struct TextCharacterInfo {
    char32_t codePoint = 0;
    bool isVisible = false;  // a drawn glyph or sprite: not whitespace, within maxVisibleCharacters
                             // and not cut by the overflow mode
    bool isSprite = false;
    int spriteIndex = -1;
    std::string spriteName;
    Color spriteTint = Color::White();  // multiplied with the picture; its alpha with the text's
    int lineIndex = 0;
    Vector2 origin;  // pen position on the baseline
    float advance = 0.0f;
    float size = 0.0f;  // font size of this character
    int weight = 400;
    bool italic = false;
    Vector2 bottomLeft;  // the character's box: baseline - descent .. baseline + ascent
    Vector2 topRight;
    Color color;  // text colour with rich-text colour and alpha applied (no fades)
};

struct TextLineInfo {
    int firstCharacterIndex = 0;
    int characterCount = 0;
    float width = 0.0f;      // without trailing spaces
    float baseline = 0.0f;   // y, rectangle space
    float ascender = 0.0f;   // top of the line, y
    float descender = 0.0f;  // bottom of the line, y
};

struct TextInfo {
    std::vector<TextCharacterInfo> characters;
    std::vector<TextLineInfo> lines;
    float fontSize = 0.0f;  // the size used (after auto-size)
    int CharacterCount() const { return static_cast<int>(characters.size()); }
    int LineCount() const { return static_cast<int>(lines.size()); }
};

// A UTF-8 label with rich-text tags, laid out in its rectangle with the installed FontMetrics.
// Under a canvas it draws with the canvas; on its own (board letters) it draws in the world
// through the main camera with its own sorting layer and order, like a sprite renderer.
// Layout is lazy and cached: queries re-lay the text out only when something changed, and a
// frame appends the commands of the frame before again while nothing they came from changed.
class Text : public Graphic {
public:
    Text() { AddKindTag(kinds::Text); }
    ~Text() override;
    // ---- content and style ----------------------------------------------------------------------
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool AutoSize() const { return _autoSize; }
    void SetAutoSize(bool enabled);
    float FontSizeMin() const { return _fontSizeMin; }
    float FontSizeMax() const { return _fontSizeMax; }
    void SetFontSizeMin(float size);
    void SetFontSizeMax(float size);
    int FontWeight() const { return _fontWeight; }
    void SetFontWeight(int weight);
    bool Italic() const { return _italic; }
    void SetItalic(bool value);
    TextHorizontalAlignment HorizontalAlignment() const { return _hAlign; }
    TextVerticalAlignment VerticalAlignment() const { return _vAlign; }
    void SetAlignment(TextAlignment alignment);
    void SetHorizontalAlignment(TextHorizontalAlignment a);
    void SetVerticalAlignment(TextVerticalAlignment a);
    bool WordWrapping() const { return _wordWrapping; }
    void SetWordWrapping(bool enabled);
    TextOverflow Overflow() const { return _overflow; }
    void SetOverflow(TextOverflow mode);
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool enabled);
    float CharacterSpacing() const { return _characterSpacing; }  // in 1/100 of the font size
    void SetCharacterSpacing(float spacing);
    float LineSpacing() const { return _lineSpacing; }  // in 1/100 of the font size, added per line
    void SetLineSpacing(float spacing);
    int MaxVisibleCharacters() const { return _maxVisibleCharacters; }  // counts every character
    void SetMaxVisibleCharacters(int count);                            // a large value shows all (the default)
    // The inline sprites <sprite=N> indexes; empty = SpriteRegistry::TextSpriteAsset().
    void SetSpriteAsset(std::vector<std::string> spriteNames);
    // The asset <sprite=N> indexes now: this text's own, else the shared one.
    const std::vector<std::string>& SpriteNames() const;

    // World text only (not under a canvas).
    const std::string& SortingLayerName() const { return _sortingLayer.Name(); }
    void SetSortingLayerName(std::string name) { _sortingLayer.SetName(std::move(name)); }
    int SortingLayerIndex() const { return _sortingLayer.Index(); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        _sortingOrder = order;
        SortKeys::NoteChanged();
    }

    // ---- measurement ------------------------------------------------------------------------------
    // Lays the text out now (if anything changed) and returns the result.
    const TextInfo& GetTextInfo() const;
    void ForceMeshUpdate() const {
        _dirty = true;
        (void)GetTextInfo();
    }
    int LineCount() const { return GetTextInfo().LineCount(); }
    int CharacterCount() const { return GetTextInfo().CharacterCount(); }
    float FontSizeUsed() const { return GetTextInfo().fontSize; }
    // The size the text wants at the base font size: unwrapped width; height at the current
    // rectangle width (wrapped when wrapping is on).
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;
    // The size `text` would want if it were shown, with width available (<= 0: unbounded).
    Vector2 GetPreferredValues(const std::string& text, float width = 0.0f) const;
    // Whether lines go past the rectangle's height or a word past its width.
    bool IsOverflowing() const;
    // Whether the text would fit its rectangle at `size`, wrapped at spaces when wrapping is on.
    bool FitsAt(float size) const;
    // Centre of character `index` in world space; the rectangle's centre when out of range.
    Vector3 GetCharacterWorldCenter(int index) const;
    // The box around every visible character, rectangle space (before modifiers); an empty
    // rectangle at the centre when nothing is visible.
    Rect GetTextBounds() const;
    // Character `index`'s box after its modifiers (scale, offset, rotation) as it is drawn,
    // rectangle space: bottom-left, top-left, top-right, bottom-right. Zeros when out of range.
    std::array<Vector2, 4> GetCharacterQuad(int index) const;

    // ---- per-character modifiers (text animations) -----------------------------------------------
    // Kept until the text or ClearCharacterModifiers changes them. Index = TextInfo character.
    void SetCharacterScale(int index, float scale);      // about the character's centre
    void SetCharacterOffset(int index, Vector2 offset);  // rectangle units
    void SetCharacterColor(int index, Color color);      // replaces the colour (alpha too)
    void SetCharacterAlpha(int index, float alpha);      // multiplies the alpha
    // Degrees counter-clockwise about the middle of the character's baseline (bent text).
    void SetCharacterRotation(int index, float degrees);
    float CharacterScale(int index) const;
    Vector2 CharacterOffset(int index) const;
    float CharacterRotation(int index) const;
    void ClearCharacterModifiers();

    // A vertical gradient over every character (top colour to bottom colour), multiplied with
    // the text colour. Off by default.
    void SetVertexGradient(bool enabled, Color top = Color::White(), Color bottom = Color::White());
    bool HasVertexGradient() const { return _gradient; }

    // Raised after any text's content changed (SetText with a new string); per-character
    // modifiers are already cleared then, so a listener can apply its own again.
    static Event<Text&>& OnAnyTextChanged();

    // ---- layout element ---------------------------------------------------------------------------
    float MinWidth() const override { return 0.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredWidth() const override { return GetPreferredWidth(); }
    float PreferredHeight() const override { return GetPreferredHeight(); }

    // ---- drawing ----------------------------------------------------------------------------------
    void Populate(DrawContext& context) override;
    void OnEnable() override;
    void OnDisable() override;
    // Every enabled text on an active object (world texts are drawn from here), in no set order.
    static const std::vector<Text*>& AllTexts();

    // Moves on with every change of what the text draws (its transform, the sprite catalogue
    // and the layout's inputs aside: LayoutHolds tells those).
    uint64_t DrawVersion() const { return _drawVersion; }
    // The text's place in the render system's records of the last frame (see SpriteRenderer).
    uint32_t& RecordSlot() { return _recordSlot; }
    // Whether the last layout and its colours still stand (GetTextInfo would change nothing).
    bool LayoutHolds() const;
    // Whether nothing of the text can show in this context: see Populate.
    bool ClearThroughout(const DrawContext& context) const;

private:
    void Unregister();
    struct Modifier {
        float scale = 1.0f;
        Vector2 offset;
        bool hasColor = false;
        Color color;
        float alpha = 1.0f;
        float rotation = 0.0f;
    };
    struct LayoutKey {
        float width = 0, height = 0;
        unsigned metrics = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    struct LayoutStats {
        float width = 0.0f;   // widest line
        float height = 0.0f;  // first ascender to last descender
        bool brokeWord = false;
    };

    void Changed(bool textChanged = false);

    void EnsureParsed() const;
    float LayoutSize() const;  // font size for preferred values (max when auto-sizing)
    // Lays `elements` out at `size` in the rectangle `rect` (width <= 0: unbounded, no wrap).
    // `breakWords` off: a word wider than the line stays whole and runs past it.
    LayoutStats LayOut(const std::vector<TextElement>& elements, float size, const Rect& rect, bool wrap, TextInfo& out,
                       bool breakWords = true) const;
    bool Fits(const LayoutStats& stats, const Rect& rect, bool wrapped) const;
    float AutoFitSize(const Rect& rect) const;  // the size an auto-sized text is laid out at
    void PopulateCharacters(DrawContext& context, const TextInfo& info, const PixelFrame& frame) const;

    std::string _text;
    float _fontSize = 36.0f;
    bool _autoSize = false;
    float _fontSizeMin = 18.0f;
    float _fontSizeMax = 72.0f;
    int _fontWeight = 400;
    bool _italic = false;
    TextHorizontalAlignment _hAlign = TextHorizontalAlignment::Left;
    TextVerticalAlignment _vAlign = TextVerticalAlignment::Top;
    bool _wordWrapping = true;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _richText = true;
    float _characterSpacing = 0.0f;
    float _lineSpacing = 0.0f;
    int _maxVisibleCharacters = 99999;
    std::vector<std::string> _spriteAsset;
    SortingLayerRef _sortingLayer;
    int _sortingOrder = 0;
    bool _gradient = false;
    Color _gradientTop = Color::White();
    Color _gradientBottom = Color::White();
    mutable std::vector<Modifier> _modifiers;  // sized with the layout

    // What the last Populate appended, appended again while everything it was made from holds:
    // the layout and its colours, the modifiers and gradient (`_drawVersion` counts their
    // changes), the sprite catalogue, the placement on screen and the context's alpha, clip
    // and order.
    void NoteDrawChange() const {
        ++_drawVersion;
        ++_shapeVersion;
        DrawChanges::Note();
    }
    // Only the characters' colours changed.
    void NoteColourChange() const {
        ++_drawVersion;
        DrawChanges::Note();
    }
    mutable uint64_t _drawVersion = 1;
    mutable uint64_t _shapeVersion = 1;  // `_drawVersion` but of colour changes
    // Writes the colours PopulateCharacters would give into `run`, made by it under the same
    // layout, modifiers and placement; false when the characters drawn would not be the same.
    bool RepaintRun(DrawRun& run, const TextInfo& info, float alpha) const;
    KeptDrawRun _kept;
    uint32_t _recordSlot = UINT32_MAX;

    mutable bool _dirty = true;
    mutable bool _parsedDirty = true;
    // Its place in AllTexts, so a board of hundreds of texts enables and disables each in O(1).
    size_t _registryIndex = static_cast<size_t>(-1);
    mutable std::vector<TextElement> _elements;
    mutable TextInfo _info;
    mutable LayoutKey _layoutKey;
    mutable bool _overflowing = false;
    mutable Color _layoutColor;  // the colour the characters' colours were resolved with
    // Preferred sizes are asked for often by layout; cached until the text or metrics change.
    mutable float _preferredWidth = -1.0f;
    mutable float _preferredHeight = -1.0f;
    mutable float _preferredHeightWidth = 0.0f;
    mutable unsigned _preferredMetrics = 0;
};

}  // namespace engine::ui
