// The grid manager's board views: one pooled cell object and one tile drawing per letter under
// "Board"/"WordGrid", the tile states and numbers drawn through the tile's visual controller,
// breaks, the board part of a save, and the draw layers the tutorials lift.
#include <set>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Elements/BoardStreakEffectView.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGridVisualController.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/SagaBoard/SagaBoardVisualController.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"

namespace {

using engine::ui::Color;

// Alpha is left out of the comparison, so a tile in the middle of a fade still matches as long as
// its red, green and blue are within 0.001.
bool Near(Color a, Color b) { return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f; }

// Row 0 "CAT", row 1 "O-E": CAT along the bottom and TE up the right column; O is on no path.
LevelData SmallLevel() { return MakeLevel({u"CAT", u"O-E"}, {u"CAT", u"TE"}); }

// Every layer a tile's renderers draw on.
std::set<std::string> Layers(const engine::Transform& root) {
    // A set folds repeats together, so comparing the result with a single name proves that no
    // sprite or text under the root sits on another layer.
    std::set<std::string> layers;
    // Passing true takes in inactive objects too: the O tile's cell is hidden from the start, yet
    // its layer is still expected to read "Board".
    for (auto* r : root.GetGameObject().GetComponentsInChildren<engine::ui::SpriteRenderer>(true))
        layers.insert(r->SortingLayerName());
    for (auto* t : root.GetGameObject().GetComponentsInChildren<engine::ui::Text>(true)) layers.insert(t->SortingLayerName());
    return layers;
}

class GridManagerBoardViewsTest : public gridtest::GridFixture {
protected:
    // Meant for cells that hold a letter. Holes and places off the grid are checked through
    // GetTileView itself, which gives null there.
    WordLetterVisualController& View(int x, int y) {
        WordLetterVisualController* view = Grid().GetTileView({x, y});
        EXPECT_NE(view, nullptr) << x << "," << y;
        return *view;
    }
    // Reads the number as drawn, not the tile's own UsageCount, so a test can see the drawing lag
    // behind the count during a collect.
    static std::string CountText(WordLetterVisualController& view) { return view.GetParts().UsageCountText->GetText(); }
    // False covers two cases, a place without a cell and a cell whose object is switched off. A
    // test that has to tell them apart asks TryGetWordCellAtCell first, as the collect test does
    // for (0, 0).
    bool CellShown(int x, int y) {
        WordCell* cell = nullptr;
        if (!Grid().TryGetWordCellAtCell({x, y}, cell)) return false;
        return Grid().GetWordCellTransform(*cell)->GetGameObject().ActiveSelf();
    }
};

TEST_F(GridManagerBoardViewsTest, EveryLetterGetsACellObjectUnderTheGridAndATileDrawingOnTheBoardLayer) {
    _scope->Build(SmallLevel());
    engine::Transform* board = Grid().BoardContext();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetGameObject().Name(), "Board");

    // The counts follow from the two words: T lies on both CAT and TE and gets 2, C, A and E lie
    // on one word each, and O lies on none, so it gets 0 and its cell starts hidden.
    const struct {
        int x, y;
        const char* letter;
        const char* count;
        bool shown;
    } cases[] = {
        {0, 0, "C", "1", true}, {1, 0, "A", "1", true}, {2, 0, "T", "2", true}, {0, 1, "O", "0", false}, {2, 1, "E", "1", true}};
    for (const auto& c : cases) {
        WordCell* cell = nullptr;
        ASSERT_TRUE(Grid().TryGetWordCellAtCell({c.x, c.y}, cell));
        engine::Transform* cellTransform = Grid().GetWordCellTransform(*cell);
        ASSERT_NE(cellTransform, nullptr);
        // Column comes before row in the name, so T at (2, 0) hangs under "WordCell_2_0".
        EXPECT_EQ(cellTransform->GetGameObject().Name(), "WordCell_" + std::to_string(c.x) + "_" + std::to_string(c.y));
        EXPECT_EQ(cellTransform->Parent()->GetGameObject().Name(), "WordGrid");
        EXPECT_EQ(cellTransform->Parent()->Parent(), board);
        EXPECT_FLOAT_EQ(cellTransform->LocalScale().x, Grid().CurrentGridLayoutRuleset().CellScale);

        WordLetterVisualController& view = View(c.x, c.y);
        // The tile is a direct child of its cell, which is why switching the cell object off is
        // enough for CellShown to stand for the whole tile.
        EXPECT_EQ(view.GetTransform().Parent(), cellTransform) << "the tile hangs at its cell's origin";
        EXPECT_EQ(view.GetWordLetter(), Tile(c.x, c.y));
        EXPECT_EQ(view.GetParts().LetterText->GetText(), c.letter);
        EXPECT_EQ(CountText(view), c.count);
        EXPECT_EQ(CellShown(c.x, c.y), c.shown) << c.letter;
        EXPECT_EQ(Layers(view.GetTransform()), std::set<std::string>{"Board"});
        EXPECT_TRUE(Near(view.GetParts().BaseSpriteRenderer->GetColor(), Grid().GetWordLetterColors().RegularColors.BaseColor));
    }
    // Two kinds of missing cell: (1, 1) is the hole inside the 3 by 2 grid, and (3, 0) is one
    // column past its right edge. Both give a null view.
    WordCell* hole = nullptr;
    EXPECT_FALSE(Grid().TryGetWordCellAtCell({1, 1}, hole));
    EXPECT_EQ(Grid().GetTileView({1, 1}), nullptr);
    EXPECT_EQ(Grid().GetTileView({3, 0}), nullptr);
}

TEST_F(GridManagerBoardViewsTest, TileStatesAndLinksAreDrawnByTheTilesController) {
    _scope->Build(SmallLevel());
    // The test changes only the letter and then looks at the view; the state and the link have to
    // reach the drawing without a call on the controller.
    WordLetter& c = *Tile(0, 0);
    WordLetterVisualController& view = View(0, 0);
    const WordLetterColor selection = Grid().GetSelectionColor();

    c.SetState(WordLetterState::Selected);
    // No frame has run since the state was set, so the press and the selection colour must be in
    // place at once.
    EXPECT_EQ(view.CurrentState(), WordLetterState::Selected);
    EXPECT_TRUE(view.IsPressed());
    EXPECT_TRUE(Near(view.GetParts().BaseSpriteRenderer->GetColor(), selection.BaseColor));

    // Going from (0, 0) to (0, 1) is one row up, drawn as a z rotation of 90 degrees. The target
    // is the hidden O, so a link does not depend on its neighbour being shown.
    c.LinkTo(*Tile(0, 1));  // up
    EXPECT_TRUE(view.GetParts().LinkParentTransform->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view.GetParts().LinkParentTransform->LocalRotationZ(), 90.0f);
    c.HideLink();
    EXPECT_FALSE(view.GetParts().LinkParentTransform->GetGameObject().ActiveSelf());

    // Fail looks like Default on the tile: released, back to the regular colours.
    c.SetState(WordLetterState::Fail);
    // Unlike the selection, the way back to the regular colours is given time to play before the
    // colour is compared.
    RunFor(0.3f);
    EXPECT_FALSE(view.IsPressed());
    EXPECT_TRUE(Near(view.GetParts().BaseSpriteRenderer->GetColor(), Grid().GetWordLetterColors().RegularColors.BaseColor));
}

// The counts and shown states change with the collect; the views follow from the frame after
// (asked between frames, the frame after the next one begins), the one the breaks start in.
TEST_F(GridManagerBoardViewsTest, ACollectedWordAnimatesTheNumbersAndHidesTheTilesItBroke) {
    _scope->Build(SmallLevel());
    _scope->Collect(u"CAT");
    // CAT uses up one of T's two words, and TE still needs the tile, so the count goes from 2 to 1
    // and the cell stays.
    EXPECT_EQ(Tile(2, 0)->UsageCount(), 1);
    WordCell* broken = nullptr;
    ASSERT_TRUE(Grid().TryGetWordCellAtCell({0, 0}, broken));
    // C had a single use, so its cell is inactive as soon as the word is collected, while its
    // object is still shown. That gap between the board's state and its views is what the next
    // frames close.
    EXPECT_FALSE(broken->IsActive());
    EXPECT_TRUE(CellShown(0, 0)) << "the views wait for the next frame";
    Frames(1);
    EXPECT_TRUE(CellShown(0, 0));
    Frames(1);
    EXPECT_EQ(CountText(View(2, 0)), "2") << "the number changes 0.05 s into its bounce";
    EXPECT_FALSE(CellShown(0, 0));
    EXPECT_FALSE(CellShown(1, 0));
    EXPECT_TRUE(CellShown(2, 0));
    // Long enough for the bounce to finish: the new number is in place and the text is back at
    // scale 1.
    RunFor(0.3f);
    EXPECT_EQ(CountText(View(2, 0)), "1");
    EXPECT_FLOAT_EQ(View(2, 0).GetParts().UsageCountText->GetTransform().LocalScale().x, 1.0f);

    // TE takes the last use of both T and E. O had a count of 0 from the start and does not keep
    // the grid from being empty.
    _scope->Collect(u"TE");
    EXPECT_TRUE(Grid().IsGridEmpty());
    // The same two frames as after CAT, since the views of this collect are also put off.
    Frames(1);
    Frames(1);
    for (Vorel2Int cell : {Vorel2Int{2, 0}, Vorel2Int{2, 1}}) EXPECT_FALSE(CellShown(cell.X, cell.Y));
}

// A board built while a collect's views still wait keeps its own: nothing hides or bounces.
TEST_F(GridManagerBoardViewsTest, ABoardBuiltWhileACollectsViewsWaitIsLeftAsBuilt) {
    _scope->Build(SmallLevel());
    _scope->Collect(u"CAT");
    // No frame has run since the collect, so its hides and bounces are still due when the board
    // goes back and the next one is built.
    Grid().ReturnBoardObjects();
    _scope->Build(SmallLevel());
    Frames(4);  // past the frame the collect's views were due in, within a bounce
    // O is left out because it is hidden on a fresh board as well; the four listed cells are the
    // ones on a word's path.
    for (Vorel2Int cell : {Vorel2Int{0, 0}, Vorel2Int{1, 0}, Vorel2Int{2, 0}, Vorel2Int{2, 1}}) {
        EXPECT_TRUE(CellShown(cell.X, cell.Y)) << cell.ToString();
    }
    // A leftover update from the old collect would show here as "1", or as a scale other than 1 in
    // the middle of a bounce.
    EXPECT_EQ(CountText(View(2, 0)), "2");
    EXPECT_FLOAT_EQ(View(2, 0).GetParts().UsageCountText->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(GridManagerBoardViewsTest, ASavedBoardComesBackWithTheSameNumbersAndHiddenCells) {
    _scope->Build(SmallLevel());
    _scope->Collect(u"CAT");
    // Taken before a frame has run, while the broken tiles are still drawn, so the save has to
    // come from the board's state and not from what the views show.
    const LevelProgressSaveData saved = Grid().CaptureSaveData(7);
    EXPECT_EQ(saved.Level, 7);
    // These parts of the save are optional, so they are checked together before the lines below
    // dereference them.
    ASSERT_TRUE(saved.CellX && saved.CellY && saved.UsageCounts && saved.Types && saved.Letters);
    // The lists run in parallel, bottom row first and left to right, with the hole skipped: five
    // entries for a 3 by 2 grid. Index 3 is therefore (0, 1), the O.
    EXPECT_EQ(*saved.CellX, (std::vector<int32_t>{0, 1, 2, 0, 2}));
    EXPECT_EQ(*saved.CellY, (std::vector<int32_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(*saved.Letters, (std::vector<char16_t>{u'C', u'A', u'T', u'O', u'E'}));
    // After CAT, C and A drop from 1 to 0, T from 2 to 1, O stays at 0 and E at 1.
    EXPECT_EQ(*saved.UsageCounts, (std::vector<int32_t>{0, 0, 1, 0, 1}));
    // The type goes with the count: the cells at 0 are saved as NotExist, which includes O
    // although no word ever broke it.
    EXPECT_EQ(*saved.Types, (std::vector<CellType>{CellType::NotExist, CellType::NotExist, CellType::Normal, CellType::NotExist,
                                                   CellType::Normal}));

    // A fresh board of the same level, as a resumed level builds it, then the save.
    Grid().ReturnBoardObjects();
    _scope->Build(SmallLevel());
    // The fresh board starts from the full count, so the "1" seen after the restore can only come
    // from the save.
    EXPECT_EQ(CountText(View(2, 0)), "2");
    Grid().ApplySaveData(&saved);
    EXPECT_EQ(CountText(View(2, 0)), "1") << "a restore shows the numbers at once";
    // The word paths keep a usage count of their own for each cell, and the restore has to bring
    // it in line with the tiles.
    EXPECT_EQ(_scope->_wordPaths->GetUsageCount({2, 0}), 1);
    EXPECT_EQ(_scope->_wordPaths->GetUsageCount({0, 0}), 0);
    for (size_t i = 0; i < saved.CellX->size(); ++i) {
        const int x = (*saved.CellX)[i];
        const int y = (*saved.CellY)[i];
        EXPECT_EQ(Tile(x, y)->UsageCount(), (*saved.UsageCounts)[i]);
        EXPECT_EQ(CellShown(x, y), (*saved.Types)[i] == CellType::Normal) << x << "," << y;
    }
    // Capturing again straight after the restore must give the same counts and types, so saving
    // and resuming repeatedly does not drift.
    const LevelProgressSaveData again = Grid().CaptureSaveData(7);
    EXPECT_EQ(*again.UsageCounts, *saved.UsageCounts);
    EXPECT_EQ(*again.Types, *saved.Types);
}

TEST_F(GridManagerBoardViewsTest, ReturnedBoardViewsAreReusedByTheNextBoardInTheirRestPose) {
    _scope->Build(SmallLevel());
    // Sets of pointers are compared because only the identity of the views matters; which view
    // lands on which cell of the second board is left open.
    std::set<WordLetterVisualController*> first;
    for (Vorel2Int cell : {Vorel2Int{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}) first.insert(Grid().GetTileView(cell));
    // Disturbs what a returned view could carry over: the pressed state, the link, the lifted
    // layer and, after the fade has run, the alpha. The loop at the end checks each of these on
    // the reused views.
    Tile(0, 0)->SetState(WordLetterState::Selected);
    Tile(0, 0)->LinkTo(*Tile(1, 0));
    Grid().SetTutorialLetterSortingLayer(Tile(0, 0), "Tutorial");
    Grid().PlayFadeAnimation(true);
    RunFor(0.3f);

    Grid().ReturnBoardObjects();
    // Giving the board back takes away the grid and the word preview as well as the pooled views,
    // so both read null until the next build.
    EXPECT_EQ(Grid().Grid(), nullptr);
    EXPECT_EQ(Grid().GetWordPreview(), nullptr);

    _scope->Build(SmallLevel());
    std::set<WordLetterVisualController*> second;
    for (Vorel2Int cell : {Vorel2Int{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}) second.insert(Grid().GetTileView(cell));
    EXPECT_EQ(first, second) << "the pool hands the same drawings out again";
    for (WordLetterVisualController* view : second) {
        EXPECT_FALSE(view->IsPressed());
        EXPECT_EQ(view->CurrentState(), WordLetterState::Default);
        EXPECT_FALSE(view->GetParts().LinkParentTransform->GetGameObject().ActiveSelf());
        EXPECT_EQ(Layers(view->GetTransform()), std::set<std::string>{"Board"});
        EXPECT_FLOAT_EQ(view->GetParts().BaseSpriteRenderer->GetColor().a, 1.0f) << "faded tiles come back opaque";
    }
}

TEST_F(GridManagerBoardViewsTest, TutorialLayersLiftOneTileTheWholePlayAreaOrTheBoard) {
    _scope->Build(SmallLevel());
    // Lifting one tile leaves its neighbour and the board's own layer name alone.
    Grid().SetTutorialLetterSortingLayer(Tile(0, 0), "Tutorial");
    EXPECT_EQ(Layers(View(0, 0).GetTransform()), std::set<std::string>{"Tutorial"});
    EXPECT_EQ(Layers(View(1, 0).GetTransform()), std::set<std::string>{"Board"});
    EXPECT_EQ(Grid().BoardSortingLayerName(), "Board");

    // The same lift asked for through the cell instead of the letter; it reaches the renderers of
    // the tile hanging under it.
    WordCell* cell = nullptr;
    ASSERT_TRUE(Grid().TryGetWordCellAtCell({1, 0}, cell));
    Grid().SetTutorialWordCellSortingLayer(cell, "Tutorial");
    EXPECT_EQ(Layers(View(1, 0).GetTransform()), std::set<std::string>{"Tutorial"});

    // The play area covers the tiles and the word preview but not the target words, which is the
    // difference from lifting the whole board further down.
    Grid().SetTutorialPlayAreaSortingLayer("Raised");
    EXPECT_EQ(Grid().BoardSortingLayerName(), "Raised");
    EXPECT_EQ(Layers(View(2, 1).GetTransform()), std::set<std::string>{"Raised"});
    EXPECT_EQ(Layers(*Grid().GetWordPreviewTransform()), std::set<std::string>{"Raised"});
    ASSERT_NE(_scope->_targetWords->TargetWordsContext(), nullptr);
    EXPECT_NE(Layers(*_scope->_targetWords->TargetWordsContext()), std::set<std::string>{"Raised"});

    Grid().SetTutorialBoardSortingLayer("Raised");
    EXPECT_EQ(Layers(*_scope->_targetWords->TargetWordsContext()), std::set<std::string>{"Raised"});

    // With everything on "Raised", putting one word back on "Board" shows that a single target
    // word can be moved by itself.
    Grid().SetTutorialTargetWordSortingLayer(u"CAT", "Board");
    TargetWord* cat = nullptr;
    ASSERT_TRUE(Grid().TryGetTargetWord(u"CAT", cat));
    EXPECT_EQ(Layers(cat->GetTransform()), std::set<std::string>{"Board"});

    // Missing roots do nothing.
    Grid().SetTutorialLetterSortingLayer(nullptr, "Tutorial");
    Grid().SetTutorialTransformSortingLayer(nullptr, "Tutorial");
    // Reset also drops the "Raised" layer set above, so a later board does not start out lifted.
    Grid().Reset();
    EXPECT_EQ(Grid().BoardSortingLayerName(), "Board");
}

TEST_F(GridManagerBoardViewsTest, TheBoardFadesItsTilesOutAndBackIn) {
    _scope->Build(SmallLevel());
    Grid().PlayFadeAnimation(true);
    RunFor(0.3f);
    // Sprite and letter text are checked separately because each has its own colour, and both must
    // reach zero alpha.
    EXPECT_FLOAT_EQ(View(2, 0).GetParts().BaseSpriteRenderer->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(View(2, 0).GetParts().LetterText->GetMainText()->GetColor().a, 0.0f);
    Grid().PlayFadeAnimation(false);
    RunFor(0.35f);
    EXPECT_FLOAT_EQ(View(2, 0).GetParts().BaseSpriteRenderer->GetColor().a, 1.0f);
}

TEST_F(GridManagerBoardViewsTest, TheClassicPlateFitsTheGridAndTheWinFadesItBeforeTheWordsHaveFallen) {
    _scope->Build(SmallLevel());
    auto* plate = dynamic_cast<WordGridVisualController*>(Grid().Grid()->ActiveVisualController());
    ASSERT_NE(plate, nullptr);
    const GridLayoutRuleset& ruleset = Grid().CurrentGridLayoutRuleset();
    // Sized from the level's three columns and two rows, with the ruleset's padding added: one
    // value for the width, separate top and bottom values for the height.
    EXPECT_FLOAT_EQ(plate->Background()->Size().x, ruleset.GetContentWidth(3) + ruleset.BoardPaddingX);
    EXPECT_FLOAT_EQ(plate->Background()->Size().y,
                    ruleset.GetContentHeight(2) + ruleset.BoardPaddingTop + ruleset.BoardPaddingBottom);
    EXPECT_FLOAT_EQ(Grid().GetBackgroundTopWorldY(), plate->Background()->Bounds().YMax());

    bool faded = false;
    bool done = false;
    // Game time is noted before the win starts, so the checks below can bracket both callbacks:
    // the first comes between 0.15 and 0.25 s, the second no sooner than 0.5 s. The 3 s limit on
    // the loop makes a missing second callback fail instead of hanging.
    const double start = engine::Time::GameTime();
    Grid().PlayLevelWinAnimation([&] { faded = true; }, [&] { done = true; });
    RunFor(0.15f);
    EXPECT_FALSE(faded);
    RunFor(0.1f);
    EXPECT_TRUE(faded) << "the interface outro starts 0.1 s before the plate has faded";
    while (!done && engine::Time::GameTime() < start + 3.0) Frames(1);
    EXPECT_TRUE(done);
    EXPECT_GE(engine::Time::GameTime() - start, 0.5);
    // The win leaves the plate shrunk to nothing, which the next build has to undo on this same
    // plate object.
    EXPECT_FLOAT_EQ(plate->Background()->GetTransform().LocalScale().x, 0.0f);

    // The next board starts from the plate's rest look.
    Grid().ReturnBoardObjects();
    _scope->Build(SmallLevel());
    EXPECT_FLOAT_EQ(plate->Background()->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(GridManagerBoardViewsTest, ASagaBoardDrawsItsOutlineInsteadOfTheClassicPlate) {
    _scope->Build(SmallLevel(), GameMode::SagaJourney);
    ASSERT_TRUE(Grid().Grid()->UsesSagaBackground());
    // The active controller's type tells which background is in use: the cast succeeds on a saga
    // board and gives null once a classic board is built.
    auto* outline = dynamic_cast<SagaBoardVisualController*>(Grid().Grid()->ActiveVisualController());
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->PlacedPieces().empty());
    bool faded = false;
    bool done = false;
    Grid().PlayLevelWinAnimation([&] { faded = true; }, [&] { done = true; });
    // Stops after 120 frames if the win does not report that it is done, and the expectations
    // below then fail.
    for (int i = 0; i < 120 && !done; ++i) Frames(1);
    EXPECT_TRUE(faded);
    EXPECT_TRUE(done);

    // Back on a classic board the outline steps aside for the plate.
    _scope->Build(SmallLevel(), GameMode::Campaign);
    EXPECT_FALSE(Grid().Grid()->UsesSagaBackground());
    EXPECT_EQ(dynamic_cast<SagaBoardVisualController*>(Grid().Grid()->ActiveVisualController()), nullptr);
    // The outline object outlives the switch to the classic board and is only made inactive.
    EXPECT_FALSE(outline->GetGameObject().ActiveSelf());
}

// The streak border runs along the plate's four edges, with dots in proportion to the letters
// along each side; a glow asked for while one runs starts again from dark.
TEST_F(GridManagerBoardViewsTest, TheStreakBorderFollowsThePlateAndARepeatedGlowStartsAgainFromDark) {
    _scope->Build(SmallLevel());
    auto* plate = dynamic_cast<WordGridVisualController*>(Grid().Grid()->ActiveVisualController());
    ASSERT_NE(plate, nullptr);
    BoardStreakEffectView* streak = plate->StreakEffect();
    ASSERT_NE(streak, nullptr);
    const engine::Vector2 size = plate->Background()->Size();
    EXPECT_FLOAT_EQ(streak->GetTransform().LocalPosition().x, plate->Background()->GetTransform().LocalPosition().x);
    // The side parents sit half the plate's size from its centre, and the lines are stretched by
    // scale to the plate's full width and height.
    EXPECT_FLOAT_EQ(streak->UpParent()->LocalPosition().y, size.y / 2.0f);
    EXPECT_FLOAT_EQ(streak->RightParent()->LocalPosition().x, size.x / 2.0f);
    EXPECT_FLOAT_EQ(streak->UpLine()->LocalScale().x, size.x);
    EXPECT_FLOAT_EQ(streak->RightLine()->LocalScale().y, size.y);
    // Three letters along the top, two up the side.
    EXPECT_FLOAT_EQ(streak->UpDots()->ShapeRadius(), 0.6f + 0.3f * 3.0f);
    // Three dots per letter: 3 letters along the top give 9, and 2 up the side give 6. The radii
    // grow the same way, to 1.5 and 1.2.
    EXPECT_EQ(streak->UpDots()->Bursts().at(0).count, 9);
    EXPECT_FLOAT_EQ(streak->RightDots()->ShapeRadius(), 0.6f + 0.3f * 2.0f);
    EXPECT_EQ(streak->RightDots()->Bursts().at(0).count, 6);

    Grid().PlayStreakEffect();
    Frames(2);
    EXPECT_EQ(streak->UpDots()->ParticleCount(), 9);
    EXPECT_EQ(streak->RightDots()->ParticleCount(), 6);
    plate->Reset();
    EXPECT_EQ(streak->UpDots()->ParticleCount(), 0) << "a reset clears the dots";

    Grid().PlayBackgroundGlowEffect();
    RunFor(0.2f);
    // The first glow has to be clearly visible here, otherwise the near-zero alpha after the
    // second call would prove nothing.
    ASSERT_GT(plate->Glow()->GetColor().a, 0.3f);
    Grid().PlayBackgroundGlowEffect();
    // Read without a frame in between, so the restart itself must set the alpha back to dark.
    EXPECT_NEAR(plate->Glow()->GetColor().a, 0.0f, 1e-4f) << "the running glow is completed first";
    RunFor(0.32f);
    EXPECT_NEAR(plate->Glow()->GetColor().a, 1.0f, 0.05f);
}

// A one-cell board: the plate sits on the board origin lifted by the layout's offset, one
// letter's worth of dots on each side. A fade-in straight after a cut-short fade-out starts every
// plate from clear and brings the plate to full opacity, the others to their resting alphas.
TEST_F(GridManagerBoardViewsTest, AOneCellPlateAndAFadeInAfterAFadeOutEndAtTheRestingLook) {
    _scope->Build(SmallLevel());
    auto* plate = dynamic_cast<WordGridVisualController*>(Grid().Grid()->ActiveVisualController());
    ASSERT_NE(plate, nullptr);
    const GridLayoutRuleset ruleset = Grid().CurrentGridLayoutRuleset();
    // Only the size is changed on this copy, and it goes straight to the plate's Initialize; the
    // grid manager still holds the 3 by 2 board.
    LevelData oneCell = SmallLevel();
    oneCell.Width = 1;
    oneCell.Height = 1;
    // A plate drawn a little see-through at rest still fades in to full opacity.
    plate->Background()->SetAlpha(0.8f);
    plate->Initialize(oneCell, ruleset);
    EXPECT_FLOAT_EQ(plate->Background()->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(plate->Background()->GetTransform().LocalPosition().y, ruleset.GetBackgroundCenterYOffset());
    // A single column is just one cell scale wide plus the padding, with no spacing between
    // letters to add.
    EXPECT_FLOAT_EQ(plate->Background()->Size().x, ruleset.CellScale + ruleset.BoardPaddingX);
    EXPECT_FLOAT_EQ(plate->Glow()->Size().x, plate->Background()->Size().x + WordGridVisualController::GLOW_PADDING);
    EXPECT_FLOAT_EQ(plate->Shadow()->GetTransform().LocalPosition().y,
                    ruleset.GetBackgroundCenterYOffset() + WordGridVisualController::SHADOW_Y_OFFSET);
    // One letter per side gives a radius of 0.6 + 0.3 = 0.9 and a burst of 3 dots, the same for
    // the top and the right.
    for (engine::ui::ParticleSystem* dots : {plate->StreakEffect()->UpDots(), plate->StreakEffect()->RightDots()}) {
        EXPECT_FLOAT_EQ(dots->ShapeRadius(), 0.9f);
        EXPECT_EQ(dots->Bursts().at(0).count, 3);
    }

    engine::ui::SpriteRenderer* plates[] = {plate->Background(), plate->Glow(), plate->Shadow(), plate->DropShadow()};
    // Index by index the same order as the plates above. The background's target is fixed at 1
    // because it was set to 0.8, while the others are read before a fade touches them.
    const float resting[] = {1.0f, plate->Glow()->GetColor().a, plate->Shadow()->GetColor().a, plate->DropShadow()->GetColor().a};
    // A shadow that rests at zero would pass the final comparison without having faded in at all.
    ASSERT_GT(resting[2], 0.0f);
    plate->PlayFadeAnimation(true);
    RunFor(0.1f);
    ASSERT_GT(plate->Background()->GetColor().a, 0.0f) << "the fade-out is cut short";
    plate->PlayFadeAnimation(false);
    // Checked before a frame runs: the fade-in has to drop the half-faded plates to clear at once,
    // not carry on from where the fade-out was cut.
    for (engine::ui::SpriteRenderer* renderer : plates) EXPECT_FLOAT_EQ(renderer->GetColor().a, 0.0f);
    RunFor(0.35f);
    for (size_t i = 0; i < std::size(plates); ++i) EXPECT_NEAR(plates[i]->GetColor().a, resting[i], 1e-4f) << i;
}

}  // namespace
