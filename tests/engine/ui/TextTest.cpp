#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Text.h"

using engine::Vector2;
using engine::ui::Text;

namespace {

// Headless metrics at size 10: lower-case letters advance 6, a space 3; ascent 8, descent 2,
// line height 12.
class TextTest : public UiFixture {
protected:
    Text& MakeText(const std::string& content, Vector2 rectSize, float size = 10.0f) {
        auto& rect = MakeRect("text", nullptr, rectSize);
        auto& text = rect.GetGameObject().AddComponent<Text>();
        text.SetFontSize(size);
        text.SetText(content);
        return text;
    }
};

struct WrapCase {
    const char* text;
    float width;
    bool wrap;
    int lines;
    float preferredHeight;
};

// clang-format off
const WrapCase WRAPS[] = {
    {"abcd", 100, true, 1, 10},
    {"abcd abcd", 50, true, 2, 22},      // breaks after the space
    {"abcd abcd", 51, true, 1, 10},      // fits exactly
    {"abcd abcd", 50, false, 1, 10},     // no wrapping: one long line
    {"abcd", 15, true, 2, 22},           // a word wider than the line breaks inside
    {"a\nb\n", 100, true, 3, 34},        // a trailing newline opens an empty line
    {"", 100, true, 0, 0},
    {"abcd   ", 24, true, 1, 10},        // trailing spaces hang past the edge
};
// clang-format on

class TextWrapping : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrapping, LineCountAndPreferredHeight) {
    const WrapCase& c = GetParam();
    Text& text = MakeText(c.text, {c.width, 100});
    text.SetWordWrapping(c.wrap);
    EXPECT_EQ(text.LineCount(), c.lines);
    EXPECT_FLOAT_EQ(text.GetPreferredHeight(), c.preferredHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextWrapping, ::testing::ValuesIn(WRAPS));

TEST_F(TextTest, PreferredWidthIsTheUnwrappedWidestLine) {
    Text& text = MakeText("abcd abcd\nab", {20, 100});
    EXPECT_FLOAT_EQ(text.GetPreferredWidth(), 51.0f);
    EXPECT_EQ(text.GetPreferredValues("ab", 0), Vector2(12, 10));
    // Tags take no room; a bold run is a little wider.
    EXPECT_FLOAT_EQ(text.GetPreferredValues("<color=#FF0000>ab</color>", 0).x, 12.0f);
    EXPECT_GT(text.GetPreferredValues("<font-weight=900>ab</font-weight>", 0).x, 12.0f);
}

TEST_F(TextTest, CharactersArePlacedByAlignment) {
    Text& text = MakeText("abcd", {100, 100});
    text.SetAlignment(engine::ui::TextAlignment::Center);
    const auto& info = text.GetTextInfo();
    ASSERT_EQ(info.CharacterCount(), 4);
    EXPECT_FLOAT_EQ(info.characters[0].origin.x, -12.0f);  // 24 wide, centred in -50..50
    EXPECT_FLOAT_EQ(info.characters[1].origin.x, -6.0f);
    EXPECT_FLOAT_EQ(info.characters[0].origin.y, -3.0f);  // a 10-high block centred: baseline 5 - 8
    EXPECT_FLOAT_EQ(info.characters[0].topRight.y, 5.0f);
    EXPECT_FLOAT_EQ(info.characters[0].bottomLeft.y, -5.0f);

    text.SetAlignment(engine::ui::TextAlignment::TopRight);
    EXPECT_FLOAT_EQ(text.GetTextInfo().characters[3].topRight.x, 50.0f);
    EXPECT_FLOAT_EQ(text.GetTextInfo().characters[3].topRight.y, 50.0f);
}

TEST_F(TextTest, BoundsAndCharacterQuadsFollowTheModifiers) {
    Text& text = MakeText("abcd", {100, 100});
    text.SetAlignment(engine::ui::TextAlignment::Center);
    const engine::Rect bounds = text.GetTextBounds();
    EXPECT_FLOAT_EQ(bounds.x, -12.0f);
    EXPECT_FLOAT_EQ(bounds.width, 24.0f);
    EXPECT_FLOAT_EQ(bounds.height, 10.0f);
    // Lifted by 3, then turned a quarter about the middle of its (lifted) baseline at (-9, 0).
    text.SetCharacterOffset(0, {0, 3});
    text.SetCharacterRotation(0, 90);
    EXPECT_FLOAT_EQ(text.CharacterOffset(0).y, 3.0f);
    EXPECT_FLOAT_EQ(text.CharacterRotation(0), 90.0f);
    const auto quad = text.GetCharacterQuad(0);
    EXPECT_NEAR(quad[0].x, -7.0f, 1e-4f);
    EXPECT_NEAR(quad[0].y, -3.0f, 1e-4f);
    EXPECT_NEAR(quad[2].x, -17.0f, 1e-4f);
    EXPECT_NEAR(quad[2].y, 3.0f, 1e-4f);
    // New text clears them.
    text.SetText("abce");
    EXPECT_FLOAT_EQ(text.CharacterRotation(0), 0.0f);
    EXPECT_EQ(text.GetCharacterQuad(9)[2].x, 0.0f);
}

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFits) {
    Text& text = MakeText("abcd abcd", {100, 20});
    text.SetAutoSize(true);
    text.SetFontSizeMin(5);
    text.SetFontSizeMax(40);
    // One line of 5.1 x size must fit 100 wide; two lines would need size <= 9.
    EXPECT_NEAR(text.FontSizeUsed(), 100.0f / 5.1f, 0.02f);
    EXPECT_EQ(text.LineCount(), 1);

    Text& price = MakeText("99", {130, 100});
    price.SetAutoSize(true);
    price.SetFontSizeMin(0);
    price.SetFontSizeMax(45);
    EXPECT_FLOAT_EQ(price.FontSizeUsed(), 45.0f);

    Text& tiny = MakeText("abcdefgh", {1, 1});
    tiny.SetAutoSize(true);
    tiny.SetFontSizeMin(8);
    tiny.SetFontSizeMax(20);
    EXPECT_FLOAT_EQ(tiny.FontSizeUsed(), 8.0f);  // nothing fits: the minimum
}

struct FitCase {
    const char* name;
    const char* text;
    Vector2 box;
    float size;  // the size used
    int lines;
};

// Sizes 10 to 40. "abcd abcd" is 5.1 sizes wide on one line, 2.4 per word; a line is 1.2
// sizes high, the first one size.
// clang-format off
const FitCase FITS[] = {
    {"FitsAtFullSize",       "abcd abcd",      {300, 100}, 40.0f, 1},
    // Two lines at 30 would fit the box too; one line at 19.6 comes first.
    {"ShrinksOnOneLine",     "abcd abcd",      {100, 100}, 100.0f / 5.1f, 1},
    // Too wide at 10 on one line, so it wraps; two lines at 10 fill the 22-high box.
    {"WrapsAtTheMinimum",    "abcd abcd",      {50, 22},   10.0f, 2},
    // Too wide at 10 (78), wrapped at spaces at the largest size its lines fit: 60 / 2.4.
    {"WrapsAtTheLargestFit", "abcd abcd abcd", {60, 200},  25.0f, 3},
    // Wider than the box at 10: whole on its line, never broken.
    {"WordLongerThanTheBox", "abcdefgh ab",    {30, 100},  10.0f, 2},
};
// clang-format on

class TextFit : public TextTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextFit, ShrinksOnOneLineBeforeItWraps) {
    const FitCase& c = GetParam();
    Text& text = MakeText(c.text, c.box);
    text.SetAutoSize(true);
    text.SetFontSizeMin(10);
    text.SetFontSizeMax(40);
    EXPECT_NEAR(text.FontSizeUsed(), c.size, 0.02f);
    EXPECT_EQ(text.LineCount(), c.lines);
    // No line starts inside a word.
    const auto& info = text.GetTextInfo();
    for (const auto& line : info.lines) {
        const int first = line.firstCharacterIndex;
        if (first > 0) {
            EXPECT_EQ(info.characters[static_cast<size_t>(first - 1)].codePoint, U' ') << "line at " << first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFit, ::testing::ValuesIn(FITS),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// What the screen check asks of a label drawn small: whether it would fit wrapped at a size.
TEST_F(TextTest, FitsAtTellsWhetherTheTextFitsItsBoxWrappedAtASize) {
    Text& text = MakeText("abcd abcd", {100, 100});
    EXPECT_TRUE(text.FitsAt(30.0f));   // two lines, 72 wide and 66 high
    EXPECT_FALSE(text.FitsAt(45.0f));  // a word alone is 108 wide: it would break
    text.SetWordWrapping(false);
    EXPECT_FALSE(text.FitsAt(30.0f));  // one line, 153 wide
    EXPECT_TRUE(text.FitsAt(19.0f));
}

TEST_F(TextTest, VisibilityFollowsLimitWhitespaceAndOverflow) {
    Text& text = MakeText("ab cd", {100, 100});
    text.SetMaxVisibleCharacters(4);
    const auto& info = text.GetTextInfo();
    ASSERT_EQ(info.CharacterCount(), 5);
    EXPECT_TRUE(info.characters[0].isVisible);
    EXPECT_FALSE(info.characters[2].isVisible);  // the space
    EXPECT_TRUE(info.characters[3].isVisible);
    EXPECT_FALSE(info.characters[4].isVisible);  // past the limit

    Text& clipped = MakeText("ab\ncd\nef", {100, 25});
    clipped.SetOverflow(engine::ui::TextOverflow::Truncate);
    EXPECT_TRUE(clipped.IsOverflowing());
    const auto& lines = clipped.GetTextInfo();
    EXPECT_TRUE(lines.characters[3].isVisible);   // 'c' on line 2 still fits (bottom at -22+... )
    EXPECT_FALSE(lines.characters[6].isVisible);  // 'e' on line 3 does not
    clipped.SetOverflow(engine::ui::TextOverflow::Ellipsis);
    EXPECT_EQ(clipped.GetTextInfo().characters[4].codePoint, char32_t{0x2026});
}

// A colour change repaints every character whatever changed before or with it: a new text of
// another length, rich text switched, an ellipsis, a wrap; none keeps the old colour.
TEST_F(TextTest, AColourChangeReachesEveryCharacterWhateverChangedWithIt) {
    struct Case {
        const char* name;
        const char* text;
        std::function<void(Text&)> alsoChange;
    };
    const std::vector<Case> cases = {
        {"colour only", "abc", [](Text&) {}},
        {"a longer text", "abc", [](Text& t) { t.SetText("abcdef ghi"); }},
        {"a shorter text", "abcdef", [](Text& t) { t.SetText("ab"); }},
        {"rich text switched off", "<b>ab</b>", [](Text& t) { t.SetRichTextEnabled(false); }},
        {"an ellipsis", "ab\ncd\nef", [](Text& t) { t.SetOverflow(engine::ui::TextOverflow::Ellipsis); }},
        {"a narrower box", "abcd abcd",
         [](Text& t) {
             t.GetRectTransform().SetSizeDelta({30, 100});
         }},
    };
    const engine::ui::Color red{1, 0, 0, 1};
    for (const Case& c : cases) {
        Text& text = MakeText(c.text, {100, 25});
        (void)text.GetTextInfo();  // laid out in the old colour
        c.alsoChange(text);
        text.SetColor(red);
        const auto& info = text.GetTextInfo();
        ASSERT_GT(info.CharacterCount(), 0) << c.name;
        for (const auto& ch : info.characters) EXPECT_EQ(ch.color, red) << c.name;
        EXPECT_TRUE(text.LayoutHolds()) << c.name << ": the colour was not taken";
    }
}

TEST_F(TextTest, UnknownTagsCountAsCharactersAndSpritesTakeAnEm) {
    Text& text = MakeText("<wave>x", {200, 100});
    EXPECT_EQ(text.CharacterCount(), 7);
    text.SetText("<sprite=0>1");
    EXPECT_EQ(text.CharacterCount(), 2);
    EXPECT_TRUE(text.GetTextInfo().characters[0].isSprite);
    EXPECT_FLOAT_EQ(text.GetTextInfo().characters[0].advance, 10.0f);
    text.SetRichTextEnabled(false);
    EXPECT_EQ(text.CharacterCount(), 11);
}

TEST_F(TextTest, LayoutFollowsTheRectangleAndInstalledMetrics) {
    Text& text = MakeText("abcd abcd", {100, 100});
    EXPECT_EQ(text.LineCount(), 1);
    text.GetRectTransform().SetSizeDelta({30, 100});
    EXPECT_EQ(text.LineCount(), 2);

    class Wide : public engine::ui::FontMetrics {
    public:
        float Advance(char32_t, float size, int) const override { return size; }
        float Ascent(float size) const override { return size; }
        float Descent(float) const override { return 0; }
        float LineHeight(float size) const override { return size; }
    };
    engine::ui::FontMetrics::Install(std::make_unique<Wide>());
    EXPECT_EQ(text.LineCount(), 4);  // "abc", "d ", "abc", "d" at 10 per letter in 30
    engine::ui::FontMetrics::Install(nullptr);
}

// A kerned pair moves its second letter towards the first; the letter after it keeps its own
// distance ("Te" tucked in, "eb" untouched).
TEST_F(TextTest, AKernedPairMovesItsSecondLetterAndNotTheOneAfter) {
    class Kerned : public engine::ui::FontMetrics {
    public:
        float Advance(char32_t, float size, int) const override { return size; }
        float Kerning(char32_t left, char32_t right, float size) const override {
            return left == U'T' && right == U'e' ? -0.25f * size : 0.0f;
        }
        float Ascent(float size) const override { return size; }
        float Descent(float) const override { return 0; }
        float LineHeight(float size) const override { return size; }
    };
    engine::ui::FontMetrics::Install(std::make_unique<Kerned>());
    Text& text = MakeText("Teb", {200, 100});
    const auto& chars = text.GetTextInfo().characters;
    ASSERT_EQ(chars.size(), 3u);
    const float size = text.FontSize();
    EXPECT_FLOAT_EQ(chars[1].origin.x - chars[0].origin.x, 0.75f * size) << "the e tucks under the T";
    EXPECT_FLOAT_EQ(chars[2].origin.x - chars[1].origin.x, size) << "the b keeps its distance from the e";
    engine::ui::FontMetrics::Install(nullptr);
}

}  // namespace

// The registry of enabled texts holds each exactly once through any mix of disabling, enabling
// again, deactivating the object, disabling twice and destroying, in whatever order.
TEST_F(TextTest, AllTextsHoldsEachEnabledTextOnceWhateverOrderTheyComeAndGo) {
    const size_t before = Text::AllTexts().size();
    std::vector<Text*> texts;
    for (int i = 0; i < 6; ++i) texts.push_back(&MakeText("t", {50, 20}));
    auto expect = [&](std::vector<Text*> enabled) {
        std::vector<Text*> all(Text::AllTexts().begin() + static_cast<std::ptrdiff_t>(before), Text::AllTexts().end());
        std::sort(all.begin(), all.end());
        std::sort(enabled.begin(), enabled.end());
        EXPECT_EQ(all, enabled);
    };
    expect(texts);
    texts[0]->SetEnabled(false);
    texts[0]->SetEnabled(false);
    texts[3]->GetGameObject().SetActive(false);
    expect({texts[1], texts[2], texts[4], texts[5]});
    texts[0]->SetEnabled(true);
    texts[0]->SetEnabled(true);
    engine::GameObject::DestroyImmediate(texts[5]->GetGameObject());
    engine::GameObject::DestroyImmediate(texts[1]->GetGameObject());
    expect({texts[0], texts[2], texts[4]});
    texts[3]->GetGameObject().SetActive(true);
    expect({texts[0], texts[2], texts[3], texts[4]});
}
