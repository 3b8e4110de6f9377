// Where the daily puzzle's gem goes: on a pending gem word's paths, off the cell just earned
// unless there is nowhere else, on the bottom row when asked and possible, and on the middle of
// the tutorial's forced word.
#include <gtest/gtest.h>

#include <set>

#include "GameplayScope/Board/Elements/WordLetter.h"
#include "src/GameplayExtrasB/ExtrasTestScope.h"
#include "src/GameplayScope/Support/BoardFixtures.h"

namespace {

class DailyPuzzleBoardServiceTest : public extrastest::BoardFixture {
protected:
    DailyPuzzleBoardService& Gem() { return *_scope->_gem; }
    void Build(std::vector<std::u16string> rows, std::vector<std::u16string> targets) {
        _scope->Build(MakeLevel(std::move(rows), std::move(targets)), GameMode::DailyPuzzle);
    }
    // Every cell the rule picks over many draws.
    std::set<Vorel2Int> Picks(bool bottomRow, const std::vector<std::u16string>& pending, Vorel2Int last) {
        std::set<Vorel2Int> picks;
        for (int i = 0; i < 200; ++i) {
            Vorel2Int cell;
            if (Gem().TryPickEligibleGemCell(bottomRow, pending, last, cell)) picks.insert(cell);
        }
        return picks;
    }
};

TEST_F(DailyPuzzleBoardServiceTest, PicksAmongLivePathCellsOfPendingWordsAvoidingTheLastEarnedCell) {
    Build({u"CAT", u"DOG"}, {u"CAT", u"DOG"});
    struct Case {
        bool bottomRow;
        std::vector<std::u16string> pending;
        Vorel2Int last;
        std::set<Vorel2Int> expected;
    };
    const Case cases[] = {
        {false, {u"DOG"}, Vorel2Int::Empty, {{0, 1}, {1, 1}, {2, 1}}},
        {false, {u"DOG"}, {1, 1}, {{0, 1}, {2, 1}}},                           // not where it was just earned
        {true, {u"CAT", u"DOG"}, Vorel2Int::Empty, {{0, 0}, {1, 0}, {2, 0}}},  // bottom row when it can
        {true, {u"DOG"}, Vorel2Int::Empty, {{0, 1}, {1, 1}, {2, 1}}},          // nothing on row 0: anywhere
        {false, {}, Vorel2Int::Empty, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Picks(c.bottomRow, c.pending, c.last), c.expected);
}

TEST_F(DailyPuzzleBoardServiceTest, TheLastEarnedCellIsReusedWhenItIsTheOnlyLiveOne) {
    Build({u"CAT", u"DOG"}, {u"CAT", u"DOG"});
    for (Vorel2Int broken : {Vorel2Int{0, 1}, Vorel2Int{2, 1}}) {
        WordLetter* letter = nullptr;
        ASSERT_TRUE(_scope->_grid->TryGetWordLetterAtCell(broken, letter));
        letter->SetUsageCount(0, true);
    }
    EXPECT_EQ(Picks(false, {u"DOG"}, {1, 1}), (std::set<Vorel2Int>{{1, 1}}));
}

TEST_F(DailyPuzzleBoardServiceTest, TutorialForcesTheShortestHorizontalWordAndUsesItsMiddleCell) {
    // TO only runs upwards, so the forced word is the shortest word with a horizontal path.
    Build({u"CATS", u"--O-"}, {u"CATS", u"TO", u"CAT"});
    EXPECT_EQ(Gem().GetTutorialForcedWord(), u"CAT");
    Vorel2Int cell;
    ASSERT_TRUE(Gem().TryGetMiddlePathCellForWord(u"CAT", cell));
    EXPECT_EQ(cell, (Vorel2Int{1, 0}));
    ASSERT_TRUE(Gem().TryGetMiddlePathCellForWord(u"CATS", cell));
    EXPECT_EQ(cell, (Vorel2Int{2, 0}));  // four cells: the third

    Gem().SetGemPlacementRule(DailyPuzzleGemPlacementRule::TutorialWordMiddle);
    ASSERT_TRUE(Gem().TryPickGemCellForCurrentRule({u"TO"}, Vorel2Int::Empty, cell));
    EXPECT_EQ(cell, (Vorel2Int{1, 0}));
    Gem().Reset();
    EXPECT_EQ(Gem().GemPlacementRule(), DailyPuzzleGemPlacementRule::Random);
}

TEST_F(DailyPuzzleBoardServiceTest, RefreshKeepsALiveGemAndMovesItWhenItsTileBreaks) {
    Build({u"CAT", u"DOG"}, {u"CAT", u"DOG"});
    std::vector<std::pair<Vorel2Int, bool>> attached;
    auto connection = Gem().OnCurrencyAttached.Subscribe([&](Vorel2Int cell, bool spawn) { attached.emplace_back(cell, spawn); });
    int appearances = 0;
    const auto appear = [&] { return ++appearances == 1; };  // the appear animation plays once per new cell

    Vorel2Int gemCell = Vorel2Int::Empty;
    Gem().RefreshCurrency(true, gemCell, {u"DOG"}, Vorel2Int::Empty, appear);
    ASSERT_NE(gemCell, Vorel2Int::Empty);
    EXPECT_EQ(gemCell.Y, 1);
    EXPECT_EQ(Gem().CurrencyCell(), gemCell);
    Gem().RefreshCurrency(true, gemCell, {u"DOG"}, Vorel2Int::Empty, appear);
    ASSERT_EQ(attached.size(), 1u);  // already on its cell: nothing to do
    EXPECT_TRUE(attached[0].second);

    WordLetter* letter = nullptr;
    ASSERT_TRUE(_scope->_grid->TryGetWordLetterAtCell(gemCell, letter));
    letter->SetUsageCount(0, true);
    const Vorel2Int old = gemCell;
    Gem().RefreshCurrency(true, gemCell, {u"DOG"}, Vorel2Int::Empty, appear);
    ASSERT_EQ(attached.size(), 2u);
    EXPECT_NE(gemCell, old);

    // No gem word left: the gem leaves the board.
    Gem().RefreshCurrency(false, gemCell, {}, Vorel2Int::Empty, appear);
    EXPECT_FALSE(Gem().HasCurrency());
    // Pending words without a live cell: the manager's cell is cleared too.
    Gem().RefreshCurrency(true, gemCell = Vorel2Int::Empty, {u"ZZZ"}, Vorel2Int::Empty, appear);
    EXPECT_EQ(gemCell, Vorel2Int::Empty);
    EXPECT_FALSE(Gem().HasCurrency());
}

}  // namespace
