// The coin reward popup only shows coins granted before it opened: it holds the lock of where
// it was opened, flies the coins, shows the inventory on the counter and closes itself once,
// however often it is tapped.
#include <gtest/gtest.h>

#include "Core/UISystem/Components/PopupOverlay.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopup.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupController.h"
#include "MainMenuScope/UI/RewardPopup/RewardPopupOpenData.h"
#include "engine/ui/PointerEvents.h"
#include "tests/support/LevelCompletedTestSupport.h"

namespace levelcompletedtest {
namespace {

class RewardPopupTest : public LevelCompletedFixture {
protected:
    // The controller is looked up anew on each call, so no test keeps a pointer to it across an
    // open or a close.
    RewardPopupController& Controller() { return *UI().GetScreen<RewardPopupController>(); }
    RewardPopup& View() { return *Controller().GetRewardPopup(); }
    // Opens the popup through the UI system as a caller would. The inGame flag decides which input
    // lock is taken and which coin counter is used.
    void Open(int amount, bool inGame) {
        RewardPopupOpenData data;
        data.Source = "level_end_rewarded";
        data.RewardAmount = amount;
        data.UseInGameCoinHolder = inGame;
        UI().ShowRewardPopup(data);
    }
};

TEST_F(RewardPopupTest, ThePopupHoldsTheLockOfWhereItOpenedShowsTheAmountAndBooksNothing) {
    for (const bool inGame : {false, true}) {
        SCOPED_TRACE(inGame ? "in a level" : "in the menu");
        Data().UpdateInventoryItemAmount(1, 40, "level_end_rewarded");  // the caller grants first
        // Read after the grant, so it already contains the 40 coins. If the popup booked them
        // again, the balance after the close would be granted + 40.
        const int granted = Coins();
        Open(40, inGame);
        ASSERT_TRUE(Controller().IsOpen());
        // Both locks are bound so that the wrong one is checked too. In the second pass the menu
        // lock is the other one, so that pass also shows that the first popup gave it back.
        VorelLock& held = inGame ? InputLock::GameplayInputLock() : InputLock::MainMenuInputLock();
        VorelLock& other = inGame ? InputLock::MainMenuInputLock() : InputLock::GameplayInputLock();
        EXPECT_TRUE(held.IsLocked());
        EXPECT_FALSE(other.IsLocked());
        EXPECT_EQ(View().GetRewardText(), "x40");
        // Nobody taps here: the popup has to fly the coins and close by its own timeline.
        ASSERT_TRUE(FramesUntil([this] { return !Controller().IsOpen(); }, 600));
        EXPECT_EQ(Coins(), granted);
        EXPECT_FALSE(held.IsLocked());
        if (inGame) {
            CoinHolderView* holder = UI().GetInGameCoinHolder();
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(holder->GetDisplayedCoinAmount(), granted);
            EXPECT_EQ(holder->AnimationDetachCount(), 0) << "the counter was not put back on its panel";
        }
    }
}

TEST_F(RewardPopupTest, ATapDuringThePopInStartsTheFlightAtOnceAndTheTimelineDoesNotStartASecond) {
    Open(15, false);
    ASSERT_TRUE(Controller().IsOpen());
    // Makes sure the timeline has not started the flight yet; otherwise the tap below would prove
    // nothing.
    ASSERT_FALSE(Controller().IsCollectingReward());
    auto tap = std::make_unique<engine::ui::PointerEventData>();
    UI().GetPopupOverlay()->OnPointerUp(*tap);
    EXPECT_TRUE(Controller().IsCollectingReward());
    // The second tap arrives while the coins are already flying and must change nothing.
    UI().GetPopupOverlay()->OnPointerUp(*tap);
    ASSERT_TRUE(FramesUntil([this] { return !Controller().IsOpen(); }, 600));
    // Time goes on after the close, so a timeline step still waiting would run now and show as an
    // open popup or a held lock.
    Seconds(2.0);
    EXPECT_FALSE(Controller().IsOpen());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
}

}  // namespace
}  // namespace levelcompletedtest
