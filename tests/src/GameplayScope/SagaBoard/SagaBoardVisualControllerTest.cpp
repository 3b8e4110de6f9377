// The saga board background places the lookup's piece at every corner of the cell outline.
#include <gtest/gtest.h>

#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/SagaBoard/SagaBoardVisualController.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

LevelData Level(int width, int height, const char16_t* letters) {
    LevelData level;
    level.Id = 7;
    level.Width = width;
    level.Height = height;
    level.Letters = letters;
    return level;
}

class SagaBoardVisualControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Tweens::Clear();
        _ruleset = GridLayoutRuleset::GetSagaRuleset(3, 3, 100.0f);
        _view = &SagaBoardVisualController::CreateInstance(engine::GameObject::Create("WordGrid"));
    }
    void TearDown() override {
        engine::Tweens::Clear();
        EngineFixture::TearDown();
    }
    GridLayoutRuleset _ruleset;
    SagaBoardVisualController* _view = nullptr;
};

TEST_F(SagaBoardVisualControllerTest, SingleCellGetsFourOuterCornersShadowedBelow) {
    _view->Initialize(Level(1, 1, u"A"), _ruleset);
    struct Expected {
        int cx, cy, mask;
        float rotation;
        bool shadow;
    };
    const Expected expected[] = {
        {0, 0, 4, 90.0f, true}, {1, 0, 8, 180.0f, true}, {0, 1, 1, 0.0f, false}, {1, 1, 2, 270.0f, false}};
    const auto& pieces = _view->PlacedPieces();
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].CornerX, expected[i].cx) << i;
        EXPECT_EQ(pieces[i].CornerY, expected[i].cy) << i;
        EXPECT_EQ(pieces[i].NeighborMask, expected[i].mask) << i;
        EXPECT_EQ(pieces[i].Tile.TileType, SagaBoardTileType::OuterCorner) << i;
        EXPECT_FLOAT_EQ(pieces[i].Tile.RotationZ, expected[i].rotation) << i;
        EXPECT_EQ(pieces[i].HasShadow, expected[i].shadow) << i;
    }
    // The outline's top is the cell's upper edge, half a step above its centre.
    EXPECT_NEAR(_view->GetBackgroundTopWorldY(), _ruleset.CellStep.y / 2.0f, 1e-5f);
}

TEST_F(SagaBoardVisualControllerTest, RowsShapeTheOutlineAndBadLevelsLeaveItEmpty) {
    // Bottom row "AB", top row "-C": an inner corner where the L bends, nothing at the gap.
    _view->Initialize(Level(2, 2, u"AB,-C"), _ruleset);
    int full = 0;
    int inner = 0;
    for (const auto& piece : _view->PlacedPieces()) {
        full += piece.Tile.TileType == SagaBoardTileType::Full ? 1 : 0;
        inner += piece.Tile.TileType == SagaBoardTileType::InnerCorner ? 1 : 0;
        EXPECT_NE(piece.NeighborMask, 0);
    }
    EXPECT_EQ(_view->PlacedPieces().size(), 8u);  // 9 corners, the gap's top-left corner empty
    EXPECT_EQ(full, 0);
    EXPECT_EQ(inner, 1);

    // The win fades it out and calls both callbacks; a new level starts from a clean outline.
    int fadeDone = 0;
    int done = 0;
    _view->PlayLevelWinAnimation([&] { ++fadeDone; }, [&] { ++done; });
    Frames(40);
    EXPECT_EQ(fadeDone, 1);
    EXPECT_EQ(done, 1);

    _view->Initialize(Level(0, 2, u"AB"), _ruleset);
    EXPECT_TRUE(_view->PlacedPieces().empty());
    EXPECT_EQ(_view->RendererCount(), 0);
    _view->Initialize(Level(2, 1, u"A"), _ruleset);  // a short row leaves its missing cell open
    EXPECT_EQ(_view->PlacedPieces().size(), 4u);
}

}  // namespace
