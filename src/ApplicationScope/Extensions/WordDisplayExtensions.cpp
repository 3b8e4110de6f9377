/*
 * Cases a word for display by decoding UTF-8 to UTF-16, mapping one code point at a time and
 * encoding the result back. The selected language supplies the culture unless the caller passes
 * one, and the culture only decides whether the Turkish i rules apply.
 */
#include "ApplicationScope/Extensions/WordDisplayExtensions.h"

#include <utility>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "engine/io/TextUtf.h"

namespace {

// Only the first two characters count, so "tr" and "tr-TR" both match, but "TR" does not.
bool IsTurkish(std::string_view culture) { return culture.substr(0, 2) == "tr"; }

// One-to-one case mapping, so a word keeps its length; Turkish only differs on the i family.
UChar32 ToUpperChar(UChar32 c, bool turkish) {
    if (turkish) {
        if (c == u'i') return u'\u0130';
        if (c == u'\u0131') return u'I';
    }
    return u_toupper(c);
}

UChar32 ToLowerChar(UChar32 c, bool turkish) {
    if (turkish) {
        if (c == u'I') return u'\u0131';
        if (c == u'\u0130') return u'i';
    }
    return u_tolower(c);
}

void Append(std::u16string& out, UChar32 c) {
    // Code points above U+FFFF take two UTF-16 units, a lead and a trail surrogate.
    if (U16_LENGTH(c) == 1) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        out.push_back(static_cast<char16_t>(U16_LEAD(c)));
        out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
}

}  // namespace

std::string WordDisplayExtensions::GetWordDisplayCulture() {
    return LocalizationSystem::GetSelectedLanguage() == SystemLanguage::Turkish ? "tr-TR" : "";
}

std::string WordDisplayExtensions::ToDisplayWord(std::string_view word) { return ToDisplayWord(word, GetWordDisplayCulture()); }

std::string WordDisplayExtensions::ToDisplayWord(std::string_view word, std::string_view culture) {
    if (word.empty()) return {};
    const bool turkish = IsTurkish(culture);
    const std::u16string text = engine::text::Utf8ToUtf16(word);
    std::u16string out;
    out.reserve(text.size());
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    bool first = true;
    while (i < length) {
        UChar32 c;
        // U16_NEXT moves i past one or two units, so the loop needs no increment of its own.
        U16_NEXT(text.data(), i, length, c);
        // "KIZ" becomes "Kız" by Turkish rules and "Kiz" otherwise.
        Append(out, first ? ToUpperChar(c, turkish) : ToLowerChar(c, turkish));
        first = false;
    }
    return engine::text::Utf16ToUtf8(out);
}
