/*
 * Checks the conversion between calendar dates and Unix seconds, and the way words are capitalised
 * for display. The date tests go in both directions around 1970 and past the 32-bit range. The
 * word tests first pass a culture explicitly and then let the selected language decide, which is
 * shared state that the last test has to put back.
 */
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/DateTimeExtensions.h"
#include "engine/io/Prefs.h"

namespace {

TEST(DateTimeExtensionsTest, RoundsToTheNearestSecondWithHalvesToEven) {
    struct Case {
        engine::DateTime dateTime;
        int64_t seconds;
    };
    // The last field is milliseconds. Exact halves go to the even second on both sides of 1970:
    // 0.5 becomes 0, 1.5 becomes 2 and -1.5 becomes -2.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 500}, 0},
        {{1970, 1, 1, 0, 0, 1, 500}, 2},
        {{1970, 1, 1, 0, 0, 2, 499}, 2},
        {{1970, 1, 1, 0, 0, 2, 501}, 3},
        {{1969, 12, 31, 23, 59, 59, 500}, 0},        // -0.5
        {{1969, 12, 31, 23, 59, 58, 500}, -2},       // -1.5
        {{2038, 1, 19, 3, 14, 8, 0}, 2147483648LL},  // one past the 32-bit range
        {{2100, 1, 1, 0, 0, 0, 0}, 4102444800LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateTimeExtensions::GetUnixTime(c.dateTime), c.seconds);
    }
}

TEST(DateTimeExtensionsTest, GetDateTimeCountsFrom1970) {
    EXPECT_EQ(DateTimeExtensions::GetDateTime(0), (engine::DateTime{1970, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(DateTimeExtensions::GetDateTime(4102444800LL), (engine::DateTime{2100, 1, 1, 0, 0, 0, 0}));
    const engine::DateTime leapDay{2040, 2, 29, 13, 37, 5, 0};
    // The round trip is exact only because the date has no milliseconds; GetUnixTime would round
    // them away.
    EXPECT_EQ(DateTimeExtensions::GetDateTime(DateTimeExtensions::GetUnixTime(leapDay)), leapDay);
}

TEST(WordDisplayExtensionsTest, CapitalisesByTheCultureOfTheSelectedLanguage) {
    struct Case {
        const char* word;
        const char* culture;
        const char* display;
    };
    const Case cases[] = {
        {"istanbul", "tr-TR", "İstanbul"},
        {"istanbul", "", "Istanbul"},
        {"ISIK", "tr-TR", "Isık"},
        {"ISIK", "", "Isik"},
        {"İZMİR", "tr-TR", "İzmir"},
        {"ılık", "tr-TR", "Ilık"},
        {"a", "", "A"},
        {"i", "tr-TR", "İ"},
        {"", "tr-TR", ""},
        {"МОСКВА", "", "Москва"},
        {"straße", "", "Straße"},  // one-to-one casing: the word keeps its length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " / " + c.culture);
        EXPECT_EQ(WordDisplayExtensions::ToDisplayWord(c.word, c.culture), c.display);
    }
}

TEST(WordDisplayExtensionsTest, UsesTurkishOnlyWhileTurkishIsSelected) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::Turkish);
    EXPECT_EQ(WordDisplayExtensions::GetWordDisplayCulture(), "tr-TR");
    // Without a culture argument the word follows the selected language, so the same input changes
    // its first letter when the language does.
    EXPECT_EQ(WordDisplayExtensions::ToDisplayWord("istanbul"), "İstanbul");
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    EXPECT_EQ(WordDisplayExtensions::GetWordDisplayCulture(), "");
    EXPECT_EQ(WordDisplayExtensions::ToDisplayWord("istanbul"), "Istanbul");
    // Removes the stored choice so that it does not carry over to other tests; the last check
    // shows that plain casing applies without it.
    engine::io::Prefs::DeleteKey(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY);
    EXPECT_EQ(WordDisplayExtensions::ToDisplayWord("ISIK"), "Isik");
}

}  // namespace
