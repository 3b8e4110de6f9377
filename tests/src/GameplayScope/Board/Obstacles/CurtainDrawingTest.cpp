// The curtain drawing on the real gameplay scope: taken from the pool under the grid, drawn above
// the tiles, counting down with the collected words, opening, and given back with the level.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/UI/VorelText.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleVisualController.h"
#include "GameplayScope/Board/Obstacles/CurtainPieceView.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/support/GameplayTestApp.h"

namespace {

// Starts the test app on a data folder of its own and creates a Campaign scope in it; a test then
// builds a level in code and hands it to Start. The app owns the scope, so the raw _scope pointer
// must not be used once _app is reset.
class CurtainDrawingTest : public ::testing::Test {
protected:
    // Used both as the saved current level and as the index given to StartGame, so the two agree.
    static constexpr int LEVEL_INDEX = 30;

    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Ids are reused, so a folder left by an earlier run is deleted first.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_curtain_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // scope; TearDown still follows.
        ASSERT_TRUE(_app->IsStarted());
        _app->App().GetDataScope()->SetCurrentLevel(LEVEL_INDEX);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
    }
    void TearDown() override {
        // The app goes first, so it no longer uses the folder when that is deleted.
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    // Can be called again on the same scope, which is how the first test moves on to a level
    // without curtains.
    void Start(const LevelData& level) {
        _scope->GetGameManager().StartGame(LEVEL_INDEX, level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    }

    std::vector<CurtainObstacleVisualController*> ShownDrawings() const {
        // Searches below the grid object alone, so a drawing moved elsewhere, as when it returns
        // to the pool, does not count. Without a grid the list is empty.
        engine::GameObject* grid =
            _scope->GetGridManager().BoardContext()->GetGameObject().FindChild(GridManager::GRID_OBJECT_NAME);
        return grid != nullptr ? grid->GetComponentsInChildren<CurtainObstacleVisualController>()
                               : std::vector<CurtainObstacleVisualController*>{};
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    GameplayScope* _scope = nullptr;
};

TEST_F(CurtainDrawingTest, TheDrawingCoversItsColumnCountsDownOpensAndGoesBackWithTheLevel) {
    // Rows bottom first: ABC, DEF. The curtain hides C and F until two words are found.
    LevelData level = testsupport::MakeBoardLevel(3, 2, u"ABC,DEF", {u"AB", u"DE", u"CF"}, {}, {}, 78);
    auto curtain = std::make_unique<CurtainObstacleData>();
    curtain->Id = 1;
    curtain->RequiredWords = 2;
    // Both cells are in column 2, rows 0 and 1. AB and DE can be traced without them and are the
    // two words needed; CF lies wholly under the curtain and has to wait until it opens.
    curtain->Cells = std::vector<ObstacleCellData>{{2, 0}, {2, 1}};
    // The obstacle list is optional and starts out unset here, so it must be created before
    // anything is added.
    level.Obstacles.emplace();
    level.Obstacles->push_back(std::move(curtain));
    Start(level);
    _app->Steps(30);

    auto drawings = ShownDrawings();
    ASSERT_EQ(drawings.size(), 1u);
    // Still read after the curtain has opened, which relies on the drawing being hidden then and
    // not destroyed.
    CurtainObstacleVisualController& view = *drawings.front();
    ASSERT_NE(view.GetCurtainObstacle(), nullptr);
    EXPECT_EQ(view.GetCurtainObstacle()->Id(), 1);
    EXPECT_EQ(view.TilePieceViews().size(), 3u) << "two caps and the straight between";
    EXPECT_EQ(view.AmountText()->GetText(), "2");

    // The counter sits between the two covered tiles, in world space.
    GridManager& grid = _scope->GetGridManager();
    const engine::Vector3 low = grid.GetCellWorldPosition({2, 0});
    const engine::Vector3 high = grid.GetCellWorldPosition({2, 1});
    const engine::Vector3 panel = view.GetAmountPanelWorldPosition();
    EXPECT_NEAR(panel.x, low.x, 1e-3f);
    // Halfway between the two covered cells, so the counter is centred on the curtain whatever the
    // cell spacing.
    EXPECT_NEAR(panel.y, (low.y + high.y) / 2, 1e-3f);

    // Above every tile renderer, on the board's layer.
    int highestTileOrder = -1000;
    for (const engine::ui::SpriteRenderer* r :
         grid.GetTileView({0, 0})->GetGameObject().GetComponentsInChildren<engine::ui::SpriteRenderer>(true)) {
        highestTileOrder = std::max(highestTileOrder, r->SortingOrder());
    }
    for (const CurtainPieceView* piece : view.TilePieceViews()) {
        // Sorting orders compare only within one layer, so the layer has to match before the
        // higher order below means anything.
        EXPECT_EQ(piece->PieceSpriteRenderer()->SortingLayerName(), grid.BoardSortingLayerName());
        EXPECT_GT(piece->PieceSpriteRenderer()->SortingOrder(), highestTileOrder);
    }

    ObstacleService& obstacles = *_scope->GetDependencyInjector().GetDependency<ObstacleService>();
    int disappeared = 0;
    // Counts the events, so the check for exactly 1 fails both for a curtain that never reports
    // its opening and for one that reports it twice.
    obstacles.OnCurtainDisappear.SubscribeForever([&](const CurtainObstacle&) { ++disappeared; });

    // From A to B along row 0. One of the two words is found, so the counter drops from 2 to 1 and
    // the covered C stays hidden.
    _app->Drag({{0, 0}, {1, 0}});
    _app->Steps(60);
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));
    EXPECT_EQ(view.AmountText()->GetText(), "1");
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());
    EXPECT_FALSE(_app->Tile(2, 0)->VisualsActive());

    _app->Drag({{0, 1}, {1, 1}});
    // The second word takes the counter to 0. The wait is longer than after the first word because
    // the open animation has to end before the drawing is hidden.
    _app->Steps(90);
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"DE"));
    EXPECT_FALSE(view.GetGameObject().ActiveSelf()) << "hidden once the open animation ended";
    EXPECT_EQ(disappeared, 1);
    EXPECT_TRUE(_app->Tile(2, 0)->VisualsActive());
    EXPECT_TRUE(_app->Tile(2, 1)->VisualsActive());
    EXPECT_TRUE(ShownDrawings().empty());

    // The next level without curtains leaves no drawing on the board.
    Start(testsupport::MakeBoardLevel(3, 1, u"ABC", {u"AB", u"BC"}, {}, {}, 79));
    _app->Steps(10);
    EXPECT_TRUE(ShownDrawings().empty());
    // The service must forget its curtains as well; a drawing gone from the board does not prove
    // that.
    EXPECT_TRUE(obstacles.CurtainObstacles().empty());
}

TEST_F(CurtainDrawingTest, TheCurtainCountTutorialRaisesTheDrawingWithItsCircleInTheSelectionColour) {
    // The count step was reached before: it comes back at level start on the closed curtain.
    _app->App().GetDataScope()->UpdatePlayerConfig(PlayerConfigKeyConstants::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, 1);
    LevelData level = testsupport::MakeBoardLevel(3, 1, u"ABC", {u"AB", u"BC"}, {}, {}, 80);
    auto curtain = std::make_unique<CurtainObstacleData>();
    curtain->Id = 4;
    curtain->RequiredWords = 1;
    // Covers C alone. AB stays free, and no word is collected in this test, so the curtain is
    // still closed when the tutorial is checked.
    curtain->Cells = std::vector<ObstacleCellData>{{2, 0}};
    level.Obstacles.emplace();
    level.Obstacles->push_back(std::move(curtain));
    Start(level);
    _app->Steps(30);

    TutorialManager& tutorial = *_scope->GetDependencyInjector().GetDependency<TutorialManager>();
    ASSERT_TRUE(tutorial.IsCurtainCountStepActive());
    auto drawings = ShownDrawings();
    ASSERT_EQ(drawings.size(), 1u);
    CurtainObstacleVisualController& view = *drawings.front();
    const engine::ui::SpriteRenderer& circle = *view.TutorialCircleSpriteRenderer();
    EXPECT_TRUE(circle.GetGameObject().ActiveInHierarchy());
    // Taken from the grid, not written as a fixed colour, so the check follows whichever selection
    // colour the level uses. Alpha is left out of the comparison.
    const engine::ui::Color expected = _scope->GetGridManager().GetSelectionColor().BaseColor;
    EXPECT_FLOAT_EQ(circle.GetColor().r, expected.r);
    EXPECT_FLOAT_EQ(circle.GetColor().g, expected.g);
    EXPECT_FLOAT_EQ(circle.GetColor().b, expected.b);
    for (const CurtainPieceView* piece : view.TilePieceViews()) {
        // While the step is active the pieces sit on a higher layer than the board; closing the
        // step must put them back, or the curtain would stay above everything drawn between the
        // two.
        EXPECT_EQ(piece->PieceSpriteRenderer()->SortingLayerName(), "UpperOverlay");
    }

    // Calls the button's handler directly, so no tap on the screen is needed; the steps after it
    // give the tutorial time to close.
    tutorial.OnTutorialGotItClicked();
    _app->Steps(30);
    EXPECT_FALSE(circle.GetGameObject().ActiveSelf());
    for (const CurtainPieceView* piece : view.TilePieceViews()) {
        EXPECT_EQ(piece->PieceSpriteRenderer()->SortingLayerName(), "Board");
    }
}

}  // namespace
