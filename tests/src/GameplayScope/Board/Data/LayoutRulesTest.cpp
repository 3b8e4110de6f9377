/*
 * Checks the arithmetic that sizes and arranges board tiles, using plain numbers and no scene. A
 * ruleset gives cell scale, step and padding for a grid. For a word list, the solver chooses
 * columns and a tile size, and its result object turns these into word positions. The row layout
 * packs groups of words under a letter limit and a width, then may even out a lone last group.
 * Expected values are often written as formulas with their inputs, so a changed constant can be
 * traced.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "GameplayScope/SagaBoard/SagaTargetWordRowLayout.h"

TEST(GridLayoutRuleset, ClassicSetFollowsTheBoardHeightOnly) {
    struct Case {
        int width, height;
        GridLayoutRuleset expected;
    };
    // The switch lies between heights 2 and 3. Width is varied on both sides without effect, and a
    // zero or negative height falls to SHORT.
    const Case cases[] = {
        {1, 1, GridLayoutRuleset::SHORT}, {9, 2, GridLayoutRuleset::SHORT}, {2, 3, GridLayoutRuleset::TALL},
        {9, 7, GridLayoutRuleset::TALL},  {0, 0, GridLayoutRuleset::SHORT}, {3, -1, GridLayoutRuleset::SHORT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridLayoutRuleset::GetRuleset(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
    EXPECT_FLOAT_EQ(GridLayoutRuleset::SHORT.CellScale, 1.1f);
    EXPECT_FLOAT_EQ(GridLayoutRuleset::SHORT.CellStep.x, 1.0686f);
    EXPECT_FLOAT_EQ(GridLayoutRuleset::TALL.CellStep.x, 0.96f);
    EXPECT_FLOAT_EQ(GridLayoutRuleset::TALL.BoardPaddingBottom, 0.1845f);
}

TEST(GridLayoutRuleset, SagaSetFitsTheAvailableArea) {
    // 7 x 8 in 5 units: w = 5.746 is too wide, h = 6.8 fits the 7.1 high area.
    const GridLayoutRuleset fitted = GridLayoutRuleset::GetSagaRuleset(7, 8, 5.0f);
    // At the saga scale the width is 6 * 0.816 + 0.85 = 5.746, so the factor is 5 / 5.746 =
    // 0.8702. It shrinks the cell to 0.8702 * 0.85 = 0.7397 and the horizontal step to 0.8702 *
    // 0.816 = 0.7101. The vertical step equals the cell scale.
    EXPECT_NEAR(fitted.CellScale, 0.73965f, 1e-4f);
    EXPECT_NEAR(fitted.CellStep.x, 0.71006f, 1e-4f);
    EXPECT_NEAR(fitted.CellStep.y, 0.73965f, 1e-4f);
    EXPECT_EQ(fitted.BoardPaddingX, 0.0f);
    EXPECT_EQ(fitted.BoardPaddingTop, 0.0f);
    EXPECT_EQ(fitted.BoardPaddingBottom, 0.0f);

    // A small board is never enlarged beyond the saga scale.
    EXPECT_FLOAT_EQ(GridLayoutRuleset::GetSagaRuleset(3, 3, 20.0f).CellScale, 0.85f);
    // Too tall: the height decides. h = 10 * 0.85 = 8.5 -> 7.1 / 8.5.
    EXPECT_NEAR(GridLayoutRuleset::GetSagaRuleset(3, 10, 20.0f).CellScale, 7.1f / 8.5f * 0.85f, 1e-5f);
    // So large that the fit falls below 0.4: the floor, even though the board overflows.
    const GridLayoutRuleset floor = GridLayoutRuleset::GetSagaRuleset(40, 8, 5.0f);
    // The floor applies to the fit factor and not to the cell scale: 0.4 * 0.85 = 0.34.
    EXPECT_FLOAT_EQ(floor.CellScale, 0.34f);
    // At the floor, 40 columns take 39 * 0.3264 + 0.34, about 13.07 units, so callers cannot count
    // on the board fitting.
    EXPECT_GT(floor.GetContentWidth(40), 5.0f);
    // No room at all is the same floor, not a division by zero.
    EXPECT_FLOAT_EQ(GridLayoutRuleset::GetSagaRuleset(4, 4, 0.0f).CellScale, 0.34f);
}

TEST(GridLayoutRuleset, ContentExtentAndBackgroundOffset) {
    const GridLayoutRuleset& tall = GridLayoutRuleset::TALL;
    // Five cells have four steps between their centres plus one full cell, half at either end. A
    // single cell has no step at all, hence the plain 1.0 below.
    EXPECT_FLOAT_EQ(tall.GetContentWidth(5), 0.96f * 4 + 1.0f);
    EXPECT_FLOAT_EQ(tall.GetContentHeight(1), 1.0f);
    // Half the difference between the two vertical paddings: (0.1305 - 0.1845) / 2 = -0.027. The
    // offset would be zero if they were equal.
    EXPECT_FLOAT_EQ(tall.GetBackgroundCenterYOffset(), (0.1305f - 0.1845f) * 0.5f);
}

namespace {

// Word i repeats the i-th letter from A, so the words differ from each other and a changed order
// is noticed. The count should stay within 26 to remain letters.
std::vector<std::u16string> Words(int count, size_t length = 4) {
    std::vector<std::u16string> words;
    for (int i = 0; i < count; ++i) words.emplace_back(length, static_cast<char16_t>(u'A' + i));
    return words;
}

}  // namespace

TEST(TargetWordTileLayoutSolver, SplitsLongListsIntoTwoColumns) {
    struct Case {
        int words;
        std::vector<size_t> columnSizes;
    };
    // Nine words still share one column and the tenth causes the split. With an odd count the
    // first column takes the extra word, as 11 gives 6 and 5.
    const Case cases[] = {{1, {1}}, {9, {9}}, {10, {5, 5}}, {11, {6, 5}}, {20, {10, 10}}};
    for (const Case& c : cases) {
        const auto words = Words(c.words);
        const auto result = TargetWordTileLayoutSolver::Solve(words, 10, 10, 0.1f, 0.1f, 0.5f, 1.0f, 0.2f);
        ASSERT_TRUE(result.has_value());
        std::vector<size_t> sizes;
        for (const auto& column : result->ColumnWords()) sizes.push_back(column.size());
        EXPECT_EQ(sizes, c.columnSizes) << c.words << " words";
        EXPECT_EQ(result->ColumnWords().front().front(), words.front()) << "order kept";
        EXPECT_EQ(result->ColumnCount(), static_cast<int>(c.columnSizes.size()));
        // The first column is never the shorter one, so its size is the number of rows.
        EXPECT_EQ(result->RowCount(), static_cast<int>(c.columnSizes.front()));
    }
    // No words means no result at all, not a layout with zero columns, so callers have to test the
    // optional.
    EXPECT_FALSE(TargetWordTileLayoutSolver::Solve({}, 10, 10, 0.1f, 0.1f, 0.5f, 1.0f, 0.2f).has_value());
}

TEST(TargetWordTileLayoutSolver, TileIsTheSmallestOfWidthHeightAndMaximum) {
    // One column, longest word 5: width fit (6 - 0.4 - 4 * 0.1) / 5 = 1.04; height fit for 3 rows
    // (10 - 0.4 - 2 * 0.2) / 3 = 3.07; the maximum 0.9 wins.
    const std::vector<std::u16string> words{u"ABC", u"ABCDE", u"AB"};
    EXPECT_FLOAT_EQ(TargetWordTileLayoutSolver::Solve(words, 6, 10, 0.1f, 0.2f, 0.5f, 0.9f, 0.2f)->TileSize(), 0.9f);
    // Same words and area as above with the maximum raised to 5, which lets the width fit of 1.04
    // decide.
    EXPECT_NEAR(TargetWordTileLayoutSolver::Solve(words, 6, 10, 0.1f, 0.2f, 0.5f, 5.0f, 0.2f)->TileSize(), 1.04f, 1e-5f);
    // Now the area is wide and low, so the height decides: (2 - 0.4 - 0.4) / 3 = 0.4. The first
    // 0.4 is the padding on both sides and the second is two row gaps of 0.2.
    EXPECT_NEAR(TargetWordTileLayoutSolver::Solve(words, 60, 2, 0.1f, 0.2f, 0.5f, 5.0f, 0.2f)->TileSize(),
                (2.0f - 0.4f - 0.4f) / 3.0f, 1e-5f);

    // Two columns: lengths 4 + 6 = 10 share the width with one column gap.
    auto two = Words(10);
    // Ten words split into five and five, so index 7 falls in the second column and makes its
    // longest word six letters.
    two[7] = u"ABCDEF";
    const auto result = TargetWordTileLayoutSolver::Solve(two, 12, 100, 0.1f, 0.2f, 0.5f, 5.0f, 0.0f);
    // The eight letter gaps are 3 in the first column and 5 in the second. With no padding this
    // gives (12 - 0.8 - 0.5) / 10 = 1.07, and the height of 100 is too large to matter.
    EXPECT_NEAR(result->TileSize(), (12.0f - 8 * 0.1f - 0.5f) / 10.0f, 1e-5f);
}

TEST(TargetWordTileLayoutResult, PlacesWordsFromTheBlockTopCentre) {
    const TargetWordTileLayoutResult result(1.0f, 0.1f, 0.2f, 0.5f, 2, 2, {{u"ABC", u"AB"}, {u"ABCD"}});
    // Column widths 3 + 0.2 = 3.2 and 4 + 0.3 = 4.3; block 3.2 + 0.5 + 4.3 = 8.
    EXPECT_FLOAT_EQ(result.GetWordTopLeft(0, 0).x, -4.0f);
    // The second column starts after the first column's width and the gap: -4 + 3.2 + 0.5 = -0.3.
    EXPECT_FLOAT_EQ(result.GetWordTopLeft(1, 0).x, -4.0f + 3.2f + 0.5f);
    // Rows go downwards from 0, each by the tile size plus the row gap: 1.0 + 0.2. The block
    // height below has no gap after its last row, so two rows make 2.2.
    EXPECT_FLOAT_EQ(result.GetWordTopLeft(0, 1).y, -1.2f);
    EXPECT_FLOAT_EQ(result.LetterStep(), 1.1f);
    EXPECT_FLOAT_EQ(result.BlockHeight(), 2.2f);
    EXPECT_EQ(TargetWordTileLayoutResult::GetMaxWordLength({}), 0);
}

namespace {

struct Group {
    int WordLength;
    float Width;
};

// The layout reads a group only through these two functions, which is why a bare struct can be
// packed here.
const SagaTargetWordRowLayout::Accessors<Group> READ{[](const Group& g) { return g.WordLength; },
                                                     [](const Group& g) { return g.Width; }};

// Returns the word lengths row by row, for easy comparison. The groups come in by reference
// because the rows hold pointers to them. The row list starts with a null entry, which the loop
// below would dereference if BuildRows did not clear the list.
std::vector<std::vector<int>> Pack(std::vector<Group>& groups, float availableWidth, float gap = 0.1f) {
    std::vector<Group*> pointers;
    for (auto& g : groups) pointers.push_back(&g);
    std::vector<std::vector<Group*>> rows{{nullptr}};  // cleared first
    SagaTargetWordRowLayout::BuildRows(pointers, availableWidth, gap, rows, READ);
    std::vector<std::vector<int>> lengths;
    for (const auto& row : rows) {
        lengths.emplace_back();
        for (const Group* g : row) lengths.back().push_back(g->WordLength);
    }
    return lengths;
}

}  // namespace

TEST(SagaTargetWordRowLayout, PacksByLetterLimitAndWidth) {
    std::vector<Group> byLetters{{5, 1}, {5, 1}, {4, 1}};
    EXPECT_EQ(Pack(byLetters, 100), (std::vector<std::vector<int>>{{5, 5}, {4}})) << "5 + 5 + 4 would pass 13";

    std::vector<Group> byWidth{{3, 2}, {3, 2}, {3, 2}};
    // Two groups take 2 + 0.1 + 2 = 4.1 and fit in 4.15; a third would need 6.2. Nine letters are
    // under the limit, so the width alone decides.
    EXPECT_EQ(Pack(byWidth, 4.15f), (std::vector<std::vector<int>>{{3, 3}, {3}}));

    // The first group breaks both limits, with 14 letters and a width of 50. Refusing it would
    // leave it without a row.
    std::vector<Group> oversized{{14, 50}, {2, 1}};
    EXPECT_EQ(Pack(oversized, 10), (std::vector<std::vector<int>>{{14}, {2}})) << "a row's first group is always taken";

    std::vector<Group> none;
    EXPECT_TRUE(Pack(none, 10).empty());
}

TEST(SagaTargetWordRowLayout, RebalancesALoneLastGroup) {
    // 3 + 3 + 3 fill a row of width 3.25; the fourth group is alone and takes the third along.
    std::vector<Group> fits{{3, 1}, {3, 1}, {3, 1}, {3, 1}};
    // Three groups take 3 + 2 * 0.1 = 3.2. After the move both rows hold two groups and are 2.1
    // wide.
    EXPECT_EQ(Pack(fits, 3.25f), (std::vector<std::vector<int>>{{3, 3}, {3, 3}}));

    // The moved pair would pass 13 letters: kept as 3 + 1.
    std::vector<Group> tooLong{{3, 1}, {3, 1}, {7, 1}, {7, 1}};
    // The first row has exactly 3 + 3 + 7 = 13 letters, which is still allowed, while the pair 7 +
    // 7 = 14 is not.
    EXPECT_EQ(Pack(tooLong, 3.25f), (std::vector<std::vector<int>>{{3, 3, 7}, {7}}));

    // The pair would be wider than the area: kept.
    std::vector<Group> tooWide{{2, 1}, {2, 1}, {2, 1}, {2, 2.5f}};
    // The pair would take 1 + 0.1 + 2.5 = 3.6, more than 3.25.
    EXPECT_EQ(Pack(tooWide, 3.25f), (std::vector<std::vector<int>>{{2, 2, 2}, {2}}));

    // Only a first row of at least three is split.
    std::vector<Group> two{{5, 1}, {5, 1}, {5, 1}};
    // Taking one group from a row of two would only move the lone group to the row above.
    EXPECT_EQ(Pack(two, 100), (std::vector<std::vector<int>>{{5, 5}, {5}}));
}
