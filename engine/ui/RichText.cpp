/*
 * Turns marked-up UTF-8 into a flat list of shown elements, each with its own copy of the style in
 * force where it stood. The bytes become code points first, and one left-to-right walk sends each
 * either to output or, from a '<', to the tag parser as a candidate span. An accepted tag changes
 * the parser's style state or appends an element; a refused one gives its characters back as text.
 * Style state lives only for one parse, so calls share nothing.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine::ui {

// Each pass consumes at least one byte and appends one code point, so the byte count reserved is
// enough. Example: E2 82 AC starts with cp 0x2, becomes 0x82 after the second byte and 0x20AC
// after the third.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07;
        } else {
            // A continuation byte with no lead before it, or a byte from F8 up, which starts no
            // sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Must come before the continuation loop, which reads up to s[i + len - 1]. Only the lead
        // is replaced, and the bytes left are then judged one by one.
        if (i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and out-of-range values are not characters.
        static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Example: C0 80 decodes to 0, below the 0x80 minimum for two bytes, so it yields one
        // U+FFFD for C0 and another for the stray 80.
        if (!ok || cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reserve is a lower bound of one byte per character; the string grows for anything beyond
// ASCII.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Replaced before the length is chosen, so surrogates and values past U+10FFFF come out as
        // the three bytes of U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Compares the whole name without regard to ASCII case. Blanks are not trimmed here, so a caller
// has to pass the bare name.
std::optional<Color> RichText::NamedColor(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "black") return Color::Black();
    if (lower == "blue") return Color::Blue();
    if (lower == "green") return Color::Green();
    if (lower == "orange") return Color::FromBytes(255, 128, 0);
    if (lower == "purple") return Color::FromBytes(160, 32, 240);
    if (lower == "red") return Color::Red();
    if (lower == "white") return Color::White();
    if (lower == "yellow") return Color::FromBytes(255, 255, 0);
    return std::nullopt;
}

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes of a multi-byte character can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Removes one matching pair of quotes after trimming outside them; blanks inside stay. The size
// test keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
    return s;
}

// The whole trimmed text has to be the number: "12x" and empty text give nullopt. The plus is
// dropped by hand because std::from_chars does not accept one.
std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Unlike ParseFloat, this refuses a leading plus. Values outside the range of int give nullopt.
std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    int value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Value of `key=` among space-separated attributes ("name=\"x\" index=2").
std::optional<std::string_view> Attribute(std::string_view attrs, std::string_view key) {
    // For name="a b" index=2 and key "index", the first value ends past its closing quote, so the
    // blank inside does not split it; the next round reads index and returns "2". The key must be
    // lower case, since names are lowered before comparing, and the result is a view into attrs.
    size_t pos = 0;
    while (pos < attrs.size()) {
        while (pos < attrs.size() && attrs[pos] == ' ') ++pos;
        const size_t eq = attrs.find('=', pos);
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string name = Lower(Trim(attrs.substr(pos, eq - pos)));
        size_t end = eq + 1;
        if (end < attrs.size() && (attrs[end] == '"' || attrs[end] == '\'')) {
            // A quote that is never closed takes the rest of the attributes as its value.
            const size_t close = attrs.find(attrs[end], end + 1);
            end = close == std::string_view::npos ? attrs.size() : close + 1;
        } else {
            end = attrs.find(' ', end);
            if (end == std::string_view::npos) end = attrs.size();
        }
        if (name == key) return Unquote(attrs.substr(eq + 1, end - eq - 1));
        pos = end;
    }
    return std::nullopt;
}

// What one size tag asks for: an absolute size, a factor or an offset, with the other two left
// neutral.
struct SizeEntry {
    std::optional<float> size;
    float scale = 1.0f;
    float offset = 0.0f;
};

// Holds the open styles and writes to a vector owned by the caller, which must outlive it.
// Colours, weights and sizes are stacks, so closing one brings back the enclosing value.
class Parser {
public:
    explicit Parser(std::vector<TextElement>& out) : _out(out) {}

    void Char(char32_t c) {
        TextElement e;
        e.codePoint = c;
        Style(e);
        _out.push_back(std::move(e));
    }

    // Applies a tag's effect; false when the tag is not one we understand (shown as written).
    bool Tag(std::string_view tag) {
        if (tag.empty() || tag.front() == ' ' || tag.front() == '\t') return false;  // "a < b" is text
        tag = Trim(tag);
        // The short colour form shares the stack of the named tag, so </color> closes either.
        if (tag.front() == '#') {
            auto c = Color::FromHex(tag);
            if (!c) return false;
            _colors.push_back(*c);
            return true;
        }
        const bool closing = tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        // The first '=' or blank ends the name: sprite=3 color=#F00 gives value "3" and attributes
        // color=#F00, while sprite name="x" has attributes only.
        const size_t split = tag.find_first_of("= ");
        const std::string name = Lower(Trim(tag.substr(0, split)));
        std::string_view value;
        std::string_view attrs;
        if (split != std::string_view::npos) {
            if (tag[split] == '=') {
                const std::string_view rest = tag.substr(split + 1);
                // Refuses <color=> and the like, and must precede the reads of rest.front().
                if (rest.empty()) return false;
                // A value in double quotes runs to its closing quote, so it may hold blanks; the
                // extra 1 keeps that quote in the piece for Unquote to match.
                const size_t space = rest.front() == '"' ? rest.find('"', 1) : rest.find(' ');
                value = Unquote(space == std::string_view::npos ? rest : rest.substr(0, space + (rest.front() == '"' ? 1 : 0)));
                attrs = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
            } else {
                attrs = tag.substr(split + 1);
            }
        }
        if (closing) return Close(name);
        if (name == "color") {
            std::optional<Color> c = Color::FromHex(value);
            if (!c && !value.empty() && value.front() != '#') c = RichText::NamedColor(value);
            if (!c) return false;
            _colors.push_back(*c);
            return true;
        }
        if (name == "alpha") {
            std::string_view v = value;
            if (!v.empty() && v.front() == '#') v.remove_prefix(1);
            if (v.size() != 2) return false;
            auto c = Color::FromHex(std::string("FFFFFF") + std::string(v));
            if (!c) return false;
            // Alpha is a single value, not a stack: a new tag overwrites the last.
            _alpha = c->a;
            return true;
        }
        if (name == "font-weight") {
            auto w = ParseInt(value);
            if (!w) return false;
            _weights.push_back(*w);
            return true;
        }
        // These four are counted, so in <b><b>x</b>y</b> the y is still bold.
        if (name == "b") return ++_bold, true;
        if (name == "i") return ++_italic, true;
        if (name == "u") return ++_underline, true;
        if (name == "s") return ++_strike, true;
        if (name == "br") {
            // The line break is an ordinary element and carries the current style.
            Char(U'\n');
            return true;
        }
        if (name == "size") return Size(value);
        if (name == "sprite") return Sprite(value, attrs);
        return false;
    }

private:
    bool Close(const std::string& name) {
        if (name == "color") {
            if (!_colors.empty()) _colors.pop_back();
        } else if (name == "font-weight") {
            if (!_weights.empty()) _weights.pop_back();
        } else if (name == "b") {
            // The floor at zero matters for a stray closing tag: in </b><b>x a count of -1 would
            // rise only to 0 and leave x plain.
            _bold = std::max(0, _bold - 1);
        } else if (name == "i") {
            _italic = std::max(0, _italic - 1);
        } else if (name == "u") {
            _underline = std::max(0, _underline - 1);
        } else if (name == "s") {
            _strike = std::max(0, _strike - 1);
        } else if (name == "size") {
            if (!_sizes.empty()) _sizes.pop_back();
        } else if (name == "alpha") {
            _alpha.reset();
        } else {
            // Names with no closing form, such as sprite or br, are refused here and so stay
            // visible.
            return false;
        }
        return true;
    }

    // Examples: "150%" and "1.5em" both give scale 1.5, "20px" gives size 20, and "-4" gives
    // offset -4. Nothing is pushed unless the number parses.
    bool Size(std::string_view value) {
        value = Trim(value);
        SizeEntry entry;
        if (value.empty()) return false;
        if (value.back() == '%') {
            auto v = ParseFloat(value.substr(0, value.size() - 1));
            if (!v) return false;
            entry.scale = *v / 100.0f;
        } else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") {
            auto v = ParseFloat(value.substr(0, value.size() - 2));
            if (!v) return false;
            entry.scale = *v;
        } else {
            std::string_view number = value;
            if (number.size() > 2 && Lower(number.substr(number.size() - 2)) == "px") number.remove_suffix(2);
            auto v = ParseFloat(number);
            if (!v) return false;
            // The sign is read from the text because ParseFloat drops a plus: "+4" is an offset
            // and "4" a size.
            if (number.front() == '+' || number.front() == '-')
                entry.offset = *v;
            else
                entry.size = *v;
        }
        _sizes.push_back(entry);
        return true;
    }

    bool Sprite(std::string_view value, std::string_view attrs) {
        TextElement e;
        e.codePoint = 0xFFFC;
        e.isSprite = true;
        // A numeric value wins, then name, then index. In <sprite="x" index=2> the value is no
        // number and there is no name, so index 2 is used.
        if (auto index = ParseInt(value)) {
            e.spriteIndex = *index;
        } else if (auto name = Attribute(attrs, "name")) {
            e.spriteName = std::string(*name);
        } else if (auto idx = Attribute(attrs, "index")) {
            auto i = ParseInt(*idx);
            if (!i) return false;
            e.spriteIndex = *i;
        } else {
            return false;
        }
        // A tint the colour parser cannot read is dropped: the sprite still keeps its room.
        if (auto tint = Attribute(attrs, "color")) {
            // Tried as written first, then with '#' put in front when the tint lacks one.
            e.spriteTint = Color::FromHex(*tint);
            if (!e.spriteTint && !tint->empty() && tint->front() != '#') e.spriteTint = Color::FromHex("#" + std::string(*tint));
        }
        Style(e);
        _out.push_back(std::move(e));
        return true;
    }

    void Style(TextElement& e) const {
        if (!_colors.empty()) e.color = _colors.back();
        e.alpha = _alpha;
        // An explicit weight outranks bold: <font-weight=400><b>x gives 400, not 700.
        e.weight = !_weights.empty() ? _weights.back() : (_bold > 0 ? 700 : -1);
        e.italic = _italic > 0;
        e.underline = _underline > 0;
        e.strikethrough = _strike > 0;
        // Only the innermost size counts: two nested 50% tags give scale 0.5, not 0.25. With none
        // open the element's defaults stand.
        if (!_sizes.empty()) {
            e.size = _sizes.back().size;
            e.sizeScale = _sizes.back().scale;
            e.sizeOffset = _sizes.back().offset;
        }
    }

    std::vector<TextElement>& _out;
    std::vector<Color> _colors;
    std::vector<int> _weights;
    std::vector<SizeEntry> _sizes;
    std::optional<float> _alpha;
    int _bold = 0, _italic = 0, _underline = 0, _strike = 0;
};

}  // namespace

std::vector<TextElement> RichText::Parse(std::string_view utf8, bool richText) {
    const std::u32string text = DecodeUtf8(utf8);
    std::vector<TextElement> out;
    out.reserve(text.size());
    Parser parser(out);
    bool noparse = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (richText && c == U'<') {
            const size_t close = text.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                // The parser works on bytes, so the span between the brackets is encoded back.
                const std::string tag = EncodeUtf8(std::u32string_view(text).substr(i + 1, close - i - 1));
                const std::string lower = Lower(Trim(tag));
                // Until the closing noparse, every other tag falls through and is shown character
                // by character.
                if (noparse) {
                    if (lower == "/noparse") {
                        noparse = false;
                        // Leaves i on the '>', which the loop's increment then steps over.
                        i = close;
                        continue;
                    }
                } else if (lower == "noparse") {
                    noparse = true;
                    i = close;
                    continue;
                } else if (lower != "/noparse" && tag.find('<') == std::string::npos && parser.Tag(tag)) {
                    i = close;
                    continue;
                } else if (lower == "/noparse") {
                    // A closing noparse with none open is swallowed.
                    i = close;
                    continue;
                }
            }
        }
        // Only the '<' of a refused span is emitted, and scanning resumes right after it. In "<a
        // <b>x" the first span holds another '<' and is not tried, yet the <b> inside still takes
        // effect.
        parser.Char(c);
    }
    return out;
}

// Parses with tags on and keeps only the code points, so a<br>b becomes two lines.
std::string RichText::StripTags(std::string_view utf8) {
    std::u32string shown;
    for (const TextElement& e : Parse(utf8, true)) shown.push_back(e.codePoint);
    return EncodeUtf8(shown);
}

}  // namespace engine::ui
