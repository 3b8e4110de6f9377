/*
 * Checks the rich text parser from two sides: the string left once tags are taken out, and the
 * list of elements with the style each one carries. A table of cases feeds one parameterized test,
 * which strips every row and goes on to parse only those rows that name an element to inspect.
 * Sprites, nested sizes and UTF-8 conversion have tests of their own, as the table has no columns
 * for them.
 */
#include <optional>

#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using engine::ui::Color;
using engine::ui::RichText;
using engine::ui::TextElement;

namespace {

struct TagCase {
    const char* input;
    const char* shown;           // the shown characters (sprites as U+FFFC)
    // Counts elements, not bytes of the input: in "<color=#DBB84C>A</color>C" index 1 is the C
    // after the closing tag.
    int styledIndex;             // an element whose style is checked, -1 for none
    std::optional<Color> color;  // expected colour of that element
    // Empty is an expectation too: the element must then carry no alpha of its own.
    std::optional<float> alpha;
    int weight;  // expected weight (-1 = inherited)
};

// Has to stand above CASES, which copies it during the same top-to-bottom static initialization.
const Color GOLD = *Color::FromHex("DBB84C");

// An alpha inside a colour code belongs to the colour (80 hex is 128), while the alpha tag fills
// the separate field. Inputs listed twice are checked on both sides of a tag: "{0}" is three
// ordinary characters, so index 3 is the x past the closing tag.
const TagCase CASES[] = {
    {"plain", "plain", 0, std::nullopt, std::nullopt, -1},
    {"<color=#DBB84C>AB</color>C", "ABC", 1, GOLD, std::nullopt, -1},
    {"<color=#DBB84C>A</color>C", "AC", 1, std::nullopt, std::nullopt, -1},
    {"<color=#FF000080>A", "A", 0, Color::FromBytes(255, 0, 0, 128), std::nullopt, -1},
    {"<COLOR=\"red\">A</color>", "A", 0, Color::Red(), std::nullopt, -1},
    {"<#DBB84C>A", "A", 0, GOLD, std::nullopt, -1},
    {"<alpha=#00>AB<alpha=#FF>C", "ABC", 1, std::nullopt, 0.0f, -1},
    {"<alpha=#00>AB<alpha=#FF>C", "ABC", 2, std::nullopt, 1.0f, -1},
    {"<font-weight=900>{0}</font-weight>x", "{0}x", 0, std::nullopt, std::nullopt, 900},
    {"<font-weight=900>{0}</font-weight>x", "{0}x", 3, std::nullopt, std::nullopt, -1},
    {"<b>B</b>", "B", 0, std::nullopt, std::nullopt, 700},
    {"a<br>b", "a\nb", -1, std::nullopt, std::nullopt, -1},
    // Unknown tags and unusable values stay visible, as the platform renderer shows them.
    {"<wave>hi</wave>", "<wave>hi</wave>", -1, std::nullopt, std::nullopt, -1},
    {"<color=#GG0000>x", "<color=#GG0000>x", -1, std::nullopt, std::nullopt, -1},
    {"<color=>x", "<color=>x", -1, std::nullopt, std::nullopt, -1},
    {"a < b > c", "a < b > c", -1, std::nullopt, std::nullopt, -1},
    {"1 <2", "1 <2", -1, std::nullopt, std::nullopt, -1},
    {"<noparse><b></noparse>", "<b>", -1, std::nullopt, std::nullopt, -1},
    // A stray closing tag is swallowed.
    {"x</color>y", "xy", -1, std::nullopt, std::nullopt, -1},
    {"<sprite=6> 250", "\xEF\xBF\xBC 250", -1, std::nullopt, std::nullopt, -1},
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, ParsesIntoShownCharactersAndStyles) {
    const TagCase& c = GetParam();
    EXPECT_EQ(RichText::StripTags(c.input), c.shown);
    if (c.styledIndex < 0) return;
    const auto elements = RichText::Parse(c.input);
    ASSERT_GT(elements.size(), static_cast<size_t>(c.styledIndex));
    const TextElement& e = elements[static_cast<size_t>(c.styledIndex)];
    // Presence is compared first, so an unexpected colour fails as well; the guard below then
    // keeps an empty optional from being read.
    EXPECT_EQ(e.color.has_value(), c.color.has_value());
    if (c.color && e.color) {
        EXPECT_EQ(e.color->ToRgba8(), c.color->ToRgba8());
    }
    EXPECT_EQ(e.alpha.has_value(), c.alpha.has_value());
    if (c.alpha && e.alpha) {
        EXPECT_FLOAT_EQ(*e.alpha, *c.alpha);
    }
    EXPECT_EQ(e.weight, c.weight);
}

INSTANTIATE_TEST_SUITE_P(Tags, RichTextTags, ::testing::ValuesIn(CASES));

TEST(RichText, SpritesByIndexAndByName) {
    const auto elements = RichText::Parse("<sprite=3>x<sprite name=\"coin\"><sprite index=1>");
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_TRUE(elements[0].isSprite);
    EXPECT_EQ(elements[0].spriteIndex, 3);
    EXPECT_FALSE(elements[1].isSprite);
    EXPECT_EQ(elements[2].spriteName, "coin");
    EXPECT_EQ(elements[3].spriteIndex, 1);
}

// A percentage lands in sizeScale and a plain number in size. Closing the inner tag brings back
// the outer 50%, and closing both brings back 1. With rich text off the tags count as characters:
// 3 + 1 + 4 = 8.
TEST(RichText, SizesNestAndRichTextCanBeOff) {
    const auto elements = RichText::Parse("<size=50%>a<size=40>b</size>c</size>d");
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_FLOAT_EQ(elements[0].sizeScale, 0.5f);
    EXPECT_FLOAT_EQ(*elements[1].size, 40.0f);
    EXPECT_FLOAT_EQ(elements[2].sizeScale, 0.5f);
    EXPECT_FALSE(elements[3].size.has_value());
    EXPECT_FLOAT_EQ(elements[3].sizeScale, 1.0f);
    EXPECT_EQ(RichText::Parse("<b>x</b>", false).size(), 8u);
}

TEST(RichText, InvalidUtf8BecomesReplacementCharacters) {
    // C3 opens a two-byte sequence that 28 cannot continue, so only C3 is replaced and the bracket
    // survives.
    EXPECT_EQ(engine::ui::DecodeUtf8("a\xC3\x28z"), (std::u32string{U'a', 0xFFFD, U'(', U'z'}));
    EXPECT_EQ(engine::ui::DecodeUtf8("\xE0\x80\xAF"), (std::u32string{0xFFFD, 0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(engine::ui::DecodeUtf8("İş"), (std::u32string{0x130, 0x15F}));
    EXPECT_EQ(engine::ui::EncodeUtf8(U"Ğü"), "Ğü");
}

}  // namespace
