// Where the grid manager puts the grid, the word preview and the objective area on a portrait
// phone, the closing-up of small two-row boards, the narrower two-column word area, and what a
// board that could not be built, or one built over another, leaves behind.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "engine/io/TextUtf.h"
#include "engine/platform/Screen.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"

namespace {

constexpr float EPS = 1e-4f;
constexpr float BOTTOM_BAR_REF_UNITS = 155.0f;  // the gameplay interface's bottom bar

// Words of two to four letters cut from a long row, enough of them for one or two columns.
std::vector<std::u16string> Words(int count) {
    static const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::u16string> words;
    for (int i = 0; i < count; ++i) words.push_back(letters.substr(static_cast<size_t>(i), 2 + static_cast<size_t>(i % 3)));
    return words;
}

LevelData LevelOf(int rows, int wordCount, const std::u16string& row = u"ABCD") {
    std::vector<std::u16string> letterRows(static_cast<size_t>(rows), row);
    return MakeLevel(letterRows, Words(wordCount));
}

class GridManagerLayoutTest : public gridtest::GridFixture {
protected:
    engine::Transform& GridTransform() {
        WordCell* cell = nullptr;
        EXPECT_TRUE(Grid().TryGetWordCellAtCell({0, 0}, cell));
        return *Grid().GetWordCellTransform(*cell)->Parent();
    }
    float ContextY() { return _scope->_targetWords->TargetWordsContext()->LocalPosition().y; }
    // The objective area's top in board units, as the safe area gives it.
    float ObjectiveTop() {
        const engine::ui::Camera* camera = engine::ui::Camera::Main();
        return _scope->_safeArea->GetSafeAreaTopWorldY(camera) - Grid().GetBoardVerticalOffset() - 0.55f;
    }
};

// The classic slots, for a board without a banner: grid area centred at -2.94, its top at
// -0.89, the objective area filling the rest up to 0.55 below the safe-area top.
// Expectations are worked out by hand from the two layout sets (up to two rows: cell 1.1, row step
// 1.1, plate padding 0.145 + 0.19; taller: cell 1.0, row step 1.0, padding 0.1305 + 0.1845).
struct ClassicCase {
    int rows;
    int words;
    float closeUp;     // the two-row lift of the grid and drop of the words
    float wordsInset;  // height the two word columns give up
    float gridY;       // the grid's local y: its plate centred on -2.79, plus the close-up
    float gridTop;     // the top row's upper edge
    float areaBottom;  // where the objective area ends: -0.89, or the plate's top when higher
};

class ClassicLayoutTest : public GridManagerLayoutTest, public ::testing::WithParamInterface<ClassicCase> {};

TEST_P(ClassicLayoutTest, GridPreviewAndWordsSitInTheirSlots) {
    const ClassicCase c = GetParam();
    _scope->Build(LevelOf(c.rows, c.words, u"ABC"));  // three columns fit the width unscaled

    const float top = ObjectiveTop();
    const float height = std::max(top - c.areaBottom + 0.07f, 2.7f);
    EXPECT_NEAR(Grid().CurrentTargetWordsAreaHeight(), height, EPS);

    const engine::Vector3 grid = GridTransform().LocalPosition();
    EXPECT_NEAR(grid.x, c.rows <= 2 ? -1.0686f : -0.96f, EPS);  // three columns centred
    EXPECT_NEAR(grid.y, c.gridY, EPS);
    EXPECT_NEAR(Grid().BoardContext()->LocalPosition().y, Grid().GetBoardVerticalOffset(), EPS);
    EXPECT_NEAR(Grid().GetGridTopY(), c.gridTop, EPS);
    EXPECT_NEAR(Grid().GetWordPreviewTransform()->LocalPosition().y, c.gridTop + 0.4f, EPS);

    const float layoutHeight = std::max(height - c.wordsInset, 2.7f);
    const float areaCentre = top + 0.1f - height / 2.0f;
    EXPECT_NEAR(ContextY(), areaCentre - 0.1f - (height - layoutHeight) / 2.0f - c.closeUp, EPS);
}

INSTANTIATE_TEST_SUITE_P(
    RowsAndWordCounts, ClassicLayoutTest,
    ::testing::Values(ClassicCase{2, 4, 0.3f, 0.0f, -3.0175f, -1.3675f, -0.89f},  // two rows, few words: close up
                      ClassicCase{2, 5, 0.15f, 0.0f, -3.1675f, -1.5175f, -0.89f},
                      ClassicCase{2, 6, 0.0f, 0.0f, -3.3175f, -1.6675f, -0.89f},  // six words: nothing moves
                      ClassicCase{3, 4, 0.0f, 0.0f, -3.763f, -1.263f, -0.89f},    // other row counts never move
                      ClassicCase{1, 2, 0.0f, 0.0f, -2.7675f, -2.2175f, -0.89f},
                      // four rows: the plate reaches past -0.89 (top at -2.79 + 4.315 / 2)
                      ClassicCase{4, 5, 0.0f, 0.0f, -4.263f, -0.763f, -0.6325f},    // one column
                      ClassicCase{4, 10, 0.0f, 0.2f, -4.263f, -0.763f, -0.6325f}),  // two columns: 0.2 lower
    [](const auto& info) { return std::to_string(info.param.rows) + "Rows" + std::to_string(info.param.words) + "Words"; });

// Tall boards on the game's camera, at the phone shapes the game runs on: the board stays on
// screen and above the bottom bar, and no target-word tile lies over a board tile, so a press on
// a tile never lands on a word.
struct TallCase {
    int columns;
    int rows;
    int words;
    int screenWidth;
    int screenHeight;
};

class TallBoardLayoutTest : public GridManagerLayoutTest, public ::testing::WithParamInterface<TallCase> {};

TEST_P(TallBoardLayoutTest, WordRowsStayClearOfTheBoard) {
    const TallCase c = GetParam();
    _scope.reset();
    engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    engine::Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)});
    engine::ui::Camera* camera = engine::ui::Camera::Main();
    camera->SetOrthographicSize(7.5f);  // the game's camera
    _scope = gridtest::MakeGridScope();

    std::vector<std::u16string> rows(static_cast<size_t>(c.rows),
                                     std::u16string(u"ABCDEFG").substr(0, static_cast<size_t>(c.columns)));
    std::vector<std::u16string> words;
    for (int i = 0; i < c.words; ++i) words.push_back(std::u16string(u"LONGWORDS").substr(0, 4 + static_cast<size_t>(i % 4)));
    _scope->Build(MakeLevel(rows, words));

    const GridLayoutRuleset& set = Grid().CurrentGridLayoutRuleset();
    const float halfWidth = camera->OrthographicSize() * camera->Aspect();
    const float bottomBar = -camera->OrthographicSize() + SafeAreaService::RefUnitsToWorldY(BOTTOM_BAR_REF_UNITS, camera);
    ASSERT_FALSE(Grid().TargetWordsInHintOrder().empty());
    for (int y = 0; y < c.rows; ++y) {
        for (int x = 0; x < c.columns; ++x) {
            const engine::Vector3 centre = Grid().GetCellWorldPosition({x, y});
            const float half = set.CellScale / 2.0f;
            EXPECT_LT(std::abs(centre.x) + half, halfWidth) << x << "," << y;
            EXPECT_GT(centre.y - half, bottomBar) << x << "," << y;
            for (const engine::Vector3 point : {centre, engine::Vector3{centre.x - half, centre.y + half, 0.0f},
                                                engine::Vector3{centre.x + half, centre.y + half, 0.0f}}) {
                for (const TargetWord* word : Grid().TargetWordsInHintOrder()) {
                    EXPECT_FALSE(word->ContainsWorldPoint(point))
                        << "cell " << x << "," << y << " under " << engine::text::Utf16ToUtf8(word->Word());
                }
            }
        }
    }
    // The words keep a size a player can read (long words in two columns are held by the width).
    const TargetWord* first = Grid().TargetWordsInHintOrder().front();
    ASSERT_FALSE(first->Letters().empty());
    EXPECT_GE(first->Letters().front()->GetTransform().LocalScale().x, 0.35f);
}

INSTANTIATE_TEST_SUITE_P(BoardsAndScreens, TallBoardLayoutTest,
                         ::testing::Values(TallCase{6, 7, 7, 1170, 2532},   // the default window's shape
                                           TallCase{6, 7, 9, 1170, 2532},   // one full column of words
                                           TallCase{6, 7, 14, 1080, 2520},  // two columns on 9:21
                                           TallCase{7, 7, 9, 1080, 2520},   // wider than a 9:21 screen
                                           TallCase{5, 6, 9, 1080, 1920},   // 9:16
                                           TallCase{6, 5, 8, 1080, 2520}),
                         [](const auto& info) {
                             const TallCase& c = info.param;
                             return std::to_string(c.columns) + "x" + std::to_string(c.rows) + "With" + std::to_string(c.words) +
                                    "WordsAt" + std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
                         });

TEST_F(GridManagerLayoutTest, ABannerLiftsTheGridAndShrinksTheAreaButNeverBelowItsFloor) {
    _scope->Build(LevelOf(3, 4));
    const float gridBefore = GridTransform().LocalPosition().y;

    _scope->_safeArea->SetBannerHeightOffset(300.0f);
    const float banner = _scope->_safeArea->GetBannerWorldHeight(engine::ui::Camera::Main());
    ASSERT_GT(banner, 0.0f);
    EXPECT_NEAR(GridTransform().LocalPosition().y, gridBefore + 0.4f * banner, EPS);
    const float expected = std::max(ObjectiveTop() - (0.4f * banner - 2.94f + 0.15f + 1.9f) + 0.07f, 2.7f);
    EXPECT_NEAR(Grid().CurrentTargetWordsAreaHeight(), expected, EPS);

    // A banner as tall as the screen leaves the objective area its smallest height.
    _scope->_safeArea->SetBannerHeightOffset(2400.0f);
    EXPECT_FLOAT_EQ(Grid().CurrentTargetWordsAreaHeight(), 2.7f);
}

TEST_F(GridManagerLayoutTest, CellQueriesOutsideTheBoardHandOutNothing) {
    _scope->Build(MakeLevel({u"AB-", u"CD"}, {u"AB"}));
    for (Vorel2Int index : {Vorel2Int{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {2, 0}, {2, 1}}) {
        WordCell* cell = reinterpret_cast<WordCell*>(1);
        WordLetter* letter = reinterpret_cast<WordLetter*>(1);
        EXPECT_FALSE(Grid().TryGetWordCellAtCell(index, cell)) << index.X << "," << index.Y;
        EXPECT_EQ(cell, nullptr);
        EXPECT_FALSE(Grid().TryGetWordLetterAtCell(index, letter));
        EXPECT_EQ(letter, nullptr);
    }
    WordLetter* letter = nullptr;
    EXPECT_TRUE(Grid().TryGetWordLetterAtCell({1, 1}, letter));
    EXPECT_FALSE(Grid().IsGridEmpty());
}

// A second level built on the same scope gives the first one's pieces back before it replaces
// the board model they point into.
TEST_F(GridManagerLayoutTest, ABoardBuiltOverAnotherReturnsTheOldPiecesFirst) {
    _scope->Build(MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"}));
    WordPreview* firstPreview = Grid().GetWordPreview();
    WordLetterVisualController* oldCorner = Grid().GetTileView({2, 1});
    ASSERT_NE(oldCorner, nullptr);

    _scope->Build(MakeLevel({u"AT"}, {u"AT"}));
    engine::GameObject& board = Grid().BoardContext()->GetGameObject();
    EXPECT_EQ(board.GetComponentsInChildren<WordPreview>().size(), 1u) << "one preview shows";
    EXPECT_EQ(Grid().GetWordPreview(), firstPreview) << "the pool hands the returned preview out again";
    EXPECT_EQ(board.GetComponentsInChildren<WordLetterVisualController>().size(), 2u);
    EXPECT_EQ(board.GetComponentsInChildren<TargetWord>().size(), 1u);
    EXPECT_FALSE(oldCorner->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(oldCorner->GetWordLetter(), nullptr);
    ASSERT_NE(Tile(1, 0), nullptr);
    EXPECT_EQ(Tile(1, 0)->Letter(), u'T');
}

// Invalid grid data leaves no board at all, also when one stood before: no tiles, no words, no
// preview, and the win animation runs its two parts at once.
TEST_F(GridManagerLayoutTest, AnInvalidLevelRunsWithoutABoard) {
    _scope->Build(MakeLevel({u"CAT"}, {u"CAT"}));
    LevelData broken = MakeLevel({u"CAT"}, {u"CAT"});
    broken.Width = 0;
    _scope->Build(broken);

    EXPECT_EQ(Grid().Grid(), nullptr);
    EXPECT_EQ(Grid().GetWordPreview(), nullptr);
    EXPECT_TRUE(Grid().TargetWordsInHintOrder().empty());
    EXPECT_FALSE(Grid().IsGridEmpty());
    const LevelProgressSaveData save = Grid().CaptureSaveData(4);
    EXPECT_EQ(save.Level, 4);
    EXPECT_FALSE(save.CellX.has_value());
    engine::GameObject& board = Grid().BoardContext()->GetGameObject();
    EXPECT_TRUE(board.GetComponentsInChildren<WordLetterVisualController>().empty());

    std::vector<std::string> calls;
    Grid().PlayLevelWinAnimation([&] { calls.push_back("background"); }, [&] { calls.push_back("done"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "done"}));
}

}  // namespace
