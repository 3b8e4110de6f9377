// The gem on a small fixed board, driven by the daily manager's session: where it goes after an
// earned gem, how it presses, and the pose its flight starts from.
#include <gtest/gtest.h>

#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "engine/scene/Transform.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/ExtrasTestScope.h"

namespace {

class DailyPuzzleGemOnBoardTest : public extrastest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // CAT on row 0, DOG on row 1; AT shares CAT's A and T.
        _scope->Build(MakeLevel({u"CAT", u"DOG"}, {u"AT", u"CAT", u"DOG"}), GameMode::DailyPuzzle);
    }
    DailyPuzzleManager& Daily() { return *_scope->_daily; }
    DailyPuzzleBoardService& Gem() { return *_scope->_gem; }
    DailyPuzzleCurrency* Currency() {
        engine::Transform* transform = nullptr;
        if (!Gem().TryGetCurrencyTransform(transform)) return nullptr;
        return transform->GetGameObject().GetComponent<DailyPuzzleCurrency>();
    }
    WordLetter* LetterAt(Vorel2Int cell) {
        WordLetter* letter = nullptr;
        _scope->_grid->TryGetWordLetterAtCell(cell, letter);
        return letter;
    }
};

TEST_F(DailyPuzzleGemOnBoardTest, AnEarnedGemComesBackOnAnotherCellOfTheNextWords) {
    for (int round = 0; round < 20; ++round) {
        Daily().BeginSession({u"AT", u"CAT", u"DOG"});
        Daily().SetCurrentGemCell({1, 0});  // the A, shared by AT and CAT
        Gem().RefreshCurrency();
        ASSERT_EQ(Gem().CurrencyCell(), (Vorel2Int{1, 0}));

        bool earned = false;
        ASSERT_TRUE(Daily().TryCollectTargetWordGem(u"AT", true, earned));
        ASSERT_TRUE(earned);
        Gem().ReturnCurrency();  // before its flight
        EXPECT_FALSE(Gem().HasCurrency());
        Gem().RefreshCurrency();
        EXPECT_EQ(Daily().CurrentGemWord(), u"CAT");
        EXPECT_TRUE(Gem().HasCurrency());
        EXPECT_NE(Daily().CurrentGemCell(), (Vorel2Int{1, 0}));  // not where it was just earned
        EXPECT_EQ(Gem().CurrencyCell(), Daily().CurrentGemCell());
        EXPECT_FALSE(Daily().TryConsumeGemAppearAnimation());  // the new cell played its appearance
        Gem().ReturnCurrency();
    }
}

TEST_F(DailyPuzzleGemOnBoardTest, OnlyTheGemsOwnTilePressesItAndItsFlightStartsFromItsPose) {
    Daily().BeginSession({u"DOG"});
    Daily().SetCurrentGemCell({1, 1});
    Gem().RefreshCurrency();
    DailyPuzzleCurrency* currency = Currency();
    ASSERT_NE(currency, nullptr);

    Gem().PlayCurrencyPressAnimation(LetterAt({0, 1}));
    Gem().PlayCurrencyPressAnimation(nullptr);
    EXPECT_FALSE(currency->IsPressed());
    Gem().PlayCurrencyPressAnimation(LetterAt({1, 1}));
    EXPECT_TRUE(currency->IsPressed());
    Gem().PlayCurrencyReleaseAnimation();

    engine::Transform* start = nullptr;
    ASSERT_TRUE(Gem().TryPrepareCurrencyCollectStart(start));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetGameObject().Name(), DailyPuzzleBoardService::COLLECT_START_ANCHOR_NAME);
    const engine::Vector3 gemPosition = currency->GetGameObject().GetTransform().Position();
    EXPECT_NEAR(start->Position().x, gemPosition.x, 1e-5f);
    EXPECT_NEAR(start->Position().y, gemPosition.y, 1e-5f);

    Gem().ReturnCurrency();  // the gem goes home; the anchor stays for the flight
    EXPECT_FALSE(Gem().HasCurrency());
    EXPECT_FALSE(Gem().TryPrepareCurrencyCollectStart(start));
    EXPECT_EQ(start, nullptr);

    // The manager's gem cell answers the cell and tile queries.
    WordCell* cell = nullptr;
    WordLetter* letter = nullptr;
    ASSERT_TRUE(Gem().TryGetGemWordCell(cell));
    ASSERT_TRUE(Gem().TryGetGemWordLetter(letter));
    EXPECT_EQ(letter, LetterAt({1, 1}));
    Daily().ClearCurrentGemCell();
    EXPECT_FALSE(Gem().TryGetGemWordLetter(letter));
    EXPECT_EQ(letter, nullptr);
}

TEST_F(DailyPuzzleGemOnBoardTest, TheGemLeavesWhenTheSessionHasNoGemWord) {
    Gem().RefreshCurrency();  // no session
    EXPECT_FALSE(Gem().HasCurrency());
    Daily().BeginSession({u"DOG"});
    Gem().RefreshCurrency();
    ASSERT_TRUE(Gem().HasCurrency());
    bool earned = false;
    Daily().TryCollectTargetWordGem(u"DOG", false, earned);
    Gem().RefreshCurrency();
    EXPECT_FALSE(Gem().HasCurrency());
    EXPECT_FALSE(Daily().HasGemCell());
}

}  // namespace
