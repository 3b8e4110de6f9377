// The daily dash: campaign wins counted up to the day's target, the claim, and the reward of a
// finished day paid at the next refresh outside a level.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "DataScope/PlayerInventoryConstants.h"
#include "tests/support/LiveEventsTestSupport.h"

namespace {

using liveevents::LiveEventsTest;

// Runs the dash for a player at level 30, with the dash open from level 25 and a single reward
// row, so that row holds whatever the date. Tests move the clock with SetLocal, play through
// WinLevel and read the outcome from the inventory, the dash state and the sources of currency
// events.
class DailyDashServiceTest : public LiveEventsTest {
protected:
    void SetUp() override {
        LiveEventsTest::SetUp();
        RemoteValues::DailyDashData.FirstLevel = 25;
        RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};  // every day: 2 wins, 7 coins
        Data().SetCurrentLevel(30);
        // Item 1 is the coin balance. Its amount before the test is the base that CoinsGained
        // subtracts, so any starting balance will do.
        _startCoins = Data().GetInventoryItemAmount(1);
        events.clear();
    }
    DailyDashService& Dash() { return *_scope->_dash; }
    int Wins() { return Data().GetInventoryItemAmount(PlayerInventoryConstants::DAILY_DASH_CURRENCY_KEY); }
    int CoinsGained() { return Data().GetInventoryItemAmount(1) - _startCoins; }
    // Plays one level in the order the dash needs: setup opens the session, the win is registered
    // inside it, and ending it lets a later refresh settle a finished day. HasRegisteredLevelWin
    // can still be read after the session has ended.
    void WinLevel(GameMode mode) {
        Dash().SetupForLevel(mode);
        Dash().RegisterLevelWin();
        Dash().EndLevelSession();
    }

    int _startCoins = 0;
};

// Two wins reach the target of 2 and move the state from Running to RewardPending; the claim moves
// it to Claimed, where a refresh on the same day leaves it.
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
    // The flag speaks of the latest level, not of the day: it was true after the first win and is
    // false again after one that did not count.
    EXPECT_FALSE(Dash().HasRegisteredLevelWin());
    EXPECT_EQ(Dash().DisplayedWinCount(), 2);

    ASSERT_TRUE(Dash().ClaimReward());
    EXPECT_EQ(CoinsGained(), 7);
    EXPECT_EQ(CurrencySources().back(), "daily_dash");
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Claimed);
    // A second claim on the same day is refused.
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
    Data().SetCurrentLevel(10);  // below the first level the dash is off
    WinLevel(GameMode::Campaign);
    EXPECT_EQ(Wins(), 0);
}

// A level started on one day and won after midnight belongs to the stored day: its win is the
// second of 2 and makes the reward pending. The refresh is refused until EndLevelSession, then
// pays 7 coins, clears the counter and starts the new day in one call.
TEST_F(DailyDashServiceTest, AFinishedDaysPendingRewardIsPaidOnceTheLevelInPlayHasEnded) {
    WinLevel(GameMode::Campaign);
    Dash().SetupForLevel(GameMode::Campaign);
    SetLocal({2026, 12, 27, 0, 10, 0});  // won after midnight: still the stored day's win
    Dash().RegisterLevelWin();
    ASSERT_EQ(Dash().CurrentState(), DailyDashState::RewardPending);
    EXPECT_FALSE(Dash().RefreshForNewDay());  // the level is still in play

    Dash().EndLevelSession();
    ASSERT_TRUE(Dash().RefreshForNewDay());
    EXPECT_EQ(CoinsGained(), 7);
    EXPECT_EQ(Wins(), 0);
    // Two counted wins, then the payment as expired, then the counter going from 2 back to 0. The
    // payment comes before the reset.
    EXPECT_EQ(CurrencySources(),
              (std::vector<std::string>{"daily_dash_progress", "daily_dash_progress", "daily_dash_expired", "daily_dash_reset"}));
    EXPECT_EQ(Dash().CurrentState(), DailyDashState::Running);
    EXPECT_EQ(Dash().StoredDayIndex(), Dash().TodayDayIndex());
}

// The reward is the one the day offered when it started, whatever the remote table says by the
// time it is claimed or settled; progress stored before the offer was kept reads the table.
TEST_F(DailyDashServiceTest, TheRewardPaidIsTheOneTheDayPromisedEvenAfterTheTableChanged) {
    struct Case {
        const char* name;
        std::optional<std::vector<DailyDashRewardData>> laterTable;
        bool settledNextDay;
    };
    const Case cases[] = {
        {"emptied, then claimed", std::vector<DailyDashRewardData>{}, false},
        {"another amount, then claimed", std::vector<DailyDashRewardData>{{2, 1, 3}}, false},
        {"another item, settled the next day", std::vector<DailyDashRewardData>{{2, 4, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLocal({2026, 12, 26, 10, 0, 0});
        RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};
        // The first two cases end in Claimed on this same date. Clearing the stored state lets the
        // dash start again and take a fresh offer of 7 coins from the table set just above.
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_STATE_KEY, 0);
        const int coinsBefore = CoinsGained();
        WinLevel(GameMode::Campaign);
        WinLevel(GameMode::Campaign);
        ASSERT_EQ(Dash().CurrentState(), DailyDashState::RewardPending);
        RemoteValues::DailyDashData.Rewards = c.laterTable;
        // The table now has no row, an amount of 3 or item 4, depending on the case, yet the offer
        // still reads 7 coins.
        EXPECT_EQ(Dash().CurrentRewardItemType(), ItemType::Coin);
        EXPECT_EQ(Dash().CurrentRewardValue(), 7);
        if (c.settledNextDay) {
            SetLocal({2026, 12, 27, 10, 0, 0});
            EXPECT_TRUE(Dash().RefreshForNewDay());
        } else {
            EXPECT_TRUE(Dash().ClaimReward());
        }
        EXPECT_EQ(CoinsGained() - coinsBefore, 7);
    }

    // A day stored before offers were kept is paid from the table as it stands.
    SetLocal({2026, 12, 28, 10, 0, 0});
    RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};
    WinLevel(GameMode::Campaign);
    WinLevel(GameMode::Campaign);
    // With both offer keys at 0 the stored progress looks like one without an offer, so the claim
    // falls back to the table: 5 coins, not the 7 listed when the day began.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_ITEM_KEY, 0);
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_REWARD_VALUE_KEY, 0);
    RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 5}};
    const int coinsBefore = CoinsGained();
    ASSERT_TRUE(Dash().ClaimReward());
    EXPECT_EQ(CoinsGained() - coinsBefore, 5);
}

// Days are the clock face's days: a pending reward is settled at the first local midnight, across
// a daylight-saving change either way and past the 32-bit seconds rollover.
TEST_F(DailyDashServiceTest, APendingRewardIsSettledAtTheNextLocalMidnight) {
    struct Case {
        const char* name;
        int64_t offsetBefore, changeAtUtc, offsetAfter;
        engine::DateTime won, stillThatDay, nextDay;
    };
    const int64_t forward = engine::UnixSecondsFromDateTime({2027, 3, 28, 1, 0, 0});
    const int64_t back = engine::UnixSecondsFromDateTime({2027, 10, 31, 1, 0, 0});
    // The last case has equal offsets, so its change does nothing. Its 03:15:00 on 19 January 2038
    // is 53 seconds after 03:14:07, the last moment a signed 32-bit count can hold.
    const Case cases[] = {
        {"clocks forward", 3600, forward, 7200, {2027, 3, 27, 22, 0, 0}, {2027, 3, 27, 23, 59, 0}, {2027, 3, 28, 0, 30, 0}},
        {"clocks back", 7200, back, 3600, {2027, 10, 30, 22, 0, 0}, {2027, 10, 30, 23, 59, 0}, {2027, 10, 31, 0, 30, 0}},
        {"32-bit rollover", 0, forward, 0, {2038, 1, 18, 22, 0, 0}, {2038, 1, 18, 23, 59, 59}, {2038, 1, 19, 3, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _clock.SetUtcOffsetSeconds(c.offsetBefore);
        _clock.SetOffsetChange(c.changeAtUtc, c.offsetAfter);
        SetLocal(c.won);
        const int coinsBefore = CoinsGained();
        WinLevel(GameMode::Campaign);
        WinLevel(GameMode::Campaign);
        ASSERT_EQ(Dash().CurrentState(), DailyDashState::RewardPending);
        // No refresh was called since the date moved, so playing a level is itself enough to bring
        // the stored day up to date.
        EXPECT_EQ(Dash().StoredDayIndex(), DailyDashService::GetDayIndex(c.won));
        SetLocal(c.stillThatDay);
        EXPECT_FALSE(Dash().RefreshForNewDay());
        EXPECT_EQ(Dash().CurrentState(), DailyDashState::RewardPending);
        SetLocal(c.nextDay);
        EXPECT_TRUE(Dash().RefreshForNewDay());
        EXPECT_EQ(CoinsGained() - coinsBefore, 7);
        EXPECT_EQ(Dash().StoredDayIndex(), DailyDashService::GetDayIndex(c.won) + 1);
    }
    EXPECT_EQ(DailyDashService::GetDayIndex({2038, 1, 19}), 6593);
    // The first second past an unsigned 32-bit count. 86 years of 365 days, 21 leap days and 37
    // days into 2106 make 31390 + 21 + 37 = 31448.
    EXPECT_EQ(DailyDashService::GetDayIndex({2106, 2, 7, 6, 28, 16}), 31448);
    EXPECT_EQ(DailyDashService::NextMidnight(engine::UnixSecondsFromDateTime({2038, 1, 19, 3, 14, 8})),
              engine::UnixSecondsFromDateTime({2038, 1, 20}));
}

// Day 0 is 1 January 2020 and the hour is ignored, so 23:59 is still day 0. Index -1 takes the
// first row, target 2; index 1 takes the second, target 5; index 3 lies past both rows and still
// finds the second, with item 5.
TEST_F(DailyDashServiceTest, DayIndicesCountFromTheEpochAndEarlierDaysTakeTheFirstRow) {
    EXPECT_EQ(DailyDashService::GetDayIndex({2020, 1, 1, 23, 59, 0}), 0);
    EXPECT_EQ(DailyDashService::GetDayIndex({2020, 1, 2}), 1);
    EXPECT_EQ(DailyDashService::GetDayIndex({2019, 12, 31}), -1);
    RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 2}, {5, 5, 1}};
    EXPECT_EQ(DailyDashService::GetWinCount(-1), 2);
    EXPECT_EQ(DailyDashService::GetWinCount(0), 2);
    EXPECT_EQ(DailyDashService::GetWinCount(1), 5);
    EXPECT_EQ(DailyDashService::GetRewardItemType(3), ItemType::Firework);
    RemoteValues::DailyDashData.Rewards.reset();  // no table: no target, nothing starts
    EXPECT_EQ(DailyDashService::GetWinCount(4), 0);
}

}  // namespace
