/*
 * Plays the animations of the small things that hang on cells and target-word letters: the gem,
 * the rewarded hint bubble, coins and weekend event items. Most cases start an animation, let
 * RunFor pass some time and then read pose, alpha, state flags or a call log. Several cut one
 * animation short with another call, to pin down which of the two wins. The last case runs on the
 * full board scope instead, because it follows a collected coin back into a real object pool.
 */
#include <gtest/gtest.h>

#include "Core/PoolingSystem/BoardObjectPools.h"
#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "GameplayScope/Animations/RewardedHintView.h"
#include "GameplayScope/Animations/TargetWordCoinCurrency.h"
#include "GameplayScope/Animations/WeekendEventItem.h"
#include "tests/support/EffectsTestSupport.h"
#include "tests/support/ExtrasTestScope.h"

using effectstest::CallLog;
using effectstest::EffectsTest;

namespace {

class AttachmentViewsTest : public EffectsTest {};

TEST_F(AttachmentViewsTest, GemPressesOnceAndReleasesBackToItsAttachPosition) {
    engine::Transform& cell = MakePoint("Cell", {1.0f, 1.0f, 0.0f});
    DailyPuzzleCurrency& gem = DailyPuzzleCurrency::CreateInstance(*_board);
    // With true the gem pops in first, so the test gives it time before it looks for the idle
    // wiggle.
    gem.AttachTo(&cell, true);
    EXPECT_EQ(gem.GetGameObject().GetTransform().Parent(), &cell);
    RunFor(0.6f);
    EXPECT_TRUE(gem.VisualController()->IsIdleRunning()) << "the idle wiggle starts after the pop-in";

    gem.PlayReleaseAnimation();
    EXPECT_FALSE(gem.IsPressed()) << "a release without a press does nothing";
    gem.PlayPressAnimation();
    // The second press must not stack: the gem ends one OFFSET_AMOUNT below its attach position,
    // not two.
    gem.PlayPressAnimation();
    RunFor(0.3f);
    EXPECT_NEAR(gem.GetGameObject().GetTransform().LocalPosition().y,
                DailyPuzzleCurrency::ATTACH_LOCAL_POSITION.y - DailyPuzzleCurrency::OFFSET_AMOUNT, 1e-4f)
        << "pressed twice, moved down once";
    gem.PlayReleaseAnimation();
    RunFor(0.3f);
    EXPECT_FALSE(gem.IsPressed());
    EXPECT_NEAR(gem.GetGameObject().GetTransform().LocalPosition().y, DailyPuzzleCurrency::ATTACH_LOCAL_POSITION.y, 1e-5f);

    // No time passes between these three calls, so the release has only just begun when the new
    // attach takes over.
    gem.PlayPressAnimation();
    gem.PlayReleaseAnimation();
    gem.AttachTo(&cell, false);  // a release cut short by a new attach still rests on the attach point
    RunFor(0.3f);
    EXPECT_NEAR(gem.GetGameObject().GetTransform().LocalPosition().y, DailyPuzzleCurrency::ATTACH_LOCAL_POSITION.y, 1e-5f);

    // True fades out and false fades back in.
    gem.PlayFadeAnimation(true);
    RunFor(0.4f);
    EXPECT_FALSE(gem.VisualController()->IsIdleRunning()) << "a fade-out ends the wiggle";
    gem.PlayFadeAnimation(false);
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(gem.VisualController()->CurrencySprite()->GetColor().a, 1.0f);
    EXPECT_FALSE(gem.VisualController()->IsIdleRunning()) << "and a fade-in does not bring it back";
}

TEST_F(AttachmentViewsTest, BubbleDisappearCallsBackUnlessAttachedAgain) {
    TargetWordLetter& first = MakeLetter(u'A', {0.0f, 4.0f, 0.0f});
    TargetWordLetter& second = MakeLetter(u'B', {2.0f, 4.0f, 0.0f});
    // No pool manager is given, here or on return. The bubble comes back as the service's
    // interface type and is cast to the view for the checks.
    RewardedHintService::Bubble* taken = RewardedHintView::TakeBubble(nullptr, *_board);
    ASSERT_NE(taken, nullptr);
    RewardedHintView& bubble = *dynamic_cast<RewardedHintView*>(taken);
    bubble.AttachTo(&first, true);
    RunFor(0.4f);
    EXPECT_FLOAT_EQ(bubble.GetGameObject().GetTransform().LocalScale().x, 1.0f);
    EXPECT_TRUE(bubble.ContainsWorldPoint({0.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(bubble.ContainsWorldPoint({0.31f, 4.31f, 0.0f})) << "on the advertisement mark";
    EXPECT_TRUE(bubble.ContainsWorldPoint({0.31f, 4.0f, 9.0f})) << "an icon edge counts; depth does not";
    // This is where the second letter sits. The same point must count as a hit once the bubble has
    // moved there.
    EXPECT_FALSE(bubble.ContainsWorldPoint({2.0f, 4.0f, 0.0f}));

    CallLog log;
    bubble.PlayDisappearAnimation(log.Add("gone"));
    // The flag is up from the call itself and drops again by the time the callback has run.
    EXPECT_TRUE(bubble.IsDisappearing());
    RunFor(0.3f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"gone"}));
    EXPECT_FALSE(bubble.IsDisappearing());

    bubble.PlayDisappearAnimation(log.Add("never"));
    // Attaching again cancels the shrink along with its callback. The wait that follows is longer
    // than a shrink, so a surviving callback would be logged.
    bubble.AttachTo(&second, true);
    RunFor(0.4f);
    EXPECT_EQ(log.Count("never"), 0) << "an attach during the shrink drops the callback";
    EXPECT_FALSE(bubble.IsDisappearing());
    EXPECT_TRUE(bubble.ContainsWorldPoint({2.0f, 4.0f, 0.0f}));

    // A fade out and in comes first, so the last shrink starts from a bubble that has already been
    // through other animations.
    bubble.PlayFadeAnimation(true);
    RunFor(0.3f);
    bubble.PlayFadeAnimation(false);
    RunFor(0.4f);
    bubble.PlayDisappearAnimation(log.Add("returned first"));
    // Handed back through the interface pointer it was taken with; taken and bubble are the same
    // object.
    RewardedHintView::ReturnBubble(nullptr, taken);
    RunFor(0.3f);
    EXPECT_EQ(log.Count("returned first"), 0) << "a bubble returned mid-shrink never calls back";
}

TEST_F(AttachmentViewsTest, WeekendItemWithoutSpriteLogsAndKeepsTheCurrentCollectible) {
    TargetWordLetter& letter = MakeLetter(u'A', {});
    // The coin is there to show whether a failed attach disturbs what the letter already holds.
    letter.AttachCoinCurrency(true);
    // Set on the class rather than on one letter. It knows only id 7, so id 3 plays the item
    // without a sprite.
    TargetWordLetter::SetWeekendEventItemSpriteResolver([](int itemId) -> std::optional<std::string> {
        if (itemId == 7) return std::string("Event/item_7");
        return std::nullopt;
    });
    letter.AttachWeekendEventItem(3, true);
    EXPECT_EQ(log.Count("[Error][TargetWordLetter]: Missing weekend event item sprite for item id: 3"), 1);
    EXPECT_TRUE(letter.HasCoinCurrency()) << "nothing attached, nothing taken away";
    EXPECT_FALSE(letter.HasWeekendEventItem());

    // A letter holds one collectible at a time, so the item replaces the coin. Passing false
    // leaves it waiting for its reveal.
    letter.AttachWeekendEventItem(7, false);
    EXPECT_TRUE(letter.HasWeekendEventItem());
    EXPECT_FALSE(letter.HasCoinCurrency());
    EXPECT_TRUE(letter.Collectible()->IsRevealPending());
    // Starting the reveal clears the pending state at once; no time is run before the check.
    letter.PlayCollectibleRevealAnimation(2);
    EXPECT_FALSE(letter.Collectible()->IsRevealPending());
}

TEST_F(AttachmentViewsTest, HideAnimationSparesAReservedCollectibleAndRemovesAnUnreservedOne) {
    TargetWordLetter& reserved = MakeLetter(u'A', {});
    reserved.AttachCoinCurrency(true);
    // The reservation is what protects this coin. The plain letter below gets the same calls
    // without it and loses its coin.
    reserved.ReserveCollectible();
    reserved.PlayCollectibleHideAnimation();
    TargetWordLetter& plain = MakeLetter(u'B', {1.0f, 0.0f, 0.0f});
    plain.AttachCoinCurrency(true);
    plain.PlayCollectibleHideAnimation();
    EXPECT_TRUE(plain.HasCoinCurrency()) << "it shrinks first";
    RunFor(0.8f);
    EXPECT_TRUE(reserved.HasCoinCurrency());
    EXPECT_FALSE(plain.HasCollectible());

    TargetWordLetter& pending = MakeLetter(u'C', {2.0f, 0.0f, 0.0f});
    // Attached with false, so the coin has not been revealed and there is nothing to shrink. It is
    // gone without any time passing.
    pending.AttachCoinCurrency(false);
    pending.PlayCollectibleHideAnimation();
    EXPECT_FALSE(pending.HasCollectible()) << "a collectible still waiting for its reveal leaves at once";
}

// Uses the board fixture for its pool manager and grid.
class CollectiblePoolTest : public extrastest::BoardFixture {};

TEST_F(CollectiblePoolTest, TryCollectHandsOutTheSlotAndReturnsTheCollectibleToItsPool) {
    ObjectPoolManager* pools = _scope->_pools;
    // Prepared with one coin, so the coin can later be recognised when the pool hands it out
    // again.
    BoardObjectPools::EnsurePool<TargetWordCoinCurrency>(pools, 1);
    engine::GameObject& parent = engine::GameObject::Create("Words");
    TargetWordLetter& letter = TargetWordLetter::CreateInstance(parent);
    letter.Initialize(u'Q', false, true, true, _scope->_grid);
    ASSERT_TRUE(letter.HasCoinCurrency());
    // Kept because the letter lets go of the coin when it is collected, and the checks below still
    // have to find it.
    TargetWordCollectible* coin = letter.Collectible();

    engine::Transform* start = nullptr;
    // Starts at a value no width can have, so the check proves that TryCollect wrote it.
    float width = -1.0f;
    ASSERT_TRUE(letter.TryCollect(start, width));
    // The start is the letter's own transform, not the coin's, since the coin is already back in
    // its pool when the caller uses it.
    EXPECT_EQ(start, &letter.GetGameObject().GetTransform());
    EXPECT_NEAR(width, TargetWordCollectible::ATTACH_SIZE, 1e-5f);
    EXPECT_FALSE(letter.HasCollectible());
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf()) << "parked in its pool";
    EXPECT_EQ(pools->Get<TargetWordCoinCurrency>(), coin) << "the pool hands the same coin out again";

    // With nothing left to collect, the call fails and sets the width to 0 instead of leaving the
    // earlier value.
    EXPECT_FALSE(letter.TryCollect(start, width));
    EXPECT_FLOAT_EQ(width, 0.0f);
}

}  // namespace
