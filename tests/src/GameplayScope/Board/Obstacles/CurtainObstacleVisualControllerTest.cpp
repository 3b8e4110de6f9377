/*
 * Runs a curtain obstacle and its visual controller on a small board and compares the resulting
 * scene objects with expected names, positions, scales, colours and callback times. In the fixture
 * tests SetUp joins the view to the curtain, the grid and then the curtain are initialized, and
 * the test acts on the curtain or directly on the view. Animations move only when a test steps the
 * tween clock through Advance, so a check made without it sees what a call did at once. The tile
 * lookup and open timing tests call static functions and need no board.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleVisualController.h"
#include "GameplayScope/Board/Obstacles/CurtainPieceView.h"
#include "GameplayScope/Board/Obstacles/CurtainTileLookup.h"
#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/BoardFixtures.h"

namespace {

using engine::ui::SpriteRenderer;
using Controller = CurtainObstacleVisualController;

// The default id of 7 is what the branching-shape test expects to read back in the exception
// message.
std::unique_ptr<CurtainObstacleData> CurtainData(std::vector<ObstacleCellData> cells, int requiredWords = 2, int id = 7) {
    auto data = std::make_unique<CurtainObstacleData>();
    data->Id = id;
    data->RequiredWords = requiredWords;
    data->Type = ObstacleType::Curtain;
    data->Cells = std::move(cells);
    return data;
}

// Edges count as inside, widened by a small margin. Sample points often lie exactly on a cell's
// border, where float rounding could otherwise put them just outside the piece that covers them.
bool Contains(const engine::Rect& r, float x, float y) {
    constexpr float eps = 1e-4f;
    return x >= r.XMin() - eps && x <= r.XMax() + eps && y >= r.YMin() - eps && y <= r.YMax() + eps;
}

// _curtain is declared after _grid, so it is destroyed before the grid whose address it was given.
// The raw pointers own nothing.
class CurtainVisualTest : public EngineFixture {
protected:
    // The base fixture goes first because the objects below are created in the scene it prepares.
    // One view is registered in both roles, as the curtain's view and as its visual controller, so
    // calls through either reach the same object.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Tweens::Clear();
        _board = &engine::GameObject::Create("WordGrid");
        _view = &Controller::CreateInstance(*_board);
        _curtain.SetView(_view);
        _curtain.SetVisualController(_view);
    }
    // Tweens go before the base teardown so that no running animation is left pointing at objects
    // of this test. googletest calls this before the fixture's members are destroyed, so _curtain
    // and _grid still exist here.
    void TearDown() override {
        engine::Tweens::Clear();
        engine::ui::SpriteRegistry::Clear();
        EngineFixture::TearDown();
    }

    // A 6 x 6 board in the given layout, then the curtain over the cells.
    void Build(std::vector<ObstacleCellData> cells, int requiredWords = 2, GridLayoutRuleset ruleset = GridLayoutRuleset::SHORT) {
        const std::u16string row = u"ABCDEF";
        _grid.Initialize(MakeLevel({row, row, row, row, row, row}, {}), ruleset, nullptr, GameMode::Campaign);
        // The data object is a temporary that dies at the end of this statement, so Initialize has
        // to take what it needs from it and keep no reference. The grid must be ready first, since
        // the curtain's cells are placed on it.
        _curtain.Initialize(*CurtainData(std::move(cells), requiredWords), &_grid);
    }

    // Game-clock seconds in small steps, so a callback's time is known to one step.
    void Advance(float seconds) {
        // Rounds to the nearest whole step, because a quotient such as 23.9999 would lose a step
        // if it were cut off. A time that is no multiple of STEP shifts slightly: 0.26 s is 62.4
        // steps, so 62 are run, about 0.258 s.
        const int steps = static_cast<int>(std::lround(seconds / STEP));
        for (int i = 0; i < steps; ++i) {
            // The clock moves before the tweens do, so a callback fired inside Step records the
            // time at the end of its step.
            _time += STEP;
            engine::Tweens::Step(STEP, STEP);
        }
    }

    // A set ignores order but also merges equal names, so two pieces with the same name would look
    // like one here. The separate count of straights in the shapes test catches that for
    // straights.
    std::set<std::string> PieceNames() const {
        std::set<std::string> names;
        for (const CurtainPieceView* piece : _view->TilePieceViews()) names.insert(piece->Name());
        return names;
    }
    std::string Text() const { return _view->AmountText()->GetText(); }
    float TextScale() const { return _view->AmountText()->GetTransform().LocalScale().x; }
    bool Shown() const { return _view->GetGameObject().ActiveSelf(); }

    // Timing checks allow 2 * STEP, about 0.008 s, which covers rounding to whole steps.
    static constexpr float STEP = 1.0f / 240.0f;
    engine::GameObject* _board = nullptr;
    Controller* _view = nullptr;
    WordGrid _grid;
    CurtainObstacle _curtain;
    float _time = 0.0f;
};

// ---- pieces ----

struct ShapeCase {
    const char* name;
    std::vector<ObstacleCellData> cells;
    // Straight names hold the fixed and the running coordinates: CurtainHorizontalStraight_1_3_1
    // runs from x 1 to 3 in row 1, and CurtainVerticalStraight_3_2_3 is column 3 from row 2 to 3.
    std::set<std::string> pieces;
    size_t straights;
    // Straights with a corner at both ends. The L has two straights, but each runs from its corner
    // to an end cap, giving 0; in the square all four join two corners.
    size_t cornerConnecting;
};

// A cell that a straight passes through gets no tile of its own, so the row of three has tiles at
// x 1 and 3 only. A single cell has no neighbour to face and is drawn as a bottom cap, a top cap
// and a straight between them.
TEST_F(CurtainVisualTest, ShapesGetTheirPiecesCoverTheirCellsAndPlaceTheCounter) {
    // clang-format off
    const std::vector<ShapeCase> cases = {
        {"single cell", {{2, 2}}, {"CurtainTile_2_2_Bottom", "CurtainTile_2_2_Top", "CurtainVerticalStraight_2_2_2"}, 1, 0},
        {"row of three", {{1, 1}, {2, 1}, {3, 1}}, {"CurtainTile_1_1", "CurtainTile_3_1", "CurtainHorizontalStraight_1_3_1"}, 1, 0},
        {"L of three",
         {{1, 1}, {2, 1}, {1, 2}},
         {"CurtainTile_1_1", "CurtainTile_2_1", "CurtainTile_1_2", "CurtainHorizontalStraight_1_2_1", "CurtainVerticalStraight_1_1_2"},
         2,
         0},
        {"square",
         {{2, 2}, {3, 2}, {2, 3}, {3, 3}},
         {"CurtainTile_2_2", "CurtainTile_3_2", "CurtainTile_2_3", "CurtainTile_3_3", "CurtainHorizontalStraight_2_3_2",
          "CurtainHorizontalStraight_2_3_3", "CurtainVerticalStraight_2_2_3", "CurtainVerticalStraight_3_2_3"},
         4,
         4},
    };
    // clang-format on
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no Reset between shapes, so the exact name comparison also shows that
        // Initialize drops the previous curtain's pieces.
        Build(c.cells);
        EXPECT_EQ(PieceNames(), c.pieces);
        EXPECT_EQ(_view->StraightPieceViews().size(), c.straights);
        EXPECT_EQ(_view->CornerConnectingStraightPieceViews().size(), c.cornerConnecting);
        EXPECT_EQ(_view->TilesRoot()->GetGameObject().Name(), Controller::TILES_ROOT_NAME);

        // Every point of every covered cell lies on some piece; no uncovered neighbour's centre does.
        std::vector<engine::Rect> bounds;
        // Bounds are taken relative to the tiles root and then compared with cell positions
        // without conversion, so the check relies on the root sharing the grid's local space.
        for (const CurtainPieceView* piece : _view->TilePieceViews()) bounds.push_back(piece->GetBounds(*_view->TilesRoot()));
        auto onCloth = [&](float x, float y) {
            return std::any_of(bounds.begin(), bounds.end(), [&](const engine::Rect& r) { return Contains(r, x, y); });
        };
        std::set<Vorel2Int> covered;
        for (const ObstacleCellData& cell : c.cells) covered.insert(cell.ToIndex());
        for (const Vorel2Int& cell : covered) {
            const engine::Rect square = _curtain.GetCoveredCellBounds(cell);
            // Samples 5 x 5 points per cell, borders included: i = 0 is the left edge, 2 the
            // middle and 4 the right edge. A gap narrower than the sample spacing could slip
            // between them.
            for (int i = 0; i <= 4; ++i) {
                for (int j = 0; j <= 4; ++j) {
                    const float x = square.XMin() + square.width * static_cast<float>(i) / 4.0f;
                    const float y = square.YMin() + square.height * static_cast<float>(j) / 4.0f;
                    EXPECT_TRUE(onCloth(x, y)) << "uncovered point (" << x << ", " << y << ") of cell " << cell.ToString();
                }
            }
            // The four side neighbours are tested, not the diagonal ones. Just their centres must
            // be free, so cloth that overhangs a neighbour's edge still passes.
            for (Vorel2Int n : {Vorel2Int{cell.X + 1, cell.Y}, Vorel2Int{cell.X - 1, cell.Y}, Vorel2Int{cell.X, cell.Y + 1},
                                Vorel2Int{cell.X, cell.Y - 1}}) {
                if (covered.count(n) != 0) continue;
                const engine::Vector2 centre = _grid.GetCellLocalPosition(n);
                EXPECT_FALSE(onCloth(centre.x, centre.y)) << "the cloth reaches over " << n.ToString();
            }
        }
        // Pieces draw above the tiles on the board layer.
        for (const CurtainPieceView* piece : _view->TilePieceViews()) {
            EXPECT_EQ(piece->PieceSpriteRenderer()->SortingLayerName(), "Board");
            EXPECT_GT(piece->PieceSpriteRenderer()->SortingOrder(), 5);
        }
    }
}

TEST_F(CurtainVisualTest, TheCounterSitsOnTheOneStraightBesideALoneCornerOrInTheMiddle) {
    // One straight: on it.
    Build({{1, 1}, {2, 1}, {3, 1}});
    const engine::Vector3 straight = _view->StraightPieceViews().front()->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(_view->AmountPanel()->LocalPosition().x, straight.x);
    EXPECT_FLOAT_EQ(_view->AmountPanel()->LocalPosition().y, straight.y);
    // End caps sit on the outer edges, keeping their offset.
    const engine::Rect first = _curtain.GetCoveredCellBounds({1, 1});
    // The same 0.0417 appears in the lookup rules: the left cap has an east neighbour (mask 2) and
    // is moved right from the outer edge, while the right cap (mask 8) is mirrored and moved left.
    EXPECT_NEAR(_view->NodePieceViews().at({1, 1})->GetTransform().LocalPosition().x, first.XMin() + 0.0417f, 1e-5f);
    const engine::Rect last = _curtain.GetCoveredCellBounds({3, 1});
    EXPECT_NEAR(_view->NodePieceViews().at({3, 1})->GetTransform().LocalPosition().x, last.XMax() - 0.0417f, 1e-5f);

    // A lone corner (north and east neighbours: the mirrored bottom corner): beside it, x mirrored.
    _view->Reset();
    Build({{1, 1}, {2, 1}, {1, 2}});
    const engine::Vector3 corner = _view->NodePieceViews().at({1, 1})->GetTransform().LocalPosition();
    const engine::Vector2 offset = _view->SingleCornerAmountPanelOffset();
    // North and east give mask 1 + 2 = 3, whose rule has an x scale of -1. The panel offset
    // follows that mirroring, so its x is subtracted while its y is added.
    EXPECT_NEAR(_view->AmountPanel()->LocalPosition().x, corner.x - offset.x, 1e-5f);
    EXPECT_NEAR(_view->AmountPanel()->LocalPosition().y, corner.y + offset.y, 1e-5f);

    // A lone top corner (south and west neighbours): y mirrored instead.
    _view->Reset();
    Build({{2, 2}, {1, 2}, {2, 1}});
    const engine::Vector3 top = _view->NodePieceViews().at({2, 2})->GetTransform().LocalPosition();
    // South and west give mask 4 + 8 = 12, a top corner with an x scale of 1. Here x is added as
    // it stands and y is subtracted.
    EXPECT_NEAR(_view->AmountPanel()->LocalPosition().x, top.x + offset.x, 1e-5f);
    EXPECT_NEAR(_view->AmountPanel()->LocalPosition().y, top.y - offset.y, 1e-5f);

    // A block has no piece to sit on: the middle of its cells, wherever the last curtain put it.
    _view->Reset();
    Build({{2, 2}, {3, 2}, {2, 3}, {3, 3}});
    // The centres of two diagonally opposite cells average to the middle of the whole 2 x 2 block.
    const engine::Vector2 a = _grid.GetCellLocalPosition({2, 2});
    const engine::Vector2 b = _grid.GetCellLocalPosition({3, 3});
    EXPECT_NEAR(_view->AmountPanel()->LocalPosition().x, (a.x + b.x) / 2, 1e-5f);
    EXPECT_NEAR(_view->AmountPanel()->LocalPosition().y, (a.y + b.y) / 2, 1e-5f);
}

TEST_F(CurtainVisualTest, StraightsAreWholeStepsStretchedToTheGapEvenBelowOneStep) {
    struct Case {
        const char* name;
        GridLayoutRuleset ruleset;
        // Length in sprite units before the transform's scale is applied, in whole steps of 0.15
        // and at least one step: 7 x 0.15 = 1.05.
        float expectedSpriteLength;
    };
    // Nodes reach the cell centres, so a vertical pair's gap is the row step.
    const std::vector<Case> cases = {
        {"gap below one step", GridLayoutRuleset(1.1f, 1.1f, 0.1f, 0.0f, 0.0f, 0.0f), 0.15f},
        {"regular board", GridLayoutRuleset::SHORT, 1.05f},  // 1.1 / 0.15 = 7.33 -> 7 steps
        {"smaller cells", GridLayoutRuleset::TALL, 1.05f},   // 1.0 / (1.0 / 1.1) = 1.1 sprite units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two stacked cells give a bottom cap, a top cap and a single straight between them, so
        // the gap can be measured from the caps' bounds.
        Build({{0, 0}, {0, 1}}, 2, c.ruleset);
        // Has to be fatal, since front() on an empty list is undefined.
        ASSERT_EQ(_view->StraightPieceViews().size(), 1u);
        const CurtainPieceView& straight = *_view->StraightPieceViews().front();
        const engine::Rect bottom = _view->NodePieceViews().at({0, 0})->GetBounds(*_view->TilesRoot());
        const engine::Rect top = _view->NodePieceViews().at({0, 1})->GetBounds(*_view->TilesRoot());
        EXPECT_NEAR(straight.GetPieceSize().y, c.expectedSpriteLength, 1e-4f);
        EXPECT_EQ(straight.PieceSpriteRenderer()->DrawMode(), engine::ui::SpriteDrawMode::Sliced);
        // The transform's scale makes up what whole steps leave over. On the regular board 1.05
        // sprite units have to fill 1.1, so the y scale is about 1.048.
        EXPECT_NEAR(straight.GetPieceSize().y * straight.GetTransform().LocalScale().y, top.YMin() - bottom.YMax(), 1e-4f)
            << "the drawn length is the gap";
        _view->Reset();
    }
}

// Cell (2, 1) has neighbours to the north, east and west, mask 1 + 2 + 8 = 11, which has no tile
// rule.
TEST_F(CurtainVisualTest, ABranchingShapeThrowsBeforeAnyStraightIsMade) {
    const std::u16string row = u"ABCD";
    _grid.Initialize(MakeLevel({row, row, row}, {}), GridLayoutRuleset::SHORT, nullptr, GameMode::Campaign);
    try {
        _curtain.Initialize(*CurtainData({{1, 1}, {2, 1}, {3, 1}, {2, 2}}), &_grid);
        FAIL() << "a T junction was drawn";
    } catch (const std::logic_error& error) {
        // The exact text matters: std::out_of_range, which the tile lookup throws, is also a
        // std::logic_error and would land in this handler. The message proves that the error names
        // the curtain and the cell.
        EXPECT_STREQ(error.what(), "Curtain obstacle 7 contains an unsupported cell shape at (2, 1).");
    }
    EXPECT_TRUE(_view->StraightPieceViews().empty());
}

TEST(CurtainTileLookup, OnlyEndAndCornerMasksHaveRules) {
    // Mask bits: 1 north, 2 east, 4 south, 8 west.
    struct Rule {
        int mask;
        CurtainTileType type;
        // A scale x of -1 mirrors the sprite, which lets one sprite type serve both sides.
        engine::Vector2 offset, scale;
    };
    using T = CurtainTileType;
    // The left and right forms of a type differ by sign alone: CornerBottom has x offset 0.114
    // with scale -1 for mask 3, and -0.114 with scale 1 for mask 9. Top and bottom have separate
    // types, so y is not mirrored.
    for (const Rule& r :
         {Rule{1, T::VerticalEndBottom, {0.0f, 0.047f}, {1, 1}}, Rule{2, T::HorizontalEnd, {0.0417f, 0.0f}, {1, 1}},
          Rule{3, T::CornerBottom, {0.114f, 0.0595f}, {-1, 1}}, Rule{4, T::VerticalEndTop, {0.0f, -0.046f}, {1, 1}},
          Rule{6, T::CornerTop, {0.1132813f, -0.134f}, {-1, 1}}, Rule{8, T::HorizontalEnd, {-0.0417f, 0.0f}, {-1, 1}},
          Rule{9, T::CornerBottom, {-0.114f, 0.0595f}, {1, 1}}, Rule{12, T::CornerTop, {-0.1132813f, -0.134f}, {1, 1}}}) {
        const CurtainTileRule rule = CurtainTileLookup::GetRule(r.mask);
        EXPECT_EQ(rule.TileType(), r.type) << r.mask;
        EXPECT_FLOAT_EQ(rule.PositionOffset().x, r.offset.x) << r.mask;
        EXPECT_FLOAT_EQ(rule.PositionOffset().y, r.offset.y) << r.mask;
        EXPECT_FLOAT_EQ(rule.Scale().x, r.scale.x) << r.mask;
        EXPECT_FLOAT_EQ(rule.Scale().y, r.scale.y) << r.mask;
    }
    // A lone cell, straights, T junctions, the cross and anything outside four bits have no tile.
    for (int mask : {0, 5, 7, 10, 11, 13, 14, 15, -1, 16, 17}) {
        try {
            (void)CurtainTileLookup::GetRule(mask);
            // Not fatal, so the loop goes on and reports each mask that wrongly has a rule.
            ADD_FAILURE() << "mask " << mask << " has a rule";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("Curtain tile rule requires an endpoint or corner mask."), std::string::npos)
                << error.what();
        }
    }
    // Covers the sixteen four-bit masks plus one value beyond either end. 0, the T junctions and
    // the cross belong to none of the three groups.
    for (int mask = -1; mask <= 16; ++mask) {
        const bool end = mask == 1 || mask == 2 || mask == 4 || mask == 8;
        const bool corner = mask == 3 || mask == 6 || mask == 9 || mask == 12;
        EXPECT_EQ(CurtainTileLookup::IsEndpointMask(mask), end) << mask;
        EXPECT_EQ(CurtainTileLookup::IsCornerMask(mask), corner) << mask;
        EXPECT_EQ(CurtainTileLookup::IsStraightMask(mask), mask == 5 || mask == 10) << mask;
    }
}

// ---- counter ----

TEST_F(CurtainVisualTest, TheCounterIsSetAtOnceOrBouncesToItsNewNumber) {
    Build({{1, 1}, {2, 1}}, 3);
    EXPECT_EQ(Text(), "3");
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);

    // With false the change is animated. The checks bracket its course: at 0.1 s the text is
    // growing with the old number, by 0.22 s the number has changed, and by 0.42 s the scale is
    // back to 1.
    _view->SetRemainingTargetWordCount(2, false);
    Advance(0.1f);
    EXPECT_EQ(Text(), "3") << "the number changes at the peak";
    EXPECT_GT(TextScale(), 1.0f);
    Advance(0.12f);
    EXPECT_EQ(Text(), "2");
    Advance(0.2f);
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);

    // A second update during the first completes the first at once.
    _view->SetRemainingTargetWordCount(1, false);
    Advance(0.05f);
    // The first bounce is just 0.05 s old and has not shown its number yet. Starting the next one
    // must finish it first, so the text reads 1 without any time passing.
    _view->SetRemainingTargetWordCount(0, false);
    EXPECT_EQ(Text(), "1");
    Advance(0.5f);
    EXPECT_EQ(Text(), "0");
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);

    // With true the number is set directly, so no Advance is needed before reading it.
    _view->SetRemainingTargetWordCount(9, true);
    EXPECT_EQ(Text(), "9");
}

// ---- open and close ----

TEST_F(CurtainVisualTest, OpeningCallsTheEffectAndTheCompletionOnceAtTheirTimesThenHides) {
    Build({{1, 1}, {2, 1}}, 2);
    // Returns false because one of the two words is still to come; the second call below reaches
    // zero and returns true.
    ASSERT_FALSE(_curtain.RegisterTargetWordCollected(nullptr, nullptr));
    // Lets the counter's bounce from the first word finish, so that the opening starts from a
    // resting scale.
    Advance(0.5f);
    std::vector<float> effects, completions;
    // The first argument is the completion, the second the effect, although the effect fires
    // earlier: at about 0.45 s against 0.63 s.
    ASSERT_TRUE(_curtain.RegisterTargetWordCollected([&] { completions.push_back(_time); }, [&] { effects.push_back(_time); }));
    const float start = _time;
    // The open state changes as soon as the last word is counted, while the object stays visible
    // until the animation ends.
    EXPECT_TRUE(_view->IsOpen());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(_view->DoneSpriteRenderer()->GetGameObject().ActiveSelf());
    Advance(0.2f);
    EXPECT_NEAR(TextScale(), 0.0f, 1e-4f) << "the number shrank away";
    // Now 0.5 s after the start, between the two callbacks, so one must have come and the other
    // not.
    Advance(0.3f);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0] - start, 0.45f, 2 * STEP);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(Shown());
    // Runs far past the end, so an effect fired a second time would show up in the count below.
    Advance(1.0f);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - start, 0.63f, 2 * STEP);
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_FALSE(Shown()) << "hidden from the end of the animation";
}

TEST_F(CurtainVisualTest, RestoredProgressOpensOrClosesAtOnceWithoutCallbacks) {
    Build({{1, 1}, {2, 1}}, 3);
    // More words than required: the remaining number stops at 0 instead of becoming -2.
    _curtain.RestoreTargetWordProgress(5);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(_view->DoneSpriteRenderer()->GetGameObject().ActiveSelf()) << "no done mark";
    EXPECT_EQ(Text(), "0");
    _curtain.RestoreTargetWordProgress(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Text(), "2");

    // An opening cut short by a restore: neither callback comes, nothing hides the curtain later.
    int calls = 0;
    // Two of three words are restored, so the single word registered next is the one that opens
    // the curtain.
    _curtain.RestoreTargetWordProgress(2);
    ASSERT_TRUE(_curtain.RegisterTargetWordCollected([&] { ++calls; }, [&] { ++calls; }));
    // Stops before the effect's time of 0.45 s, so neither callback has had its turn when the
    // restore cuts in.
    Advance(0.3f);
    _curtain.RestoreTargetWordProgress(3);
    EXPECT_FALSE(Shown());
    _curtain.RestoreTargetWordProgress(0);
    // Passes the times at which both callbacks and the hiding were due, so an opening tween that
    // survived the restores would be noticed.
    Advance(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(_view->DoneSpriteRenderer()->GetGameObject().ActiveSelf());
    // The interrupted opening had already shrunk the number, so the restore has to bring back its
    // scale as well as its text.
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);
    EXPECT_EQ(Text(), "3");
}

// ---- fades, tutorial circle, layers ----

TEST_F(CurtainVisualTest, FadesTakeEveryPieceThePanelAndTheNumberToTheirRestingAlphas) {
    Build({{1, 1}, {2, 1}, {1, 2}});
    auto check = [&](float piece, float shadow, float other) {
        for (const CurtainPieceView* p : _view->TilePieceViews()) {
            EXPECT_NEAR(p->PieceSpriteRenderer()->GetColor().a, piece, 1e-4f);
            // A piece may have no drop shadow, in which case the getter returns null.
            if (p->DropShadowSpriteRenderer() != nullptr) {
                EXPECT_NEAR(p->DropShadowSpriteRenderer()->GetColor().a, shadow, 1e-4f);
            }
        }
        EXPECT_NEAR(_view->AmountPanelSpriteRenderer()->GetColor().a, other, 1e-4f);
        EXPECT_NEAR(_view->AmountText()->GetMainText()->GetColor().a, other, 1e-4f);
    };
    // True fades out and false fades back in.
    _curtain.PlayFadeAnimation(true);
    Advance(0.26f);
    check(0.0f, 0.0f, 0.0f);
    _curtain.PlayFadeAnimation(false);
    // Part of the way through the fade in, where the panel must be neither clear nor opaque; a
    // jump to the final alpha would fail here.
    Advance(0.1f);
    EXPECT_GT(_view->AmountPanelSpriteRenderer()->GetColor().a, 0.0f);
    EXPECT_LT(_view->AmountPanelSpriteRenderer()->GetColor().a, 1.0f);
    Advance(0.25f);
    // Shadows return to their own resting alpha, not to 1, so a fade in cannot use one target for
    // the whole curtain.
    check(1.0f, CurtainPieceView::DROP_SHADOW_ALPHA, 1.0f);
}

TEST_F(CurtainVisualTest, TheTutorialCirclePulsesInItsColourAndTheLayerMovesEveryRenderer) {
    Build({{1, 1}, {2, 1}});
    SpriteRenderer& circle = *_view->TutorialCircleSpriteRenderer();
    // Copied before the pulse starts, because the pulse changes this same transform.
    const engine::Vector3 rest = circle.GetTransform().LocalScale();
    const engine::ui::Color red{1.0f, 0.0f, 0.0f};
    _curtain.SetTutorialCircleVisible(true, red);
    EXPECT_TRUE(circle.GetGameObject().ActiveSelf());
    EXPECT_EQ(circle.GetColor().r, 1.0f);
    EXPECT_EQ(circle.GetColor().g, 0.0f);
    Advance(0.3f);
    EXPECT_GT(circle.GetTransform().LocalScale().x, rest.x);
    _curtain.SetTutorialCircleVisible(false, red);
    EXPECT_FALSE(circle.GetGameObject().ActiveSelf());
    // Hiding must stop the pulse and restore the scale at once; otherwise the next pulse would
    // start from an enlarged circle.
    EXPECT_FLOAT_EQ(circle.GetTransform().LocalScale().x, rest.x);

    _curtain.SetTutorialSortingLayer("UpperOverlay");
    for (const SpriteRenderer* renderer : _view->GetGameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        EXPECT_EQ(renderer->SortingLayerName(), "UpperOverlay") << renderer->Name();
    }
    // The number is a text component, so the sprite renderer loop above does not reach it.
    EXPECT_EQ(_view->AmountText()->GetMainText()->SortingLayerName(), "UpperOverlay");
    _view->Reset();
    for (const SpriteRenderer* renderer : _view->GetGameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        EXPECT_EQ(renderer->SortingLayerName(), "Board") << "a pooled drawing comes back on the board layer";
    }
}

TEST_F(CurtainVisualTest, AResetDrawingServesTheNextCurtainWithOnlyItsPieces) {
    Build({{1, 1}, {2, 1}, {3, 1}}, 2);
    // Leaves one of two words collected. Together with the fade out begun next, the reset meets a
    // drawing whose counter and alphas are both being animated.
    _curtain.RegisterTargetWordCollected(nullptr, nullptr);
    _curtain.PlayFadeAnimation(true);
    _curtain.Reset();
    EXPECT_TRUE(_view->TilePieceViews().empty());
    EXPECT_EQ(_view->GetCurtainObstacle(), nullptr);

    Build({{4, 4}}, 1);
    EXPECT_EQ(PieceNames(),
              (std::set<std::string>{"CurtainTile_4_4_Bottom", "CurtainTile_4_4_Top", "CurtainVerticalStraight_4_4_4"}));
    int roots = 0;
    for (int i = 0; i < _view->GetGameObject().ChildCount(); ++i) {
        // The comparison adds 1 for each child with the root's name. A second root would mean that
        // the reused drawing kept the old one and made another.
        roots += _view->GetGameObject().GetChild(i).Name() == Controller::TILES_ROOT_NAME;
    }
    EXPECT_EQ(roots, 1);
    EXPECT_EQ(Text(), "1");
    EXPECT_FLOAT_EQ(TextScale(), 1.0f);
    // No time has passed since the reset, so full alpha has to come from the reset or the new
    // build, not from a fade that happened to finish.
    for (const CurtainPieceView* p : _view->TilePieceViews()) EXPECT_EQ(p->PieceSpriteRenderer()->GetColor().a, 1.0f);
    EXPECT_TRUE(Shown());
}

TEST(CurtainOpenTiming, ThePanelIsPressedWhenTheFallingMarkPassesItsRestingSize) {
    // The arguments are start, end, wanted value and ease. Falling from 3 to 0.8, the value 1 lies
    // at (3 - 1) / (3 - 0.8) = 0.909 of the way, and InQuad squares time, so t is the square root,
    // 0.9535.
    const float t = Controller::GetNormalizedTimeForEasedValue(3.0f, 0.8f, 1.0f, engine::Ease::InQuad);
    EXPECT_NEAR(t, 0.9535f, 1e-3f);
    // Equal start and end leave no range to divide by, so the result is defined as 0.
    EXPECT_EQ(Controller::GetNormalizedTimeForEasedValue(2.0f, 2.0f, 1.0f, engine::Ease::InQuad), 0.0f);
    EXPECT_NEAR(Controller::GetNormalizedTimeForEasedValue(0.0f, 1.0f, 5.0f, engine::Ease::Linear), 1.0f, 1e-4f) << "clamped";
}

}  // namespace
