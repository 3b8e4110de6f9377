// Weekend-event items on a campaign board counting for the event: the level's count comes from
// the event, a revealed carrier letter counts one item at once, and an item kind without a
// sprite places nothing.
#include <gtest/gtest.h>

#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "engine/io/TextUtf.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/ExtrasTestScope.h"

namespace {

// Event values and the sprite resolver are static state shared by the whole test program, so this
// fixture sets both before the level is built and puts both back afterwards.
class WeekendEventBoardItemsTest : public extrastest::BoardFixture {
protected:
    void SetUp() override {
        // Starting from an empty value drops whatever was set before. The event is filled in ahead
        // of the base SetUp and of Build, so neither runs with an inactive event.
        RemoteValues::WeekendEventData = {};
        RemoteValues::WeekendEventData.IsActive = true;
        RemoteValues::WeekendEventData.DurationHours = 24 * 7;  // the window never closes
        // Equal minimum and maximum fix the number of items at two, which lets the tests assert an
        // exact count.
        RemoteValues::WeekendEventData.MinLevelItemCount = 2;
        RemoteValues::WeekendEventData.MaxLevelItemCount = 2;
        // One item completes the only stage, so a single collection is enough to reach
        // RewardPending.
        RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{1, 10}};
        BoardFixture::SetUp();
        // Only negative ids get a sprite. The tests that leave ItemIds unset rely on this to have
        // items placed, while a positive id such as 3 gets nullopt.
        TargetWordLetter::SetWeekendEventItemSpriteResolver(
            [](int itemId) { return itemId < 0 ? std::optional<std::string>("Board/item") : std::nullopt; });
        _scope->Build(MakeLevel({u"CATS", u"--O-"}, {u"CAT", u"TO", u"CATS"}), GameMode::Campaign);
    }
    void TearDown() override {
        // The resolver is static and would otherwise stay installed for tests that run later.
        TargetWordLetter::SetWeekendEventItemSpriteResolver({});
        BoardFixture::TearDown();
        RemoteValues::WeekendEventData = {};
    }
    // Finds the letter that carries a saved item: first the word, converted from UTF-8 to the
    // grid's UTF-16, then the letter by its index. Returns null when either lookup fails, so
    // callers assert on the result before using it.
    TargetWordLetter* CarrierOf(const WeekendEventItemSaveData& item) {
        TargetWord* word = nullptr;
        TargetWordLetter* letter = nullptr;
        if (!_scope->_grid->TryGetTargetWord(engine::text::Utf8ToUtf16(item.Word), word)) return nullptr;
        return word->TryGetLetterAtIndex(item.LetterIndex, letter) ? letter : nullptr;
    }
};

TEST_F(WeekendEventBoardItemsTest, APlacedItemCountsForTheEventWhenItsLetterIsRevealed) {
    _scope->_weekend->SetupForLevel(GameMode::Campaign);
    _scope->_items->PlaceItems();
    // A copy taken before collecting. The later size check calls Items() again to see the list
    // shrink from two to one.
    const auto items = _scope->_items->Items();
    ASSERT_EQ(items.size(), 2u);
    TargetWordLetter* carrier = CarrierOf(items[0]);
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->HasWeekendEventItem());

    ASSERT_TRUE(_scope->_items->TryCollectItem(carrier));
    EXPECT_FALSE(carrier->HasWeekendEventItem());
    EXPECT_EQ(_scope->_weekend->CollectedCount(), 1);
    EXPECT_EQ(_scope->_weekend->CurrentState(), WeekendEventState::RewardPending);  // the stage needs one
    EXPECT_EQ(_scope->_items->Items().size(), 1u);
    // The letter gave up its item on the first call, so a second call is refused and the count
    // stays at 1.
    EXPECT_FALSE(_scope->_items->TryCollectItem(carrier));
    EXPECT_EQ(_scope->_weekend->CollectedCount(), 1);
}

TEST_F(WeekendEventBoardItemsTest, OutsideACollectingSessionNothingIsReservedOrCounted) {
    _scope->_weekend->SetupForLevel(GameMode::Campaign);
    _scope->_items->PlaceItems();
    TargetWordLetter* carrier = CarrierOf(_scope->_items->Items().at(0));
    ASSERT_NE(carrier, nullptr);
    // The session ends after the items are placed, so the refusals below come from the session
    // state and not from an empty letter. The carrier still holds its item afterwards.
    _scope->_weekend->EndLevelSession();
    EXPECT_FALSE(_scope->_items->TryReserveItem(carrier));
    EXPECT_FALSE(_scope->_items->TryCollectItem(carrier));
    EXPECT_TRUE(carrier->HasWeekendEventItem());
    EXPECT_EQ(_scope->_weekend->CollectedCount(), 0);
}

TEST_F(WeekendEventBoardItemsTest, AnItemKindWithoutASpritePlacesNothing) {
    // The ids change after the level is built but before SetupForLevel and PlaceItems, the two
    // calls that follow here.
    RemoteValues::WeekendEventData.ItemIds = std::vector<int32_t>{3};  // the resolver knows no id 3
    _scope->_weekend->SetupForLevel(GameMode::Campaign);
    _scope->_items->PlaceItems();
    // Checked apart from emptiness: progress must exist and hold no items, which differs from
    // having no progress at all.
    ASSERT_TRUE(_scope->_items->CaptureItemProgress().has_value());
    EXPECT_TRUE(_scope->_items->CaptureItemProgress()->empty());
}

}  // namespace
