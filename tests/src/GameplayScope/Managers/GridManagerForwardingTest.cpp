// What the grid manager passes on: the safe-area rebuild that keeps tiles, gem and event items
// on the board, the gem and tutorial questions, and the classic board's collectibles.
#include <gtest/gtest.h>

#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "engine/io/TextUtf.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"

namespace {

// Row 0 "CAT", row 1 "DOG", row 2 "ARE": three words along the rows.
LevelData ThreeRows() { return MakeLevel({u"CAT", u"DOG", u"ARE"}, {u"CAT", u"DOG", u"ARE"}); }

// Shared set-up for the forwarding tests. The event values and the sprite resolver are static
// state outside the scope, so each test installs them here and clears them afterwards.
class GridManagerForwardingTest : public gridtest::GridFixture {
protected:
    // The event is switched on and the resolver installed before the base set-up, so whatever that
    // set-up builds already finds an active event lasting 24 * 7 = 168 hours, and a sprite name
    // for every item id.
    void SetUp() override {
        RemoteValues::WeekendEventData = {};
        RemoteValues::WeekendEventData.IsActive = true;
        RemoteValues::WeekendEventData.DurationHours = 24 * 7;
        TargetWordLetter::SetWeekendEventItemSpriteResolver([](int) { return std::optional<std::string>("Board/TestItem"); });
        GridFixture::SetUp();
    }
    // The base fixture is taken down first, while the resolver and event values still stand. Both
    // are then reset, because they would otherwise carry over into the next test in the process.
    void TearDown() override {
        GridFixture::TearDown();
        TargetWordLetter::SetWeekendEventItemSpriteResolver({});
        RemoteValues::WeekendEventData = {};
    }
    // Looks up one letter slot by word and index through the grid's own queries. It returns null
    // when the word is unknown, so a caller that cannot be sure of the word checks the result
    // first.
    TargetWordLetter* Slot(const std::u16string& word, int index) {
        TargetWord* view = nullptr;
        TargetWordLetter* letter = nullptr;
        if (Grid().TryGetTargetWord(word, view)) view->TryGetLetterAtIndex(index, letter);
        return letter;
    }
    // Returns null for an index without a cell. Callers that dereference the result use cells they
    // know the 3x3 board has.
    engine::Transform* CellTransform(Vorel2Int index) {
        WordCell* cell = nullptr;
        return Grid().TryGetWordCellAtCell(index, cell) ? Grid().GetWordCellTransform(*cell) : nullptr;
    }
};

TEST_F(GridManagerForwardingTest, ABannerRebuildsTheWordsButKeepsTilesItemsAndCollectedWords) {
    _scope->_weekend->SetupForLevel(GameMode::Campaign);
    _scope->Build(ThreeRows());
    // Items sit on target-word slots, so they are placed only after the build has made those
    // slots.
    _scope->_items->PlaceItems(2);
    // This is a copy, so the comparison after the rebuild is against the items as they were placed
    // and not against the service's current list.
    const std::vector<WeekendEventItemSaveData> items = _scope->_items->Items();
    ASSERT_EQ(items.size(), 2u);
    _scope->Collect(u"ARE");
    // One word is already shown as collected when the banner arrives. The loop over ARE further
    // down can then tell a restored state from freshly laid out slots.
    Grid().RevealTargetWord(u"ARE", true);

    // From here to the banner call the test records pointers and sizes. The pointers are later
    // compared by identity, which shows that the same objects were kept and not equal ones
    // created.
    WordLetterVisualController* tile = Grid().GetTileView({1, 1});
    const std::vector<TargetWord*> viewsBefore = Grid().TargetWordsInHintOrder();
    TargetWordLetter* slot = Slot(u"CAT", 0);
    const float tileBefore = slot->GetTransform().LocalScale().x;
    const float heightBefore = Grid().CurrentTargetWordsAreaHeight();
    const float gridYBefore = CellTransform({0, 0})->Position().y;

    // No frames run between this call and the checks, so the whole rebuild has to happen inside
    // the safe-area change.
    _scope->_safeArea->SetBannerHeightOffset(300.0f);

    EXPECT_LT(Grid().CurrentTargetWordsAreaHeight(), heightBefore);
    EXPECT_LT(slot->GetTransform().LocalScale().x, tileBefore) << "the words were laid out again, smaller";
    EXPECT_EQ(Grid().TargetWordsInHintOrder(), viewsBefore) << "on the same views, so held tiles stay valid";
    EXPECT_GT(CellTransform({0, 0})->Position().y, gridYBefore) << "the grid rises over the banner";
    EXPECT_EQ(Grid().GetTileView({1, 1}), tile);
    // The tile still hangs under its own cell, which is why it rises with the grid without being
    // moved separately.
    EXPECT_EQ(tile->GetTransform().Parent(), CellTransform({1, 1}));
    EXPECT_EQ(_scope->_items->Items(), items);
    for (const WeekendEventItemSaveData& item : items) {
        // This slot hides the outer one only inside the loop; the CAT slot is used again below.
        // Saved items hold their word as UTF-8 while the grid looks words up in UTF-16, hence the
        // conversion.
        TargetWordLetter* slot = Slot(engine::text::Utf8ToUtf16(item.Word), item.LetterIndex);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->HasWeekendEventItem()) << item.Word;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(u"ARE", i)->IsCollected());

    // The same height again moves nothing and rebuilds nothing.
    const float tileAfter = slot->GetTransform().LocalScale().x;
    _scope->_safeArea->SetBannerHeightOffset(300.0f);
    EXPECT_FLOAT_EQ(slot->GetTransform().LocalScale().x, tileAfter);
}

TEST_F(GridManagerForwardingTest, TheGemSurvivesTheRebuildOnItsCellAndPressesOnlyForItsTile) {
    _scope->Build(ThreeRows(), GameMode::DailyPuzzle);
    // The session takes its words from the built board, so it begins after the build, and the
    // refresh that shows the gem comes after both.
    _scope->_daily->BeginSession(Grid().GetTargetWordsInDisplayOrder());
    Grid().RefreshDailyPuzzleCurrency();
    engine::Transform* gem = nullptr;
    ASSERT_TRUE(Grid().TryGetDailyPuzzleCurrencyTransform(gem));
    WordLetter* gemLetter = nullptr;
    ASSERT_TRUE(Grid().TryGetDailyPuzzleGemWordLetter(gemLetter));
    WordCell* gemCell = nullptr;
    ASSERT_TRUE(Grid().TryGetDailyPuzzleGemWordCell(gemCell));
    EXPECT_EQ(gemLetter->Cell(), gemCell);
    const Vorel2Int cell = gemCell->Index();
    EXPECT_EQ(gem->Parent(), CellTransform(cell));

    _scope->_safeArea->SetBannerHeightOffset(300.0f);
    // The transform is fetched again because the rebuild is only required to keep the gem's cell,
    // not the same object.
    ASSERT_TRUE(Grid().TryGetDailyPuzzleCurrencyTransform(gem));
    EXPECT_EQ(gem->Parent(), CellTransform(cell));
    EXPECT_EQ(_scope->_gem->CurrencyCell(), cell);

    auto* currency = gem->GetGameObject().GetComponent<DailyPuzzleCurrency>();
    ASSERT_NE(currency, nullptr);
    // Picks another tile in the gem's row: a gem in column 0 gives column 1, any other gives
    // column 0. With the gem at (2, 1) this is tile (0, 1), so it is never the gem's own tile.
    WordLetter* other = Tile(cell.X == 0 ? 1 : 0, cell.Y);
    Grid().PlayDailyPuzzleCurrencyPressAnimation(other);
    EXPECT_FALSE(currency->IsPressed());
    Grid().PlayDailyPuzzleCurrencyPressAnimation(gemLetter);
    EXPECT_TRUE(currency->IsPressed());
    Grid().PlayDailyPuzzleCurrencyReleaseAnimation();
    // The release is an animation, so time has to pass before the pressed state is checked.
    RunFor(0.15f);
    EXPECT_FALSE(currency->IsPressed());

    Grid().ReturnDailyPuzzleCurrency();
    EXPECT_FALSE(Grid().TryGetDailyPuzzleCurrencyTransform(gem));
    // The pointer still held the old gem before the failed query, so null here proves that the
    // query clears its output.
    EXPECT_EQ(gem, nullptr);
}

TEST_F(GridManagerForwardingTest, GemAndTutorialQuestionsGetTheBoardServicesAnswers) {
    // Row 1 holds DOG backwards: the middle row's right-to-left word.
    _scope->Build(MakeLevel({u"CAT", u"GOD", u"ARE"}, {u"CAT", u"DOG", u"ARE"}));
    Grid().SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::BottomRow);
    EXPECT_EQ(_scope->_gem->GemPlacementRule(), DailyPuzzleGemPlacementRule::BottomRow);
    // Every word is as short and lies along a row: the first shown wins.
    EXPECT_EQ(Grid().GetDailyPuzzleTutorialForcedWord(), Grid().GetTargetWordsInDisplayOrder().front());

    EXPECT_EQ(Grid().GetMiddleGridRow(), 1);
    // Expected answers for one word: any path along a row, any right-to-left path, then a
    // right-to-left path on row 0 and on row 1. GOD can be read on the board from left to right
    // but is not a target word, so it gets no for everything, just like XYZ.
    struct Case {
        const char16_t* word;
        bool horizontal, rightToLeft, rightToLeftOnRow0, rightToLeftOnRow1;
    };
    for (const Case& c :
         {Case{u"CAT", true, false, false, false}, Case{u"DOG", true, true, false, true}, Case{u"ARE", true, false, false, false},
          Case{u"GOD", false, false, false, false}, Case{u"XYZ", false, false, false, false}}) {
        const std::u16string word = c.word;
        EXPECT_EQ(Grid().HasHorizontalTutorialPath(word), c.horizontal) << engine::text::Utf16ToUtf8(word);
        EXPECT_EQ(Grid().HasRightToLeftTutorialPath(word), c.rightToLeft) << engine::text::Utf16ToUtf8(word);
        EXPECT_EQ(Grid().HasRightToLeftTutorialPathOnRow(word, 0), c.rightToLeftOnRow0) << engine::text::Utf16ToUtf8(word);
        EXPECT_EQ(Grid().HasRightToLeftTutorialPathOnRow(word, 1), c.rightToLeftOnRow1) << engine::text::Utf16ToUtf8(word);
    }
    // Tiles are given as column, row. Row 1 reads G, O, D, so spelling DOG starts at column 2 and
    // ends at column 0.
    const std::vector<WordLetter*> dogBackwards{Tile(2, 1), Tile(1, 1), Tile(0, 1)};
    std::vector<WordLetter*> letters;
    ASSERT_TRUE(Grid().TryGetTutorialWordPathLetters(u"DOG", letters));
    EXPECT_EQ(letters, dogBackwards);
    ASSERT_TRUE(Grid().TryGetRightToLeftTutorialWordPathLetters(u"DOG", letters));
    EXPECT_EQ(letters, dogBackwards);
    EXPECT_FALSE(Grid().TryGetRightToLeftTutorialWordPathLetters(u"CAT", letters));
    // The vector is reused from the DOG queries, so the exact match below also shows that old
    // letters are replaced and not added to.
    ASSERT_TRUE(Grid().TryGetTutorialWordPathLetters(u"CAT", letters));
    EXPECT_EQ(letters, (std::vector<WordLetter*>{Tile(0, 0), Tile(1, 0), Tile(2, 0)}));
    std::vector<engine::Transform*> transforms;
    ASSERT_TRUE(Grid().TryGetTutorialWordPathTransforms(u"DOG", transforms));
    EXPECT_EQ(transforms.size(), 3u);

    // Every tile serves one word: on equal counts the later row wins, there its first tile.
    WordLetter* highest = nullptr;
    ASSERT_TRUE(Grid().TryGetHighestUsageWordLetter(highest));
    EXPECT_EQ(highest, Tile(0, 2));
    CurtainObstacle* curtain = nullptr;
    EXPECT_FALSE(Grid().TryGetClosedCurtainObstacle(curtain));
    EXPECT_EQ(curtain, nullptr);
}

TEST_F(GridManagerForwardingTest, ACollectedWordReservesAndCollectsItsItemAndTheClassicBoardHasNoSagaParts) {
    _scope->_weekend->SetupForLevel(GameMode::Campaign);
    _scope->Build(ThreeRows());
    _scope->_items->PlaceItems(3);
    ASSERT_TRUE(_scope->_items->HasPlacedItems());
    // Copied, because collecting the item removes it from the service while its word and index are
    // still needed for the checks.
    const WeekendEventItemSaveData item = _scope->_items->Items().front();
    const std::u16string word = engine::text::Utf8ToUtf16(item.Word);
    TargetWordLetter* slot = Slot(word, item.LetterIndex);
    ASSERT_TRUE(slot != nullptr && slot->HasWeekendEventItem());

    // Reserving comes first and only marks the slot; the item itself is collected when the letter
    // is revealed.
    Grid().ReserveCollectiblesForWord(word);
    EXPECT_TRUE(slot->IsCollectibleReserved());
    Grid().RevealTargetWordLetter(slot);
    EXPECT_TRUE(slot->IsCollected());
    EXPECT_FALSE(_scope->_items->HasItem(word, item.LetterIndex)) << "counted as its letter shows";
    EXPECT_FALSE(slot->HasWeekendEventItem());

    std::u16string hintWord;
    EXPECT_FALSE(Grid().TryRevealNextSagaHintLetter(nullptr));
    EXPECT_FALSE(Grid().TryGetFullyRevealedSagaHintWord(hintWord));
    EXPECT_FALSE(Grid().ContainsTargetWordGroup({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(Grid().HasCoinCurrencyWord(u"CAT"));
    TargetWord* first = Grid().TargetWordsInHintOrder().front();
    const engine::Vector3 firstPosition = Grid().GetFirstTargetWordWorldPosition();
    EXPECT_FLOAT_EQ(firstPosition.y, first->GetTransform().Position().y);
}

TEST_F(GridManagerForwardingTest, WithoutABoardEveryForwardAnswersNoAndTheMoveStillCompletes) {
    LevelData broken;
    // A width of zero makes the level invalid, so the grid manager ends up with no board model.
    broken.Width = 0;
    Grid().CreateBoard(broken, 1, GameMode::Campaign);
    EXPECT_EQ(Grid().Grid(), nullptr);
    // A missing board does not count as an emptied one, so this answer cannot be mistaken for a
    // finished level.
    EXPECT_FALSE(Grid().IsGridEmpty());
    EXPECT_EQ(Grid().GetTileView({0, 0}), nullptr);
    EXPECT_EQ(Grid().GetMiddleGridRow(), 0);
    EXPECT_FALSE(Grid().CaptureSaveData(3).CellX.has_value());
    int completed = 0;
    // The callback has to run even though there is no word to animate. A counter is used because a
    // second call would be as wrong as none.
    Grid().PlayTargetWordLetterCollectEffects(u"CAT", nullptr, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    // These last calls have no result to compare; they only have to return without a board to work
    // on.
    Grid().UpdateUsageCounts({{0, 0}});
    Grid().PlayFadeAnimation(true);
    Grid().PlayDailyPuzzleCurrencyPressAnimation(nullptr);
    Grid().PlayDailyPuzzleCurrencyReleaseAnimation();
}

}  // namespace
