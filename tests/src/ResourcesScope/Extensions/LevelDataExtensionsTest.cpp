/*
 * Checks the LevelDataExtensions helpers, which read a LevelData through a pointer that may be
 * null. Board() builds small levels whose Letters string holds the rows from y = 0 up, parted by
 * commas, and a table of cases asks for one tile each. The second test counts target words and
 * their characters, then goes through the states a word list can have: absent, present but empty,
 * and filled.
 */
#include <gtest/gtest.h>

#include "ResourcesScope/Extensions/LevelDataExtensions.h"

namespace {

LevelData Board(int width, int height, std::u16string letters) {
    LevelData level;
    level.Width = width;
    level.Height = height;
    level.Letters = std::move(letters);
    return level;
}

}  // namespace

TEST(LevelDataExtensions, TryGetLetterAtReadsOnlyTilesInsideTheDeclaredBoard) {
    const LevelData example = Board(3, 2, u"CAT,-O-");
    const LevelData extraRows = Board(2, 1, u"AB,CD");
    const LevelData shortRow = Board(3, 2, u"AB,C");
    const LevelData emptyRow = Board(2, 3, u"AB,,CD");
    struct Case {
        // In "CAT,-O-" the tile (2, 0) is the third character of the first row, T, and (1, 1) is
        // the O of the second.
        const char* name;
        const LevelData* level;
        int x, y;
        bool found;
        char16_t letter;
    } cases[] = {
        {"bottom row", &example, 2, 0, true, u'T'},
        {"upper row", &example, 1, 1, true, u'O'},
        {"a '-' position gives '-' and false", &example, 0, 1, false, u'-'},
        {"y at Height although Letters holds more rows", &extraRows, 0, 1, false, u'\0'},
        {"x at Width", &example, 3, 0, false, u'\0'},
        {"negative x", &example, -1, 0, false, u'\0'},
        {"past the end of a short row", &shortRow, 1, 1, false, u'\0'},
        {"an empty row", &emptyRow, 0, 1, false, u'\0'},
        {"a null level", nullptr, 0, 0, false, u'\0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No board here contains '?', so the cases expecting '\0' prove that the letter is
        // overwritten on failure too.
        char16_t letter = u'?';
        EXPECT_EQ(LevelDataExtensions::TryGetLetterAt(c.level, c.x, c.y, letter), c.found);
        EXPECT_EQ(letter, c.letter);
    }
}

TEST(LevelDataExtensions, CountsTargetWordsAndTheirCharacters) {
    LevelData level;
    // The lengths are 3 + 3 + 0 + 6 = 12, and 3 + 0 + 6 = 9 for Hard. The empty word adds no
    // letters but still counts as a word.
    level.TargetWords = std::vector<WordEntry>{
        {u"ÇAĞ", WordType::Hard}, {u"KAR", WordType::Normal}, {u"", WordType::Hard}, {u"ÇAĞLAR", WordType::Hard}};
    EXPECT_EQ(LevelDataExtensions::GetTargetWordCount(&level), 4);
    EXPECT_EQ(LevelDataExtensions::GetTargetWordCount(&level, WordType::Hard), 3);
    EXPECT_EQ(LevelDataExtensions::GetTargetWordCount(&level, WordType::Rare), 0);
    // Characters, not UTF-8 bytes: Ç and Ğ are one character each.
    EXPECT_EQ(LevelDataExtensions::GetTargetWordLetterCount(&level), 12);
    EXPECT_EQ(LevelDataExtensions::GetTargetWordLetterCount(&level, WordType::Hard), 9);
    EXPECT_FALSE(LevelDataExtensions::HasNoThreeLetterTargetWords(&level));

    LevelData none;
    EXPECT_EQ(LevelDataExtensions::GetTargetWordCount(nullptr), 0);
    EXPECT_EQ(LevelDataExtensions::GetTargetWordLetterCount(&none), 0);
    EXPECT_TRUE(LevelDataExtensions::HasNoThreeLetterTargetWords(nullptr));
    EXPECT_TRUE(LevelDataExtensions::HasNoThreeLetterTargetWords(&none));
    // The list now exists but is empty, a different state from the absent one above, and must give
    // the same answer.
    none.TargetWords.emplace();
    EXPECT_TRUE(LevelDataExtensions::HasNoThreeLetterTargetWords(&none));
    none.TargetWords->push_back({u"ABCD", WordType::Normal});
    EXPECT_TRUE(LevelDataExtensions::HasNoThreeLetterTargetWords(&none));
}
