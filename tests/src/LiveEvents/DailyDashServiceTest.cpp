// The daily dash: campaign wins counted up to the day's target, the claim, and the reward of a
// finished day paid at the next refresh outside a level.
#include <gtest/gtest.h>

#include "DataScope/PlayerInventoryConstants.h"
#include "src/LiveEvents/LiveEventsTestSupport.h"

namespace {

using liveevents::LiveEventsTest;

// The fixture sets the dash to start at level 25, puts the player at level 30 and pays 7 coins for
// two wins. Coins are measured as a difference from the starting amount.
class DailyDashServiceTest : public LiveEventsTest {
protected:
    void SetUp() override {
        // The base setup comes first, because the lines below use the player data and override the
        // remote values.
        LiveEventsTest::SetUp();
        RemoteValues::DailyDashData.FirstLevel = 25;
        RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};  // every day: 2 wins, 7 coins
        Data().SetCurrentLevel(30);
        _startCoins = Data().GetInventoryItemAmount(1);
        // Events recorded during setup are dropped, so the tests see the sources of their own
        // changes.
        events.clear();
    }
    DailyDashService& Dash() { return *_scope->_dash; }
    int Wins() { return Data().GetInventoryItemAmount(PlayerInventoryConstants::DAILY_DASH_CURRENCY_KEY); }
    int CoinsGained() { return Data().GetInventoryItemAmount(1) - _startCoins; }
    // One won level passes through the session in this order. The flag read by
    // HasRegisteredLevelWin is still readable after the session has ended.
    void WinLevel(GameMode mode) {
        Dash().SetupForLevel(mode);
        Dash().RegisterLevelWin();
        Dash().EndLevelSession();
    }

    int _startCoins = 0;
};

TEST_F(DailyDashServiceTest, CampaignWinsCountUpToTheTargetAndThenWaitForTheClaim) {
    WinLevel(GameMode::Campaign);
    EXPECT_EQ(Wins(), 1);
    EXPECT_TRUE(Dash().HasRegisteredLevelWin());
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Running);
    WinLevel(GameMode::Campaign);
    EXPECT_EQ(Wins(), 2);
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::RewardPending);
    EXPECT_EQ(CurrencySources(), (std::vector<std::string>{"daily_dash_progress", "daily_dash_progress"}));

    WinLevel(GameMode::Campaign);  // past the target nothing is counted
    EXPECT_EQ(Wins(), 2);
    // The flag describes the latest level: it was true after the first win and is false now
    // because this win added nothing.
    EXPECT_FALSE(Dash().HasRegisteredLevelWin());
    EXPECT_EQ(Dash().DisplayedWinCount(), 2);

    ASSERT_TRUE(Dash().ClaimReward());
    EXPECT_EQ(CoinsGained(), 7);
    EXPECT_EQ(CurrencySources().back(), "daily_dash");
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Claimed);
    // A second claim is refused, so the 7 coins are paid once.
    EXPECT_FALSE(Dash().ClaimReward());
    Dash().RefreshForNewDay();  // the same day never runs twice
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Claimed);
    EXPECT_EQ(Wins(), 2);
}

TEST_F(DailyDashServiceTest, DailyPuzzleAndSagaWinsNeverCount) {
    for (GameMode mode : {GameMode::DailyPuzzle, GameMode::SagaJourney}) {
        WinLevel(mode);
        EXPECT_EQ(Wins(), 0);
        EXPECT_FALSE(Dash().HasRegisteredLevelWin());
    }
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Running);
    // Level 10 lies below the configured first level of 25, so even a campaign win leaves the
    // count at 0.
    Data().SetCurrentLevel(10);  // below the first level the dash is off
    WinLevel(GameMode::Campaign);
    EXPECT_EQ(Wins(), 0);
}

TEST_F(DailyDashServiceTest, AFinishedDaysPendingRewardIsPaidOnceTheLevelInPlayHasEnded) {
    WinLevel(GameMode::Campaign);
    // The second level is set up before midnight and won after it; together with the first win it
    // reaches the target of two.
    Dash().SetupForLevel(GameMode::Campaign);
    SetLocal({2026, 12, 27, 0, 10, 0});  // won after midnight: still the stored day's win
    Dash().RegisterLevelWin();
    ASSERT_EQ(Dash().CurrentState(), DailyDashState::RewardPending);
    EXPECT_FALSE(Dash().RefreshForNewDay());  // the level is still in play

    Dash().EndLevelSession();
    // This refresh does two things in order: it pays the unclaimed reward of the old day, then
    // resets the wins to 0 for the new one. The source names differ from that of a normal claim.
    ASSERT_TRUE(Dash().RefreshForNewDay());
    EXPECT_EQ(CoinsGained(), 7);
    EXPECT_EQ(Wins(), 0);
    EXPECT_EQ(CurrencySources(), (std::vector<std::string>{"daily_dash_progress", "daily_dash_progress",
                                                           "daily_dash_expired", "daily_dash_reset"}));
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Running);
    EXPECT_EQ(Dash().StoredDayIndex(), Dash().TodayDayIndex());
}

TEST_F(DailyDashServiceTest, DayIndicesCountFromTheEpochAndEarlierDaysTakeTheFirstRow) {
    // The time of day is ignored, so a minute before midnight on the first day is still index 0.
    EXPECT_EQ(DailyDashService::GetDayIndex({2020, 1, 1, 23, 59, 0}), 0);
    EXPECT_EQ(DailyDashService::GetDayIndex({2020, 1, 2}), 1);
    EXPECT_EQ(DailyDashService::GetDayIndex({2019, 12, 31}), -1);
    // Index -1 falls back to the first row, index 1 takes the second row, and index 3 also ends on
    // the second, whose item type 5 is the firework.
    RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 2}, {5, 5, 1}};
    EXPECT_EQ(DailyDashService::GetWinCount(-1), 2);
    EXPECT_EQ(DailyDashService::GetWinCount(0), 2);
    EXPECT_EQ(DailyDashService::GetWinCount(1), 5);
    EXPECT_EQ(DailyDashService::GetRewardItemType(3), ItemType::Firework);
    RemoteValues::DailyDashData.Rewards.reset();  // no table: no target, nothing starts
    EXPECT_EQ(DailyDashService::GetWinCount(4), 0);
}

}  // namespace
