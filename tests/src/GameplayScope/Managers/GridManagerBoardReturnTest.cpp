// A board given back a share a frame: from the frame its views are let go of none of its tiles
// draws while the board a save reads still stands, and whatever comes next (the shares stepped out, the same board again, the next level's views taken
// ahead, everything at once, a level start cut short, a collect still playing) every cell and tile
// view ends idle in its pool, none lost and none made anew.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "engine/scene/Scene.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"
#include "tests/support/ScreenCheck.h"

namespace {

class GridManagerBoardReturnTest : public gridtest::GridFixture {
protected:
    ObjectPool<WordCellVisualController>& CellPool() {
        return *BoardObjectPools::PoolFor<WordCellVisualController>(_scope->_pools);
    }
    ObjectPool<WordLetterVisualController>& TilePool() {
        return *BoardObjectPools::PoolFor<WordLetterVisualController>(_scope->_pools);
    }
    static size_t TileViews() { return engine::Scene::FindObjectsOfType<WordLetterVisualController>(true).size(); }
    static size_t CellViews() { return engine::Scene::FindObjectsOfType<WordCellVisualController>(true).size(); }
    static size_t TilesDrawn() { return testsupport::ScreenCheck::Capture().AreasOf<WordLetterVisualController>("tile").size(); }
    // A frame while the last board's views go back: none of its tiles may show.
    void ReturnFrame(const std::string& what) {
        Frames(1);
        if (Grid().AreBoardViewsReturning() || !_rebuilt) {
            EXPECT_EQ(TilesDrawn(), 0u) << what << ": a tile of the board let go of shows";
        }
    }
    bool _rebuilt = false;  // a board was built again since the last was let go of
    void StepAllShares(const std::string& what) {
        while (Grid().StepReturnBoardObjects()) ReturnFrame(what);
        ReturnFrame(what);
    }
};

TEST_F(GridManagerBoardReturnTest, EveryViewOfABoardGivenBackASharePerFrameEndsInItsPoolWhateverComesNext) {
    const LevelData level = LargeLevelWithHole();
    ASSERT_GT(11 * 12 - 6, GridManager::BOARD_VIEWS_PER_FRAME);
    size_t shown = 0;  // the tiles on some word's path, which the board draws

    const struct {
        const char* name;
        std::function<void()> before;  // with the board standing
        std::function<void()> after;   // once it was let go of
    } cases[] = {
        {"every share stepped out", nullptr, [&] { StepAllShares("stepped"); }},
        {"the same board built again after one share", nullptr,
         [&] {
             EXPECT_TRUE(Grid().StepReturnBoardObjects());
             ReturnFrame("one share");
             _scope->Build(level);
             _rebuilt = true;
             EXPECT_FALSE(Grid().AreBoardViewsReturning());
             Frames(2);
             EXPECT_EQ(TilesDrawn(), shown) << "the board built again shows its tiles once";
         }},
        {"the next level's views taken after one share", nullptr,
         [&] {
             EXPECT_TRUE(Grid().StepReturnBoardObjects());
             ReturnFrame("one share");
             Grid().BeginBoardViews(level);
             while (Grid().StepBoardViews()) ReturnFrame("views taken ahead");
             _scope->Build(level);
             _rebuilt = true;
             Frames(2);
             EXPECT_EQ(TilesDrawn(), shown);
         }},
        {"the rest given back at once", nullptr,
         [&] {
             EXPECT_TRUE(Grid().StepReturnBoardObjects());
             Grid().ReturnBoardObjects();
         }},
        {"a level start cut short",
         [&] {
             Grid().ReturnBoardObjects();
             Grid().BeginBoardViews(level);
             EXPECT_TRUE(Grid().StepBoardViews());
             Frames(1);
         },
         [&] { StepAllShares("views taken ahead given back"); }},
        {"a collect still playing",
         [&] {
             _scope->Collect(level.TargetWords->front().Word);
             Frames(2);
         },
         [&] { StepAllShares("mid-collect"); }},
        {"let go of twice", nullptr,
         [&] {
             Grid().BeginReturnBoardObjects();
             StepAllShares("twice");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _scope->Build(level);
        Frames(1);
        RunFor(0.4f);
        shown = TilesDrawn();
        ASSERT_GT(shown, 0u) << "the board shows before it is given back";
        // The pools grew to one board's worth the first time; no sequence may need more.
        const size_t tileViews = TileViews();
        const size_t cellViews = CellViews();
        if (c.before) c.before();
        _rebuilt = false;
        const bool standing = Grid().Grid() != nullptr;
        Grid().BeginReturnBoardObjects();
        if (standing) {
            ASSERT_NE(Grid().Grid(), nullptr) << "the board a save reads went before its views";
            const LevelProgressSaveData saved = Grid().CaptureSaveData(3);
            ASSERT_TRUE(saved.Letters.has_value());
            EXPECT_EQ(saved.Letters->size(), static_cast<size_t>(11 * 12 - 6));
        }
        ReturnFrame(c.name);
        c.after();
        Grid().ReturnBoardObjects();

        EXPECT_FALSE(Grid().AreBoardViewsReturning());
        EXPECT_FALSE(Grid().AreBoardViewsPending());
        EXPECT_EQ(TileViews(), tileViews) << "tile views made anew or lost";
        EXPECT_EQ(CellViews(), cellViews) << "cell views made anew or lost";
        EXPECT_EQ(TilePool().IdleCount(), tileViews) << "a tile view is not back in its pool";
        EXPECT_EQ(CellPool().IdleCount(), cellViews) << "a cell view is not back in its pool";
        const engine::GameObject* gridObject = engine::GameObject::Find(GridManager::GRID_OBJECT_NAME);
        ASSERT_NE(gridObject, nullptr);
        EXPECT_EQ(gridObject->GetComponentsInChildren<WordCellVisualController>(true).size(), 0u);
    }
}

}  // namespace
