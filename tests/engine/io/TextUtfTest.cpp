/*
 * Pins down the conversions between UTF-8 and UTF-16 and the case mapping that depends on a
 * locale. Well-formed text must survive a round trip, while malformed input must come out with
 * U+FFFD in place of the bad parts instead of failing.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/io/TextUtf.h"

namespace text = engine::text;

namespace {

TEST(TextUtf, CasingFollowsTheLanguage) {
    struct Case {
        const char* locale;
        std::u16string lower;
        std::u16string upper;
    };
    // clang-format off
    const Case upperCases[] = {
        {"tr", u"istanbul", u"İSTANBUL"},
        {"tr", u"ılık", u"ILIK"},
        {"tr", u"şçöğü", u"ŞÇÖĞÜ"},
        {"en", u"istanbul", u"ISTANBUL"},
        {"en", u"ılık", u"ILIK"},
        {"de", u"straße", u"STRASSE"},  // grows by one unit
        {"ru", u"ёлка", u"ЁЛКА"},
        {"es", u"niño", u"NIÑO"},
        {"fr", u"élève", u"ÉLÈVE"},
        {"pt", u"ação", u"AÇÃO"},
    };
    // clang-format on
    for (const auto& c : upperCases) {
        // The std::string in the middle makes the addition legal, since locale is a plain char
        // pointer.
        SCOPED_TRACE(c.locale + std::string(" ") + text::Utf16ToUtf8(c.lower));
        EXPECT_EQ(text::ToUpper(c.lower, c.locale), c.upper);
    }

    // A separate table, because upper-casing cannot always be undone: STRASSE does not lower to
    // straße, nor ILIK to ılık in "en".
    const Case lowerCases[] = {
        {"tr", u"istanbul", u"İSTANBUL"},
        {"tr", u"ılık", u"ILIK"},
        {"en", u"istanbul", u"ISTANBUL"},
        {"ru", u"ёлка", u"ЁЛКА"},
    };
    for (const auto& c : lowerCases) {
        SCOPED_TRACE(c.locale + std::string(" ") + text::Utf16ToUtf8(c.upper));
        EXPECT_EQ(text::ToLower(c.upper, c.locale), c.lower);
    }
    // "en" lower of İ keeps the dot as a combining mark, unlike "tr".
    EXPECT_EQ(text::ToLower(u"İ", "en"), u"i\u0307");

    EXPECT_EQ(text::ToUpper(std::string_view("kız"), "tr"), "KIZ");
    // Turkish i becomes U+0130, two bytes in UTF-8, so three bytes grow to four.
    EXPECT_EQ(text::ToUpper(std::string_view("bir"), "tr"), "B\xC4\xB0R");
    EXPECT_EQ(text::ToUpper(std::string_view(""), "tr"), "");
}

TEST(TextUtf, ConvertsBetweenUtf8AndUtf16) {
    // One character of each UTF-8 length, 1 + 2 + 3 + 4 = 10 bytes; in UTF-16 the last one is a
    // surrogate pair, giving 5 units.
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A é € 😀
    const std::u16string utf16 = u"Aé€😀";
    EXPECT_EQ(text::Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(text::Utf16ToUtf8(utf16), utf8);
    EXPECT_TRUE(text::IsValidUtf8(utf8));
}

// Every unit outside the surrogates, each at the edges of its byte count, comes out as the one
// shortest UTF-8 that reads back as it, alone and in a mix with a pair.
TEST(TextUtf, EveryUnitOutsideTheSurrogatesEncodesAsItsShortestForm) {
    std::u16string all;
    // The counter is wider than 16 bits, since a char16_t would wrap at 0xFFFF and the loop would
    // never end. Zero is left to the last check below.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all += static_cast<char16_t>(c);
    }
    const std::string utf8 = text::Utf16ToUtf8(all);
    // 127 units take one byte, 1920 take two and 61440 take three: 127 + 3840 + 184320 = 188287
    // bytes.
    EXPECT_EQ(utf8.size(), 0x7Fu + 2 * (0x800u - 0x80u) + 3 * (0x10000u - 0x800u - 0x800u));
    EXPECT_TRUE(text::IsValidUtf8(utf8));
    EXPECT_EQ(text::Utf8ToUtf16(utf8), all);
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF")),
              "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF");
    // The length 7 (1 + 2 + 4 bytes) is given because the leading NUL would otherwise end the
    // literal.
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(1, u'\0') + u"é😀"), std::string("\0\xC3\xA9\xF0\x9F\x98\x80", 7));
}

TEST(TextUtf, BrokenInputIsReplacedNotFatal) {
    // The number of U+FFFD matters: E2 82 is the start of a valid sequence and becomes one, while
    // ED cannot be followed by A0, so each of the three bytes becomes its own.
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"lone continuation", "a\x80" "b", u"a\uFFFDb"},
        {"cut sequence at end", "ab\xE2\x82", u"ab\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text::Utf8ToUtf16(c.utf8), c.expected);
        // Works as a validity flag because no input contains a genuine U+FFFD.
        EXPECT_EQ(text::IsValidUtf8(c.utf8), c.expected.find(u'\uFFFD') == std::u16string::npos);
        EXPECT_EQ(text::ToUpper(c.utf8, "tr").empty(), c.utf8.empty());
    }
    // A high surrogate with no partner is replaced, and the unit after it is kept.
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
}

}  // namespace
