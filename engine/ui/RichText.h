#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine::ui {

// One shown element of a text after its tags were taken out: a character or an inline sprite,
// with the style its enclosing tags give it.
struct TextElement {
    char32_t codePoint = 0;  // the character; U+FFFC for a sprite
    bool isSprite = false;
    int spriteIndex = -1;             // <sprite=N>
    std::string spriteName;           // <sprite name="x">
    std::optional<Color> spriteTint;  // <sprite=N color=#RRGGBB[AA]>; none = white
    std::optional<Color> color;       // <color=...> / <#...>; none = the text's colour
    std::optional<float> alpha;       // <alpha=#AA>; replaces the alpha of the colour
    int weight = -1;                  // <font-weight=N>, <b> = 700; -1 = the text's weight
    float sizeScale = 1.0f;           // <size=N%> (or <size=N> relative to the base size)
    std::optional<float> size;        // <size=N>: absolute size in text units
    float sizeOffset = 0.0f;          // <size=+N> / <size=-N>: added to the base size
    bool italic = false;              // <i>
    bool underline = false;           // <u> (measured, not drawn)
    bool strikethrough = false;       // <s> (measured, not drawn)
};

// The rich-text tag parser. Understood tags (case-insensitive names):
//   <color=#RRGGBB[AA]> <color=#RGB[A]> <color="name"> <#RRGGBB> ... </color>
//   <alpha=#AA>                 (until the next alpha tag; no closing tag)
//   <font-weight=N> </font-weight>, <b> </b>, <i> </i>, <u> </u>, <s> </s>
//   <size=N> <size=N%> <size=+N> <size=-N> </size>
//   <sprite=N>, <sprite name="x">, <sprite index=N>, each with an optional color=#RRGGBB[AA] tint
//   <br> (line break), <noparse> ... </noparse> (tags inside shown as written)
// Anything else in angle brackets, and tags with unusable values, stay in the text as written,
// as the platform renderer does. Closing tags pop their own kind only; unmatched ones are
// consumed silently. Invalid UTF-8 bytes become U+FFFD.
class RichText {
public:
    static std::vector<TextElement> Parse(std::string_view utf8, bool richText = true);
    // The shown characters only, as UTF-8 (sprites as U+FFFC).
    static std::string StripTags(std::string_view utf8);
    // Named colours accepted by <color="name">: black, blue, green, orange, purple, red, white, yellow.
    static std::optional<Color> NamedColor(std::string_view name);
};

// UTF-8 decoding used by text: invalid sequences yield U+FFFD and advance one byte.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine::ui
