// Where the daily puzzle's gem goes: on a pending gem word's paths, off the cell just earned
// unless there is nowhere else, on the bottom row when asked and possible, and on the middle of
// the tutorial's forced word.
#include <set>

#include <gtest/gtest.h>

#include "GameplayScope/Board/Elements/WordLetter.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/ExtrasTestScope.h"

namespace {

class DailyPuzzleBoardServiceTest : public extrastest::BoardFixture {
protected:
    DailyPuzzleBoardService& Gem() { return *_scope->_gem; }
    void Build(std::vector<std::u16string> rows, std::vector<std::u16string> targets) {
        _scope->Build(MakeLevel(std::move(rows), std::move(targets)), GameMode::DailyPuzzle);
    }
    // A session whose pending words are `pending` and whose last gem was earned on `last`.
    void Session(const std::vector<std::u16string>& pending, Vorel2Int last) {
        std::vector<std::u16string> words{u"EARNED"};
        words.insert(words.end(), pending.begin(), pending.end());
        _scope->_daily->BeginSession(words);
        _scope->_daily->SetCurrentGemCell(last);
        bool earned = false;
        _scope->_daily->TryCollectTargetWordGem(u"EARNED", true, earned);
    }
    // Every cell the rule picks over many draws.
    std::set<Vorel2Int> Picks(bool bottomRow, const std::vector<std::u16string>& pending, Vorel2Int last) {
        Session(pending, last);
        std::set<Vorel2Int> picks;
        for (int i = 0; i < 200; ++i) {
            Vorel2Int cell;
            if (Gem().TryPickEligibleGemCell(bottomRow, cell)) picks.insert(cell);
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
    Session({u"TO"}, Vorel2Int::Empty);
    ASSERT_TRUE(Gem().TryPickGemCellForCurrentRule(cell));
    EXPECT_EQ(cell, (Vorel2Int{1, 0}));
    Gem().Reset();
    EXPECT_EQ(Gem().GemPlacementRule(), DailyPuzzleGemPlacementRule::Random);
}

TEST_F(DailyPuzzleBoardServiceTest, RefreshKeepsALiveGemAndMovesItWhenItsTileBreaks) {
    Build({u"CAT", u"DOG"}, {u"CAT", u"DOG"});
    DailyPuzzleManager& daily = *_scope->_daily;
    daily.BeginSession({u"DOG"});

    Gem().RefreshCurrency();
    const Vorel2Int gemCell = daily.CurrentGemCell();
    ASSERT_TRUE(Gem().HasCurrency());
    EXPECT_EQ(gemCell.Y, 1);
    EXPECT_EQ(Gem().CurrencyCell(), gemCell);
    EXPECT_FALSE(daily.TryConsumeGemAppearAnimation());  // the refresh took the appear animation
    Gem().RefreshCurrency();
    EXPECT_EQ(daily.CurrentGemCell(), gemCell);  // already on its cell: nothing to do

    WordLetter* letter = nullptr;
    ASSERT_TRUE(_scope->_grid->TryGetWordLetterAtCell(gemCell, letter));
    letter->SetUsageCount(0, true);
    Gem().RefreshCurrency();
    EXPECT_NE(daily.CurrentGemCell(), gemCell);
    EXPECT_EQ(Gem().CurrencyCell(), daily.CurrentGemCell());

    // No gem word left: the gem leaves the board.
    bool earned = false;
    ASSERT_TRUE(daily.TryCollectTargetWordGem(u"DOG", true, earned));
    Gem().RefreshCurrency();
    EXPECT_FALSE(Gem().HasCurrency());
    // Pending words without a live cell: the manager's cell is cleared too.
    daily.BeginSession({u"ZZZ"});
    daily.SetCurrentGemCell({5, 5});
    Gem().RefreshCurrency();
    EXPECT_EQ(daily.CurrentGemCell(), Vorel2Int::Empty);
    EXPECT_FALSE(Gem().HasCurrency());
}

}  // namespace
