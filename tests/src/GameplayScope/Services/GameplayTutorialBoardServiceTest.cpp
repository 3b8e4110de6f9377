// The tutorials' board questions on a board with a curtain in the middle.
#include <algorithm>

#include <gtest/gtest.h>

#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/ExtrasTestScope.h"

namespace {

// Builds boards with or without a closed curtain and puts the tutorials' questions to the board
// service directly, with no tutorial running.
class GameplayTutorialBoardServiceTest : public extrastest::BoardFixture {
protected:
    GameplayTutorialBoardService& Tutorial() { return *_scope->_tutorial; }
    // CAT and DOG lie equally far left and right of a curtain over the E of XE.
    void BuildCurtainBoard() {
        // The first string is row 0 and a dash is an empty cell, so the E sits at column 3, row 1,
        // right above the X.
        LevelData level = MakeLevel({u"CATXDOG", u"---E---"}, {u"CAT", u"DOG", u"XE"});
        auto curtain = std::make_unique<CurtainObstacleData>();
        curtain->Id = 1;
        // One word collected during a test is not enough for this count, so the curtain stays
        // closed between the two questions below.
        curtain->RequiredWords = 2;
        curtain->Cells = {{3, 1}};
        // The obstacle list is optional and has to be created before anything can be added to it.
        level.Obstacles.emplace();
        level.Obstacles->push_back(std::move(curtain));
        _scope->Build(level, GameMode::Campaign);
    }
};

TEST_F(GameplayTutorialBoardServiceTest, NearestWordToACurtainPrefersTheEarlierWordOnATie) {
    BuildCurtainBoard();
    CurtainObstacle* curtain = nullptr;
    ASSERT_TRUE(Tutorial().TryGetClosedCurtainObstacle(curtain));
    // XE runs under the curtain; CAT and DOG tie, so the earlier in display order wins.
    const auto order = _scope->_grid->GetTargetWordsInDisplayOrder();
    // The display order is read from the grid rather than assumed. Both iterators come from the
    // same list, so comparing them tells which word is shown first.
    const auto cat = std::find(order.begin(), order.end(), u"CAT");
    const auto dog = std::find(order.begin(), order.end(), u"DOG");
    const std::u16string first = cat < dog ? u"CAT" : u"DOG";
    const std::u16string second = cat < dog ? u"DOG" : u"CAT";
    std::u16string word;
    ASSERT_TRUE(Tutorial().TryGetNearestCollectableWord(curtain, word));
    EXPECT_EQ(word, first);
    // Once collected, a word is no longer offered, so the same question now gives the other one.
    _scope->_objectives->TryCollect(first);
    ASSERT_TRUE(Tutorial().TryGetNearestCollectableWord(curtain, word));
    EXPECT_EQ(word, second);
    // Without a curtain there is nothing to measure from, and the answer is false.
    EXPECT_FALSE(Tutorial().TryGetNearestCollectableWord(nullptr, word));
}

TEST_F(GameplayTutorialBoardServiceTest, PathLettersMiddleRowAndTheTileToPointAt) {
    BuildCurtainBoard();
    std::vector<WordLetter*> letters;
    ASSERT_TRUE(Tutorial().TryGetWordPathLetters(u"DOG", letters));
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters.front()->Cell()->Index(), (Vorel2Int{4, 0}));
    EXPECT_TRUE(Tutorial().AreAllPathLettersUncovered(letters));
    // The path of XE is found even though the curtain covers its E; finding a path and asking
    // whether it is uncovered are separate questions.
    ASSERT_TRUE(Tutorial().TryGetWordPathLetters(u"XE", letters));
    EXPECT_FALSE(Tutorial().AreAllPathLettersUncovered(letters));
    // An empty list counts as not uncovered, so a failed path search can't pass for a word that is
    // free to collect.
    EXPECT_FALSE(Tutorial().AreAllPathLettersUncovered({}));
    EXPECT_FALSE(Tutorial().TryGetWordPathLetters(u"NONE", letters));
    // The vector still held the letters of XE before this call, so a failed search must empty it.
    EXPECT_TRUE(letters.empty());
    // With two rows the middle is row 1, the upper one.
    EXPECT_EQ(Tutorial().GetMiddleGridRow(), 1);

    // Every tile counts 1: the higher row wins the tie.
    WordLetter* highest = nullptr;
    ASSERT_TRUE(Tutorial().TryGetHighestUsageWordLetter(highest));
    // The E is the only tile in row 1, and it is chosen although the curtain covers it.
    EXPECT_EQ(highest->Cell()->Index(), (Vorel2Int{3, 1}));
}

TEST_F(GameplayTutorialBoardServiceTest, TheNearestUncoveredWordIsMeasuredFromTheCentreOfAllCoveredCells) {
    // CAT-DOG over -----E-: the curtain always covers the E of OE, right above DOG's O.
    struct Case {
        const char* name;
        std::vector<ObstacleCellData> cells;
        std::u16string expected;
    };
    // In the second case the covered columns 0, 1 and 5 average to 2, which lies within CAT (0 to
    // 2) and outside DOG (4 to 6). With the curtain over column 5 alone, the centre is right above
    // the O of DOG.
    const Case cases[] = {
        {"the nearer word wins whatever its order", {{5, 1}}, u"DOG"},
        // Two empty cells under CAT pull the centre of the three covered cells nearer CAT,
        // though the curtain's only tile sits by DOG.
        {"empty covered cells count", {{0, 1}, {1, 1}, {5, 1}}, u"CAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level = MakeLevel({u"CAT-DOG", u"-----E-"}, {u"CAT", u"DOG", u"OE"});
        auto curtain = std::make_unique<CurtainObstacleData>();
        curtain->Id = 1;
        curtain->RequiredWords = 1;
        curtain->Cells = c.cells;
        level.Obstacles.emplace();
        level.Obstacles->push_back(std::move(curtain));
        // Each case builds its own board in the same scope, so the curtain has to be fetched again
        // afterwards.
        _scope->Build(level, GameMode::Campaign);
        CurtainObstacle* closed = nullptr;
        ASSERT_TRUE(Tutorial().TryGetClosedCurtainObstacle(closed));
        std::u16string word;
        ASSERT_TRUE(Tutorial().TryGetNearestCollectableWord(closed, word));
        EXPECT_EQ(word, c.expected);
    }
}

TEST_F(GameplayTutorialBoardServiceTest, TheTileToPointAtHasTheHighestCountThenTheHighestRowThenTheLowestColumn) {
    _scope->Build(MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"}), GameMode::Campaign);
    struct Case {
        const char* name;
        std::vector<std::pair<Vorel2Int, int>> counts;  // every other tile counts 1
        std::optional<Vorel2Int> expected;
    };
    // Each case settles one rule by making the ones before it tie. With a count of 2 at both (0,
    // 0) and (2, 1), the higher row wins even though the other tile has the lower column.
    const Case cases[] = {
        {"all equal: top row, first column", {}, Vorel2Int{0, 1}},
        {"a higher count anywhere wins", {{{2, 0}, 3}}, Vorel2Int{2, 0}},
        {"equal counts: the higher row", {{{0, 0}, 2}, {{2, 1}, 2}}, Vorel2Int{2, 1}},
        {"equal counts in a row: the lower column", {{{2, 0}, 2}, {{1, 0}, 2}}, Vorel2Int{1, 0}},
        {"every tile broken", {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 0}, {{0, 1}, 0}, {{1, 1}, 0}, {{2, 1}, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The board is built once for all cases, so every tile goes back to 1 before the counts of
        // the next case are laid over it.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                WordLetter* letter = nullptr;
                ASSERT_TRUE(_scope->_grid->TryGetWordLetterAtCell({x, y}, letter));
                letter->SetUsageCount(1, true);
            }
        }
        for (const auto& [cell, count] : c.counts) {
            WordLetter* letter = nullptr;
            ASSERT_TRUE(_scope->_grid->TryGetWordLetterAtCell(cell, letter));
            letter->SetUsageCount(count, true);
        }
        WordLetter* highest = nullptr;
        const bool found = Tutorial().TryGetHighestUsageWordLetter(highest);
        // Stops the test on a mismatch, so the expected cell is read below only when there is one.
        // With every tile at 0 no tile may be offered.
        ASSERT_EQ(found, c.expected.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(highest->Cell()->Index(), *c.expected) << c.name;
        }
    }
}

}  // namespace
