// The weekend event's window, its stage ladder with rewards and analytics, expired rewards and
// the per-level item count.
#include <set>

#include <gtest/gtest.h>

#include "tests/support/LiveEventsTestSupport.h"

namespace {

using liveevents::LiveEventsTest;
namespace Keys = PlayerConfigKeyConstants;

// Gives the tests a two-stage ladder, 3 items for 20 coins and then 2 items for 30, and measures
// coins as a gain over the starting balance.
class WeekendEventServiceTest : public LiveEventsTest {
protected:
    void SetUp() override {
        LiveEventsTest::SetUp();
        RemoteValues::WeekendEventData.FirstLevel = 1;
        RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{3, 20}, {2, 30}};
        // Item 1 is the coins. The balance is read after the base set-up, so coins granted there
        // do not show up in CoinsGained.
        _startCoins = Data().GetInventoryItemAmount(1);
        events.clear();
    }
    WeekendEventService& Weekend() { return *_scope->_weekend; }
    WeekendEventState State() { return Weekend().CurrentState(); }
    int CoinsGained() { return Data().GetInventoryItemAmount(1) - _startCoins; }
    // Collects copies of the received events with this name, in order of arrival. The list is
    // cumulative, so a size check covers everything since the start of the test or the last
    // ClearReceived.
    std::vector<nlohmann::json> Sent(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& r : _analytics.Received()) {
            if (r["name"] == name) found.push_back(r);
        }
        return found;
    }

    int _startCoins = 0;
};

// Walks the whole ladder: three items complete stage 0, a fourth is carried over, the claim pays
// 20, one more item completes stage 1, and its claim brings the gain to 50.
TEST_F(WeekendEventServiceTest, CollectedItemsClimbTheStagesAndEachReachedStageWaitsForItsClaim) {
    Weekend().SetupForLevel(GameMode::Campaign);  // Saturday 10:00: inside the Friday window
    ASSERT_TRUE(Weekend().CanCollectItem());
    EXPECT_EQ(State(), WeekendEventState::Running);
    ASSERT_EQ(Sent("weekend_event_started").size(), 1u);
    // Read once at the start, so the later events are checked against the item the window began
    // with.
    const std::string itemId = std::to_string(Weekend().CurrentItemId());
    EXPECT_EQ(Param(Sent("weekend_event_started")[0], "item_id"), itemId);

    Weekend().CollectItem();
    Weekend().CollectItem();
    EXPECT_EQ(State(), WeekendEventState::Running);
    EXPECT_TRUE(Sent("weekend_event_stage_completed").empty());
    Weekend().CollectItem();
    EXPECT_EQ(Config(Keys::WEEKEND_EVENT_COLLECTED_COUNT_KEY), 3);
    EXPECT_EQ(State(), WeekendEventState::RewardPending);
    ASSERT_EQ(Sent("weekend_event_stage_completed").size(), 1u);
    EXPECT_EQ(Param(Sent("weekend_event_stage_completed")[0], "stage_index"), "0");
    EXPECT_EQ(Param(Sent("weekend_event_stage_completed")[0], "item_id"), itemId);

    // Items found while the reward waits still count, towards the next stage.
    Weekend().CollectItem();
    // The stored count is not capped at the target of 3: it reads 4, of which 4 - 3 = 1 is the
    // carried item.
    EXPECT_EQ(Config(Keys::WEEKEND_EVENT_COLLECTED_COUNT_KEY), 4);
    EXPECT_EQ(Sent("weekend_event_stage_completed").size(), 1u);
    EXPECT_EQ(Weekend().CarriedItemCount(), 1);

    ASSERT_TRUE(Weekend().ClaimStageReward());
    EXPECT_EQ(CoinsGained(), 20);
    EXPECT_EQ(CurrencySources(), (std::vector<std::string>{"weekend_event"}));
    EXPECT_EQ(Weekend().CurrentStageIndex(), 1);
    // The claim subtracts the finished stage's target and does not reset the count, so 4 - 3
    // leaves 1 towards the next stage.
    EXPECT_EQ(Weekend().CollectedCount(), 1);
    EXPECT_EQ(State(), WeekendEventState::Running);
    ASSERT_EQ(Sent("weekend_event_reward_claimed").size(), 1u);
    EXPECT_EQ(Param(Sent("weekend_event_reward_claimed")[0], "stage_index"), "0");
    EXPECT_EQ(Param(Sent("weekend_event_reward_claimed")[0], "coin_reward"), "20");
    EXPECT_FALSE(Weekend().ClaimStageReward());  // nothing pending any more

    // The last stage repeats: its claim keeps the index and asks for its target again.
    Weekend().CollectItem();
    // The carried item and the new one make 2, the second stage's target.
    ASSERT_EQ(State(), WeekendEventState::RewardPending);
    ASSERT_TRUE(Weekend().ClaimStageReward());
    EXPECT_EQ(Weekend().CurrentStageIndex(), 1);
    EXPECT_EQ(Weekend().CurrentStageTarget(), 2);
    // 20 from the first stage and 30 from the second.
    EXPECT_EQ(CoinsGained(), 50);
}

// Three items against a first target of 2 leave 1 after the claim. That already meets the second
// target of 1, so the next reward is pending without another item being collected.
TEST_F(WeekendEventServiceTest, ASurplusAsLargeAsTheNextTargetLeavesARewardPendingAtOnce) {
    RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{2, 10}, {1, 5}, {4, 8}};
    Weekend().SetupForLevel(GameMode::Campaign);
    for (int i = 0; i < 3; ++i) Weekend().CollectItem();
    ASSERT_TRUE(Weekend().ClaimStageReward());
    EXPECT_EQ(Weekend().CurrentStageIndex(), 1);
    EXPECT_EQ(State(), WeekendEventState::RewardPending);
    const auto completed = Sent("weekend_event_stage_completed");
    // The first event came while collecting, the second from inside the claim.
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_EQ(Param(completed[1], "stage_index"), "1");
    EXPECT_EQ(AnalyticsNames().back(), "weekend_event_stage_completed");  // after the claim's own event
}

TEST_F(WeekendEventServiceTest, OnlyCampaignLevelsOfAnEnabledEventCollect) {
    for (GameMode mode : {GameMode::DailyPuzzle, GameMode::SagaJourney}) {
        Weekend().SetupForLevel(mode);
        EXPECT_FALSE(Weekend().CanCollectItem());
        // Called although CanCollectItem is false, to show that CollectItem refuses by itself and
        // does not rely on its caller having asked.
        Weekend().CollectItem();
        EXPECT_EQ(Weekend().CollectedCount(), 0);
    }
    RemoteValues::WeekendEventData.FirstLevel = 31;  // the player is at level 1
    Weekend().SetupForLevel(GameMode::Campaign);
    EXPECT_FALSE(Weekend().CanCollectItem());
    Weekend().CollectItem();
    EXPECT_EQ(Weekend().CollectedCount(), 0);
}

// A level keeps the window it began in. Play starts at 23:50 on Sunday and the items are collected
// at 00:05 on Monday, after the window has closed, yet they still count.
TEST_F(WeekendEventServiceTest, ALevelBegunInTheWindowKeepsCollectingAndTheRewardIsPaidOnceTheLevelEnds) {
    SetLocal({2026, 12, 27, 23, 50, 0});  // Sunday, 10 minutes before the window closes
    Weekend().SetupForLevel(GameMode::Campaign);
    // Taken before the reward is settled, so that the expired event can be checked against the
    // window that earned it.
    const int64_t windowStart = Weekend().StoredEventStartTime();
    SetLocal({2026, 12, 28, 0, 5, 0});
    EXPECT_FALSE(Weekend().IsEventWindowActive());
    for (int i = 0; i < 3; ++i) Weekend().CollectItem();
    EXPECT_EQ(State(), WeekendEventState::RewardPending);
    EXPECT_FALSE(Weekend().TrySettleExpiredReward());  // the level is still in play

    Weekend().EndLevelSession();
    ASSERT_TRUE(Weekend().TrySettleExpiredReward());
    EXPECT_EQ(CoinsGained(), 20);
    // A settled reward is booked under its own source, distinct from the "weekend_event" of a
    // claim made by the player.
    EXPECT_EQ(CurrencySources(), (std::vector<std::string>{"weekend_event_expired"}));
    EXPECT_EQ(State(), WeekendEventState::None);
    EXPECT_EQ(Weekend().CollectedCount(), 0);
    ASSERT_EQ(Sent("weekend_event_expired").size(), 1u);
    EXPECT_EQ(Param(Sent("weekend_event_expired")[0], "item_id"), std::to_string(Weekend().GetItemId(windowStart)));
    // Settling again finds nothing, so the reward is paid once.
    EXPECT_FALSE(Weekend().TrySettleExpiredReward());
}

// A player who opens the game only at weekends finds the next window already open: the reward
// left from the last one is paid before the new window starts again at stage 0. The second pair
// of weekends lies on both sides of the 32-bit seconds rollover (2038-01-19).
TEST_F(WeekendEventServiceTest, ARewardLeftFromLastWeekendIsPaidWhenTheNextWindowIsAlreadyOpen) {
    struct Case {
        engine::DateTime played, reopened;
    };
    for (const Case& c :
         {Case{{2026, 12, 26, 10, 0, 0}, {2027, 1, 2, 10, 0, 0}}, Case{{2038, 1, 16, 10, 0, 0}, {2038, 1, 23, 10, 0, 0}}}) {
        SCOPED_TRACE(c.played.year);
        // Both cases run on the same fixture, so coins are measured from the start of each pass;
        // the second would otherwise include the 20 of the first.
        const int coinsBefore = CoinsGained();
        SetLocal(c.played);
        Weekend().SetupForLevel(GameMode::Campaign);
        for (int i = 0; i < 3; ++i) Weekend().CollectItem();
        Weekend().EndLevelSession();
        ASSERT_EQ(State(), WeekendEventState::RewardPending);
        const int64_t oldStart = Weekend().StoredEventStartTime();
        // Drops the events of the earlier play, so the single expired event expected below can
        // only come from the reopening.
        _analytics.ClearReceived();

        SetLocal(c.reopened);
        // SetupForLevel pays the old reward on its own here; the test makes no call to
        // TrySettleExpiredReward.
        Weekend().SetupForLevel(GameMode::Campaign);
        EXPECT_EQ(CoinsGained() - coinsBefore, 20);
        EXPECT_EQ(CurrencySources().back(), "weekend_event_expired");
        ASSERT_EQ(Sent("weekend_event_expired").size(), 1u);
        EXPECT_EQ(Param(Sent("weekend_event_expired")[0], "item_id"), std::to_string(Weekend().GetItemId(oldStart)));
        // The windows are exactly one week apart: Friday 25 December to Friday 1 January in the
        // first case, 15 to 22 January in the second.
        EXPECT_EQ(Weekend().StoredEventStartTime(), oldStart + WeekendEventService::SECONDS_IN_WEEK);
        EXPECT_EQ(State(), WeekendEventState::Running);
        EXPECT_EQ(Weekend().CurrentStageIndex(), 0);
        EXPECT_EQ(Weekend().CollectedCount(), 0);
        Weekend().EndLevelSession();
        Weekend().SetupForLevel(GameMode::Campaign);  // the new window's own state is not settled
        EXPECT_EQ(CoinsGained() - coinsBefore, 20);
        EXPECT_EQ(State(), WeekendEventState::Running);
        Weekend().EndLevelSession();
    }
}

// The window follows the clock face: a daylight-saving change inside it neither restarts the
// window (losing its progress) nor moves its end off local midnight.
TEST_F(WeekendEventServiceTest, ADaylightSavingChangeInsideTheWindowKeepsItsProgressAndItsLocalEnd) {
    for (const int64_t after : {7200, 0}) {  // clocks go forward, then back, at 01:00 UTC on the Sunday
        SCOPED_TRACE(after);
        // Both passes use the same dates, so the stored state is overwritten to keep the second
        // pass from carrying on with the item collected in the first.
        Data().UpdatePlayerConfig(Keys::WEEKEND_EVENT_STATE_KEY, 0);
        _clock.SetUtcOffsetSeconds(3600);
        // The change is given as a UTC instant. At an offset of 3600 the local clock reads 02:00
        // just before it, then jumps to 03:00 with 7200 or falls back to 01:00 with 0.
        _clock.SetOffsetChange(engine::UnixSecondsFromDateTime({2027, 3, 28, 1, 0, 0}), after);
        SetLocal({2027, 3, 27, 12, 0, 0});
        Weekend().SetupForLevel(GameMode::Campaign);
        Weekend().CollectItem();
        Weekend().EndLevelSession();
        const int64_t start = Weekend().StoredEventStartTime();
        // The stored start is local clock time expressed as seconds, so converting it back gives
        // Friday at midnight with no offset applied.
        EXPECT_EQ(engine::DateTimeFromUnixSeconds(start), (engine::DateTime{2027, 3, 26}));

        SetLocal({2027, 3, 28, 23, 59, 0});  // past the change
        Weekend().SetupForLevel(GameMode::Campaign);
        EXPECT_EQ(Weekend().StoredEventStartTime(), start);
        EXPECT_EQ(Weekend().CollectedCount(), 1);
        EXPECT_EQ(Weekend().GetEventEndTime(), (engine::DateTime{2027, 3, 29}));
        Weekend().EndLevelSession();
        SetLocal({2027, 3, 29, 0, 0, 0});
        // The end is exclusive: at Monday 00:00:00 the window is already closed.
        EXPECT_FALSE(Weekend().IsEventWindowActive());
    }
}

// One moment, the configured start day, the start the window should have, and whether that moment
// falls inside it.
struct WindowCase {
    engine::DateTime now;
    int startDayOfWeek;
    engine::DateTime expectedStart;
    bool open;
};

// GetLatestWindow is static and takes the time as an argument, so these cases need neither the
// live-events fixture nor a clock.
class WeekendEventWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WeekendEventWindowTest, TheWindowIsTheLatestStartAtOrBeforeNow) {
    const WindowCase& c = GetParam();
    const int64_t now = engine::UnixSecondsFromDateTime(c.now);
    // 72 hours from Friday at midnight reach Monday at midnight.
    const auto window = WeekendEventService::GetLatestWindow(now, c.startDayOfWeek, 0, 72);
    // A closed window is still reported. On Thursday 24 December the result is the one that began
    // on the 18th, not the one due the next day.
    EXPECT_EQ(engine::DateTimeFromUnixSeconds(window.start), c.expectedStart);
    EXPECT_EQ(now < window.end, c.open);
}

// Day 5 is Friday, and 12 and -2 each lie seven days from it. Signed 32-bit seconds end at
// 03:14:07 UTC on 19 January 2038 and unsigned ones at 06:28:15 on 7 February 2106; the cases at
// 04:00 and 12:00 on those days fall just beyond.
INSTANTIATE_TEST_SUITE_P(Defaults, WeekendEventWindowTest,
                         ::testing::Values(WindowCase{{2026, 12, 24, 23, 59, 0}, 5, {2026, 12, 18}, false},  // Thursday 23:59
                                           WindowCase{{2026, 12, 25, 0, 0, 0}, 5, {2026, 12, 25}, true},     // Friday 00:00
                                           WindowCase{{2026, 12, 27, 23, 59, 59}, 5, {2026, 12, 25}, true},  // the last second
                                           WindowCase{{2026, 12, 28, 0, 0, 0}, 5, {2026, 12, 25}, false},
                                           WindowCase{{2026, 12, 26, 12, 0, 0}, 12, {2026, 12, 25}, true},  // 12 is taken as 5
                                           WindowCase{{2026, 12, 26, 12, 0, 0}, -2, {2026, 12, 25}, true},  // so is -2
                                           WindowCase{
                                               {2038, 1, 19, 4, 0, 0}, 5, {2038, 1, 15}, false},  // past the 32-bit rollover
                                           WindowCase{{2038, 1, 24, 23, 0, 0}, 5, {2038, 1, 22}, true},
                                           WindowCase{{2106, 2, 7, 12, 0, 0}, 5, {2106, 2, 5}, true}));  // past unsigned 32 bits

// The configured minimum and maximum, followed by the lowest and highest count that must actually
// be drawn.
struct CountCase {
    int min;
    int max;
    int low;
    int high;
};

class WeekendEventItemCountTest : public LiveEventsTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WeekendEventItemCountTest, TheCountStaysInTheRangeAndReachesBothEnds) {
    const CountCase& c = GetParam();
    RemoteValues::WeekendEventData.MinLevelItemCount = c.min;
    RemoteValues::WeekendEventData.MaxLevelItemCount = c.max;
    // A fixed seed makes the 200 draws the same on each run, so the check that both ends are
    // reached cannot fail by chance.
    engine::Random::InitState(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int count = _scope->_weekend->GetLevelItemCount();
        ASSERT_GE(count, c.low);
        ASSERT_LE(count, c.high);
        seen.insert(count);
        if (i < 20) first.push_back(count);
    }
    // The set is ordered, so its first and last elements are the smallest and largest counts
    // drawn.
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
    engine::Random::InitState(42);  // the shared source, pinned, repeats its draws
    for (int expected : first) EXPECT_EQ(_scope->_weekend->GetLevelItemCount(), expected);
}

// A negative bound is raised to 0, so -3 to 1 draws 0 or 1, and -4 to -1 gives 0 alone. A maximum
// below the minimum gives the minimum, so 5 and 2 draw 5 each time.
INSTANTIATE_TEST_SUITE_P(Ranges, WeekendEventItemCountTest,
                         ::testing::Values(CountCase{2, 4, 2, 4}, CountCase{-3, 1, 0, 1}, CountCase{5, 2, 5, 5},
                                           CountCase{0, 0, 0, 0}, CountCase{-4, -1, 0, 0}));

}  // namespace
