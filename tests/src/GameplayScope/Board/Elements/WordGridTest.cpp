/*
 * Builds word grids from small levels and checks which cells and tiles come out, where they sit
 * and which of them show. Data takes the same path in each test: a LevelData goes through
 * WordPathService, then the grid is initialised with it, and BuildCells combines the level with
 * the found paths. The order matters, because the usage counts that decide a tile's visibility
 * depend on the paths. Besides an ordinary board, the tests cover a board with no usable word, a
 * stored size that does not fit the rows, and rows cut off by the width.
 */
#include <gtest/gtest.h>

#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Services/WordPathService.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/LogCapture.h"

TEST(WordGrid, BuildsACellAndTileForEveryLetterWithItsUsageCount) {
    // Row 0 "CA-", row 1 "OTZ". O and Z are on no path of CAT, so they start broken and hidden.
    const LevelData level = MakeLevel({u"CA-", u"OTZ"}, {u"CAT"});
    WordPathService paths;
    paths.FindWordPaths(level);
    WordGrid grid;
    // The first three values differ so that a mix-up shows in the position check below: column 1
    // must land at 1 * 1.2 = 1.2.
    grid.Initialize(level, GridLayoutRuleset(0.9f, 1.2f, 1.1f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::SagaJourney);
    grid.BuildCells(level, paths);
    EXPECT_TRUE(grid.UsesSagaBackground());

    EXPECT_EQ(grid(2, 0), nullptr) << "'-' has no cell";
    ASSERT_NE(grid(1, 1), nullptr);
    // Brackets take a whole index and parentheses take column and row, but both address the same
    // cell. The null check above stops the test before this dereference.
    EXPECT_EQ(grid[Vorel2Int(1, 1)]->GetWordLetter()->Letter(), u'T');
    EXPECT_EQ(grid(0, 0)->GetWordLetter()->UsageCount(), 1);
    EXPECT_TRUE(grid(0, 0)->IsActive());
    EXPECT_FALSE(grid(2, 1)->IsActive()) << "a tile with count 0 is hidden from the start";
    EXPECT_FALSE(grid(0, 1)->IsActive());
    EXPECT_EQ(grid.GetCellLocalPosition({1, 1}).x, 1.2f);

    // The tile writes the cell's record.
    WordCell* cell = grid(0, 0);
    cell->GetWordLetter()->SetUsageCount(-1, true);
    EXPECT_EQ(cell->GetWordCellData()->LetterData.UsageCount, -1);
    // The hidden state is worked out from the count in this call, so it has to follow the write.
    grid.UpdateCellActiveState(cell);
    EXPECT_FALSE(cell->IsActive()) << "negative counts are broken too";

    std::vector<WordCell*> cells;
    // The filter accepts everything, so hidden tiles such as O and Z are listed too; position (2,
    // 0) is absent because it has no cell.
    grid.GetCells([](const WordCell&) { return true; }, cells);
    std::vector<Vorel2Int> order;
    for (WordCell* c : cells) order.push_back(c->Index());
    EXPECT_EQ(order, (std::vector<Vorel2Int>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}})) << "rows outer, left to right";

    grid(1, 1)->GetWordLetter()->LinkTo(*grid(1, 0)->GetWordLetter());
    // The direction is the target's index minus the tile's own: (1, 0) - (1, 1) = (0, -1).
    EXPECT_EQ(grid(1, 1)->GetWordLetter()->LinkDirection(), Vorel2Int(0, -1));
}

// Neither A nor B lies on a path of XY, so hiding unused tiles would leave an empty board. In that
// case the tiles stay visible.
TEST(WordGrid, ShowsEveryCellWhenNoTileIsLive) {
    const LevelData level = MakeLevel({u"AB"}, {u"XY"});
    WordPathService paths;
    paths.FindWordPaths(level);
    WordGrid grid;
    grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(level, paths);
    EXPECT_FALSE(grid.UsesSagaBackground());
    EXPECT_TRUE(grid(0, 0)->IsActive());
    EXPECT_TRUE(grid(1, 0)->IsActive());
}

TEST(WordGrid, ADamagedSizeAllocatesOnlyWhatTheRowsHold) {
    LevelData level = MakeLevel({u"AB"}, {u"AB"});
    // Each side still fits a 32-bit int, but their product, 4 * 10^18, does not. The grid must
    // take its size from the rows, here 2 x 1.
    level.Width = 2'000'000'000;
    level.Height = 2'000'000'000;
    WordPathService paths;
    paths.FindWordPaths(level);
    WordGrid grid;
    grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(level, paths);
    EXPECT_EQ(grid.CellColumns(), 2);
    EXPECT_EQ(grid.CellRows(), 1);
    EXPECT_NE(grid(1, 0), nullptr);
    // A position outside the board gives null, like one without a cell.
    EXPECT_EQ(grid(5, 5), nullptr);

    // One letter low on the left, a long row far up: millions of positions for a few letters.
    LogCapture log;
    level.Id = 66;
    // Commas end rows, so A is row 0, rows 1 to 2999 are empty and the 3000 Bs form row 3000. That
    // makes 3000 x 3001 = 9,003,000 positions for 3001 letters.
    level.Letters = u"A" + std::u16string(3000, u',') + std::u16string(3000, u'B');
    paths.FindWordPaths(level);
    // The same grid still holds the two cells of the first board, so HasCells also shows that a
    // refused board leaves none of them behind.
    grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(level, paths);
    EXPECT_FALSE(grid.HasCells());
    EXPECT_TRUE(log.Contains("[Error][WordGrid]: Level 66 has a board of 3000 x 3001 positions; it is not built."));
}

// A row longer than the board: its letters past the width get no cell, and the next row still
// starts at its own comma.
TEST(WordGrid, ARowLongerThanTheBoardKeepsOnlyTheLettersInsideTheWidth) {
    LevelData level = MakeLevel({u"ABXY", u"CD"}, {u"AB", u"CD"});
    level.Width = 2;
    WordPathService paths;
    paths.FindWordPaths(level);
    WordGrid grid;
    grid.Initialize(level, GridLayoutRuleset(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), nullptr, GameMode::Campaign);
    grid.BuildCells(level, paths);
    EXPECT_EQ(grid.CellColumns(), 2);
    std::vector<WordCell*> cells;
    grid.GetCells([](const WordCell&) { return true; }, cells);
    std::u16string letters;
    for (WordCell* cell : cells) letters.push_back(cell->GetWordLetter()->Letter());
    EXPECT_EQ(letters, u"ABCD");
    ASSERT_NE(grid(0, 1), nullptr);
    // Filling two letters per row without regard to the comma would put X here instead of C.
    EXPECT_EQ(grid(0, 1)->GetWordLetter()->Letter(), u'C');
    EXPECT_EQ(grid(2, 0), nullptr);
    EXPECT_TRUE(grid(1, 1)->IsActive()) << "the second row's word keeps its path";
}
