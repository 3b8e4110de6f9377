/*
 * Checks how a board of filled and empty cells becomes outline pieces, and how the board itself is
 * built from level data or text rows. A layout answers whether a cell is filled; the lookup turns
 * the cells around a grid corner into a mask, and the mask into a tile and perhaps a shadow. Cell
 * (0, 0) is at the bottom left and y grows upwards, whichever order the source rows come in. The
 * lookup tests build their boards through one helper and read corners through another, while the
 * layout tests call the factories directly to see their results and logged errors.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayScope/SagaBoard/SagaBoardLayout.h"
#include "GameplayScope/SagaBoard/SagaBoardTileLookup.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

using Tile = SagaBoardTileType;
using Shadow = SagaBoardShadowType;

// Rows are given as they look on screen, so the last string becomes y = 0, and '.' marks an empty
// cell.
SagaBoardLayout FromRows(std::vector<std::u16string> rowsTopFirst) {
    std::optional<SagaBoardLayout> layout;
    EXPECT_TRUE(SagaBoardLayout::TryCreateFromRows(rowsTopFirst, u'.', layout));
    return *layout;
}

// What the lookup says about one corner. A mask of 0 leaves the tile at Full with rotation 0, the
// same as a fully surrounded corner, so only the mask tells outside from inside.
struct Piece {
    int mask;
    SagaBoardTileRule tile;
    bool hasShadow;
    SagaBoardShadowRule shadow;
};

// Corners lie on grid lines, not on cells, so a board of w x h cells has (w + 1) x (h + 1) of
// them. Corner (cx, cy) is the lower-left corner of cell (cx, cy).
Piece At(const SagaBoardLayout& layout, int cx, int cy) {
    Piece piece{};
    piece.mask = SagaBoardTileLookup::GetNeighborMask(layout, cx, cy);
    SagaBoardTileLookup::TryGetTileRule(piece.mask, piece.tile);
    piece.hasShadow = SagaBoardTileLookup::TryGetShadowRule(piece.mask, piece.shadow);
    return piece;
}

}  // namespace

// Covers the whole range 1 to 15. Bits 1 and 2 are the cells below right and below left of the
// corner, 4 and 8 those above right and above left. A shadow appears where an upper cell is filled
// and the one directly beneath it is empty: 13 (1 + 4 + 8) has one on its left side, while 7 (1 +
// 2 + 4) has none.
TEST(SagaBoardTileLookup, EveryMaskHasItsTileAndShadow) {
    struct Case {
        int mask;
        SagaBoardTileRule tile;
        std::optional<SagaBoardShadowRule> shadow;
    };
    const Case cases[] = {
        {1, {Tile::OuterCorner, 0}, std::nullopt},
        {2, {Tile::OuterCorner, 270}, std::nullopt},
        {3, {Tile::Edge, 0}, std::nullopt},
        {4, {Tile::OuterCorner, 90}, SagaBoardShadowRule{Shadow::OuterCorner, true}},
        {5, {Tile::Edge, 90}, std::nullopt},
        {6, {Tile::Diagonal, 270}, SagaBoardShadowRule{Shadow::InnerCorner, false}},
        {7, {Tile::InnerCorner, 90}, std::nullopt},
        {8, {Tile::OuterCorner, 180}, SagaBoardShadowRule{Shadow::OuterCorner, false}},
        {9, {Tile::Diagonal, 0}, SagaBoardShadowRule{Shadow::InnerCorner, true}},
        {10, {Tile::Edge, 270}, std::nullopt},
        {11, {Tile::InnerCorner, 0}, std::nullopt},
        {12, {Tile::Edge, 180}, SagaBoardShadowRule{Shadow::Edge, false}},
        {13, {Tile::InnerCorner, 180}, SagaBoardShadowRule{Shadow::InnerCorner, true}},
        {14, {Tile::InnerCorner, 270}, SagaBoardShadowRule{Shadow::InnerCorner, false}},
        {15, {Tile::Full, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        // No row in the table uses 45 degrees, so a lookup that returned true without writing its
        // result would fail the comparison.
        SagaBoardTileRule tile(Tile::Diagonal, 45);
        ASSERT_TRUE(SagaBoardTileLookup::TryGetTileRule(c.mask, tile)) << c.mask;
        EXPECT_EQ(tile, c.tile) << "mask " << c.mask;
        SagaBoardShadowRule shadow(Shadow::InnerCorner, true);
        EXPECT_EQ(SagaBoardTileLookup::TryGetShadowRule(c.mask, shadow), c.shadow.has_value()) << "mask " << c.mask;
        // A mask without a shadow must still overwrite the output with Edge and false, not leave
        // the starting value in place.
        EXPECT_EQ(shadow, c.shadow.value_or(SagaBoardShadowRule(Shadow::Edge, false))) << "mask " << c.mask;
    }
}

TEST(SagaBoardTileLookup, UnsupportedMasksGiveNoPiece) {
    // -1 and 255 have their low four bits set, so a lookup that merely masked its input would take
    // them for 15 and return a full tile. 16 is the first value past the valid range.
    for (int mask : {0, -1, 16, 255, 1 << 30}) {
        SagaBoardTileRule tile(Tile::Diagonal, 90);
        EXPECT_FALSE(SagaBoardTileLookup::TryGetTileRule(mask, tile)) << mask;
        EXPECT_EQ(tile, SagaBoardTileRule(Tile::Full, 0)) << mask;
        SagaBoardShadowRule shadow(Shadow::InnerCorner, true);
        EXPECT_FALSE(SagaBoardTileLookup::TryGetShadowRule(mask, shadow)) << mask;
        EXPECT_EQ(shadow, SagaBoardShadowRule(Shadow::Edge, false)) << mask;
    }
}

// Each corner sees the same cell from a different side, which gives each bit on its own. From (0,
// 0) the cell is above right, so the mask is 4; from (1, 1) it is below left, so the mask is 2.
// Only the two bottom corners have empty space under the cell and cast a shadow.
TEST(SagaBoardTileLookup, SingleCellHasFourOuterCornersShadowedBelow) {
    const SagaBoardLayout layout = FromRows({u"X"});
    const Piece bottomLeft = At(layout, 0, 0), bottomRight = At(layout, 1, 0);
    const Piece topLeft = At(layout, 0, 1), topRight = At(layout, 1, 1);
    EXPECT_EQ(bottomLeft.mask, 4);
    EXPECT_EQ(bottomLeft.tile, SagaBoardTileRule(Tile::OuterCorner, 90));
    EXPECT_EQ(bottomRight.mask, 8);
    EXPECT_EQ(bottomRight.tile, SagaBoardTileRule(Tile::OuterCorner, 180));
    EXPECT_EQ(topLeft.mask, 1);
    EXPECT_EQ(topLeft.tile, SagaBoardTileRule(Tile::OuterCorner, 0));
    EXPECT_EQ(topRight.mask, 2);
    EXPECT_EQ(topRight.tile, SagaBoardTileRule(Tile::OuterCorner, 270));
    EXPECT_TRUE(bottomLeft.hasShadow);
    EXPECT_TRUE(bottomRight.hasShadow);
    EXPECT_FALSE(topLeft.hasShadow);
    EXPECT_FALSE(topRight.hasShadow);
}

TEST(SagaBoardTileLookup, RectangleAndDiagonalOutlines) {
    // 3 x 2 full rectangle: corners 0..3 x 0..2.
    const SagaBoardLayout rect = FromRows({u"XXX", u"XXX"});
    EXPECT_EQ(At(rect, 1, 1).tile.TileType, Tile::Full);
    EXPECT_EQ(At(rect, 2, 1).tile.TileType, Tile::Full);
    // Both cells above are filled and both below are off the board: 4 + 8 = 12.
    EXPECT_EQ(At(rect, 1, 0).tile, SagaBoardTileRule(Tile::Edge, 180)) << "bottom side";
    EXPECT_TRUE(At(rect, 1, 0).hasShadow);
    EXPECT_EQ(At(rect, 1, 2).tile, SagaBoardTileRule(Tile::Edge, 0)) << "top side";
    EXPECT_EQ(At(rect, 0, 1).tile, SagaBoardTileRule(Tile::Edge, 90)) << "left side";
    EXPECT_EQ(At(rect, 3, 1).tile, SagaBoardTileRule(Tile::Edge, 270)) << "right side";
    for (auto [cx, cy] : {std::pair{0, 0}, {3, 0}, {0, 2}, {3, 2}}) {
        EXPECT_EQ(At(rect, cx, cy).tile.TileType, Tile::OuterCorner) << cx << "," << cy;
    }
    // Cells off the board count as empty, so corners outside it can be queried without a bounds
    // check.
    EXPECT_EQ(At(rect, 5, 5).mask, 0) << "far outside";

    // Cells touching only at a corner.
    const SagaBoardLayout diagonal = FromRows({u".X", u"X."});
    // The cell above right gives 4 and the one below left gives 2.
    EXPECT_EQ(At(diagonal, 1, 1).mask, 6);
    EXPECT_EQ(At(diagonal, 1, 1).tile.TileType, Tile::Diagonal);

    // An L: the inside corner is an inner corner.
    const SagaBoardLayout ell = FromRows({u"X.", u"XX"});
    // Only the cell above right is missing: 1 + 2 + 8 = 11.
    EXPECT_EQ(At(ell, 1, 1).mask, 11);
    EXPECT_EQ(At(ell, 1, 1).tile, SagaBoardTileRule(Tile::InnerCorner, 0));
}

TEST(SagaBoardLayout, BuildsFromLevelRowsBottomFirst) {
    // Level rows run bottom first, the reverse of the text rows, so "AB-" is y = 0 and "C" is y =
    // 1.
    LevelData level = MakeLevel({u"AB-", u"C"}, {u"AB"});
    level.Width = 3;
    std::optional<SagaBoardLayout> layout;
    ASSERT_TRUE(SagaBoardLayout::TryCreateFromLevelData(&level, layout));
    EXPECT_EQ(layout->Width(), 3);
    EXPECT_EQ(layout->Height(), 2);
    EXPECT_EQ(layout->FilledCellCount(), 3);
    EXPECT_TRUE(layout->IsFilled(0, 0));
    EXPECT_TRUE(layout->IsFilled(1, 0));
    EXPECT_FALSE(layout->IsFilled(2, 0)) << "'-' is empty";
    EXPECT_TRUE(layout->IsFilled(0, 1));
    EXPECT_FALSE(layout->IsFilled(1, 1)) << "a short row leaves the rest empty";
    EXPECT_FALSE(layout->IsFilled(-1, 0));
    EXPECT_FALSE(layout->IsFilled(0, 2));

    // Rows and characters past the level's size are ignored.
    LevelData wide = MakeLevel({u"ABCD", u"EF", u"GH"}, {});
    // Cropping to 2 x 2 keeps "AB" and "EF", hence four filled cells.
    wide.Width = 2;
    wide.Height = 2;
    ASSERT_TRUE(SagaBoardLayout::TryCreateFromLevelData(&wide, layout));
    EXPECT_EQ(layout->FilledCellCount(), 4);

    // Empty pieces between commas are kept as empty rows.
    LevelData gap = MakeLevel({u"A", u"", u"B"}, {});
    // The empty middle row must keep its place, otherwise "B" would drop from y = 2 to y = 1.
    ASSERT_TRUE(SagaBoardLayout::TryCreateFromLevelData(&gap, layout));
    EXPECT_TRUE(layout->IsFilled(0, 2));
    EXPECT_FALSE(layout->IsFilled(0, 1));
}

TEST(SagaBoardLayout, TextRowsRunTopFirstAndSkipBlanks) {
    std::optional<SagaBoardLayout> layout;
    // White space takes up a column instead of being trimmed. The tab therefore counts towards the
    // width of 4 and pushes the bottom row's letters to x = 1 to 3.
    ASSERT_TRUE(SagaBoardLayout::TryCreateFromRows({u"X. ", u"\tXXX"}, u'.', layout));
    EXPECT_EQ(layout->Width(), 4);
    EXPECT_EQ(layout->Height(), 2);
    EXPECT_TRUE(layout->IsFilled(0, 1)) << "the first text row is the top";
    EXPECT_FALSE(layout->IsFilled(1, 1));
    EXPECT_FALSE(layout->IsFilled(2, 1)) << "white space is empty";
    EXPECT_FALSE(layout->IsFilled(3, 1)) << "past the row's end";
    EXPECT_FALSE(layout->IsFilled(0, 0));
    EXPECT_TRUE(layout->IsFilled(3, 0));
}

TEST(SagaBoardLayout, RefusesBadInputWithALoggedError) {
    // Must exist before the case list below, because the factory calls run while that list is
    // being built and the loop only inspects what they returned and logged.
    LogCapture log;
    std::optional<SagaBoardLayout> layout;
    struct Case {
        bool ok;
        std::string message;
    };
    const std::vector<bool> five(5, true);
    // 65536 x 65537 is 4295032832, which a 32-bit product would wrap to 65536, so the message also
    // proves that the count is computed in a wider type. Null cells are reported as a count of 0.
    const std::vector<Case> cases = {
        {SagaBoardLayout::TryCreate(3, 2, five, layout), "Saga board filled cell count must equal 6. Got: 5"},
        {SagaBoardLayout::TryCreate(2, 2, nullptr, layout), "Saga board filled cell count must equal 4. Got: 0"},
        {SagaBoardLayout::TryCreate(0, 2, five, layout), "Saga board layout size must be positive. Width: 0, Height: 2"},
        {SagaBoardLayout::TryCreate(65536, 65537, five, layout), "must equal 4295032832. Got: 5"},
        {SagaBoardLayout::TryCreateFromLevelData(nullptr, layout), "Saga board layout requires level data."},
        {SagaBoardLayout::TryCreateFromRows({}, u'.', layout), "Saga board layout requires at least one row."},
        {SagaBoardLayout::TryCreateFromRows({u"", u""}, u'.', layout), "Saga board layout rows are empty."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.ok) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    EXPECT_TRUE(log.Contains("[Error][SagaBoardLayout]"));

    // Errors raised from level data also carry the level id, here 42, so that the broken level can
    // be found from the log.
    LevelData level = MakeLevel({u"AB"}, {}, {}, 42);
    level.Height = -1;
    EXPECT_FALSE(SagaBoardLayout::TryCreateFromLevelData(&level, layout));
    EXPECT_TRUE(log.Contains("Saga board layout size must be positive. Level id: 42, Width: 2, Height: -1"));
    // The height becomes valid again so that the missing letters are the only thing left to
    // refuse.
    level.Height = 1;
    level.Letters.clear();
    EXPECT_FALSE(SagaBoardLayout::TryCreateFromLevelData(&level, layout));
    EXPECT_TRUE(log.Contains("Saga board layout requires letter rows. Level id: 42"));
    // A damaged size far beyond any board is refused before anything is allocated.
    level.Letters = u"AB";
    // Each side is positive, so the size passes the sign check and has to be caught by the upper
    // limit.
    level.Width = 2000000;
    level.Height = 2000000;
    EXPECT_FALSE(SagaBoardLayout::TryCreateFromLevelData(&level, layout));
    EXPECT_TRUE(log.Contains("Saga board layout size is too large. Level id: 42, Width: 2000000, Height: 2000000"));
    EXPECT_FALSE(layout.has_value()) << "a failure leaves no layout";
}
