/*
 * Checks the life of a road in the journey service: the calendar picks it, a snapshot in the
 * player config fixes it, step wins advance it and pay rewards, and the last win makes its
 * postcard pending until it is collected. Unless a test changes the remote values, road 1 has
 * postcard 11, four steps and a pool of six levels, and ends at At(7, 0). Build() over an
 * unchanged store acts as a restart. The tests that open their own Prefs file check that values
 * which belong together are committed together, even if the process is killed midway.
 */
#include "support/TempDir.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/SagaJourneyTestSupport.h"

namespace {

using namespace sagatest;
using Keys = std::vector<std::pair<std::string, std::string>>;

class SagaJourneyServiceTest : public SagaFixture {};

TEST_F(SagaJourneyServiceTest, FirstRefreshCommitsTheCalendarRoadAndStoresItsSnapshot) {
    // Stops before the road is resolved, so the call below is the first refresh.
    Build(false);
    Service().RefreshActiveRoad();

    ASSERT_TRUE(Service().IsConfigurationResolved());
    EXPECT_EQ(Service().ActiveRoadId(), 1);
    EXPECT_EQ(Service().ActivePostcardId(), 11);
    EXPECT_EQ(Service().TotalStepCount(), 4);
    EXPECT_EQ(Service().CurrentStepIndex(), 0);
    EXPECT_TRUE(Service().CanPlayStep());
    EXPECT_EQ(Service().GetRoadEndTime(), At(7, 0));
    // The text is compared character by character, so a renamed or reordered field fails here.
    // That matters because a snapshot already on a device has to stay readable.
    EXPECT_EQ(Data().GetPlayerConfigString(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY),
              R"({"RoadId":1,"PostcardId":11,"StepCount":4,"LevelPoolStartIndex":0,"StepRewards":[)"
              R"({"step_index":1,"item_type":1,"value":50},{"step_index":3,"item_type":4,"value":1}]})");
    // The next road starts in the pool where this one stops: start 0 plus 4 steps.
    EXPECT_EQ(Config(PlayerConfigKeyConstants::SAGA_JOURNEY_NEXT_LEVEL_START_KEY), 4);
    EXPECT_EQ(Config(PlayerConfigKeyConstants::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY), 1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"saga_journey_road_started"}));
    // The journey index counts the roads started before this one, so it is one less than the
    // stored road count.
    EXPECT_EQ(Parameters("saga_journey_road_started"), (Keys{{"road_id", "1"}, {"journey_index", "0"}}));
    EXPECT_EQ(Service().GetCurrentStepLevelId(), 2001);
    ASSERT_NE(Time().GetTimerData(SagaJourneyService::ROAD_TIMER_ID), nullptr);
    EXPECT_EQ(Time().GetTimerData(SagaJourneyService::ROAD_TIMER_ID)->EndTime, At(7, 0));

    // A second refresh keeps the stored road and sends nothing.
    Service().RefreshActiveRoad();
    EXPECT_EQ(Service().ActiveRoadId(), 1);
    EXPECT_EQ(EventNames().size(), 1u);
}

TEST_F(SagaJourneyServiceTest, WithoutRemoteDataNoRoadIsCommittedButAStoredRoadKeepsWorking) {
    RemoteValues::HasSagaJourneyData = false;
    Build();
    EXPECT_EQ(Service().ActiveRoadId(), 0);
    EXPECT_FALSE(Service().IsUnlocked());
    EXPECT_EQ(Service().GetCurrentStepLevelId(), -1);

    // Road 2 with postcard 12, three steps, pool start 5 and no rewards. The refresh takes these
    // values from the snapshot alone, as there is no remote data to derive them from.
    Service().SaveRoadSnapshot({2, 12, 3, 5, std::nullopt});
    Service().RefreshActiveRoad();
    EXPECT_EQ(Service().ActiveRoadId(), 2);
    EXPECT_TRUE(Service().IsUnlocked());
    EXPECT_EQ(Service().ActivePostcardId(), 12);
    EXPECT_EQ(Service().TotalStepCount(), 3);
    EXPECT_FALSE(Service().IsRoadStale()) << "only the end is compared: a road that starts later is playable";
    EXPECT_TRUE(Service().CanPlayStep());
    // The stored start 5 plus step 0 gives the last of the six pool entries.
    EXPECT_EQ(Service().GetLevelPoolIndex(0), 5);
}

TEST_F(SagaJourneyServiceTest, BadSnapshotsAreClearedAndTheCalendarRoadIsCommittedInstead) {
    // A snapshot that parses but has no usable road or step count is replaced silently. Only text
    // that is not JSON logs an error.
    struct Case {
        const char* text;
        int errors;
    };
    const Case cases[] = {
        {"{}", 0}, {R"({"RoadId":0,"StepCount":4})", 0}, {R"({"RoadId":3,"StepCount":0})", 0}, {"null", 0}, {"{not json", 1}};
    Build(false);
    for (const Case& c : cases) {
        // The log keeps the lines of earlier cases, so only the increase belongs to this one.
        const int before = LogCount("Saga journey road snapshot could not be read: ");
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, c.text);
        Service().RefreshActiveRoad();
        EXPECT_EQ(Service().ActiveRoadId(), 1) << c.text;
        EXPECT_EQ(LogCount("Saga journey road snapshot could not be read: ") - before, c.errors) << c.text;
    }
}

TEST_F(SagaJourneyServiceTest, BadConfigurationLeavesTheJourneyUnconfiguredWithItsMessage) {
    // The last field separates two kinds of failure. Missing postcards or a bad date make the
    // whole configuration invalid, while a bad step count leaves it valid and only prevents a new
    // road.
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* message;
        bool configured;
    };
    const Case cases[] = {
        {"no postcards", [] { RemoteValues::SagaJourneyData.PostcardIds = std::vector<int32_t>{}; },
         "Saga journey configuration has no postcards.", false},
        {"loose date", [] { RemoteValues::SagaJourneyData.FeatureStartDate = "2026-9-28 00:00:00"; },
         "Saga journey feature start date is unparsable: 2026-9-28 00:00:00", false},
        {"no such day", [] { RemoteValues::SagaJourneyData.FeatureStartDate = "2026-02-30 00:00:00"; },
         "Saga journey feature start date is unparsable: ", false},
        {"too many steps", [] { RemoteValues::SagaJourneyData.RoadStepCount = 7; },
         "Saga journey road step count is invalid: 7, pool length: 6", true},
        {"no steps", [] { RemoteValues::SagaJourneyData.RoadStepCount = 0; },
         "Saga journey road step count is invalid: 0, pool length: 6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the damage of the previous case. The start date is not set again by hand below,
        // so it depends on this call.
        RemoteConfigService defaults;
        defaults.Initialize();
        RemoteValues::HasSagaJourneyData = true;
        RemoteValues::SagaJourneyData.FirstLevel = 1;
        RemoteValues::SagaJourneyData.RoadStepCount = 4;
        RemoteValues::SagaJourneyData.PostcardIds = std::vector<int32_t>{11, 12};
        c.change();
        // A road left in the store would be used despite the bad configuration and hide the
        // failure.
        engine::io::Prefs::DeleteAll();
        Build();
        EXPECT_GE(LogCount(c.message), 1);
        EXPECT_EQ(Service().IsConfigurationValid(), c.configured);
        EXPECT_EQ(Service().ActiveRoadId(), 0) << "no new road is committed";
    }
}

TEST_F(SagaJourneyServiceTest, StepWinsPayTheirRewardsAndTheLastOneMakesThePostcardPending) {
    Build();
    // Rewards are added to what the player already has, so the checks compare with the amounts
    // held before. Items 1 and 4 are the ones the snapshot grants, 50 for step 1 and 1 for step 3.
    const int coins = Data().GetInventoryItemAmount(1);
    const int hints = Data().GetInventoryItemAmount(4);

    Service().RegisterStepWin(2, 31);
    EXPECT_EQ(CompletedSteps(), 1);
    EXPECT_EQ(Service().PendingRewardStepIndex(), -1) << "step 0 has no reward";
    // The event carries the index of the step just won, 0, although the completed count is already
    // 1.
    EXPECT_EQ(Parameters("saga_journey_level_completed"),
              (Keys{{"road_id", "1"}, {"postcard_id", "11"}, {"step_index", "0"}, {"extra_word_count", "2"}}));
    EXPECT_EQ(Parameters("saga_journey_level_duration"),
              (Keys{{"road_id", "1"}, {"postcard_id", "11"}, {"step_index", "0"}, {"duration", "31"}}));

    Service().RegisterStepWin(0, 10);
    EXPECT_EQ(Data().GetInventoryItemAmount(1), coins + 50);
    EXPECT_EQ(Service().PendingRewardStepIndex(), 1);
    // The two item fields appear only for a step with a reward; the event for step 0 had none.
    EXPECT_EQ(Parameters("saga_journey_level_completed"), (Keys{{"road_id", "1"},
                                                                {"postcard_id", "11"},
                                                                {"step_index", "1"},
                                                                {"item_type", "1"},
                                                                {"item_value", "50"},
                                                                {"extra_word_count", "0"}}));

    // These two calls win step 2, which pays nothing, and step 3, which pays one of item 4 and
    // finishes the road.
    Service().RegisterStepWin(0, 10);
    Service().RegisterStepWin(0, 10);
    EXPECT_EQ(Data().GetInventoryItemAmount(4), hints + 1);
    EXPECT_EQ(CompletedSteps(), 4);
    EXPECT_TRUE(Service().IsRoadCompleted());
    // Four completed steps would give index 4, past the end, so the index is capped at 3.
    EXPECT_EQ(Service().CurrentStepIndex(), 3) << "stays on the last step";
    EXPECT_EQ(Service().PendingPostcardId(), 11);
    EXPECT_EQ(Parameters("saga_journey_road_completed"), (Keys{{"road_id", "1"}}));

    Service().ConsumePendingPostcard();
    // Deliberately repeated: the first call empties the pending slot, so the second must neither
    // add the card again nor send another event.
    Service().ConsumePendingPostcard();
    EXPECT_EQ(Service().GetCollectedPostcardIds(), (std::vector<int>{11}));
    EXPECT_FALSE(Service().HasPendingPostcard());
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "saga_journey_postcard_collected"), 1);
}

// The step, its coins and the reward waiting for its popup reach the disk together.
TEST_F(SagaJourneyServiceTest, AStepWinIsOneCommitWhereverAKillStopsIt) {
    TempDir store;
    ASSERT_TRUE(engine::io::Prefs::Open(store / "live" / "prefs.db"));
    Build();
    // Done before the measured part, because only a win that pays can show whether the coins and
    // the step are written together.
    Service().RegisterStepWin(0, 10);  // step 0 pays nothing; step 1 pays 50 coins
    // The listed keys are the values that must change as one. A step counted without its coins
    // would lose the reward, and coins without the step could be earned again.
    testsupport::ExpectAllOrNothing(
        store / "points", [this] { Service().RegisterStepWin(0, 10); },
        {DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY),
         DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY), DataScope::InventoryKey(1)});
    EXPECT_EQ(Service().PendingRewardStepIndex(), 1);
    // Closes the database while its temporary directory still exists, as the directory object ends
    // with the test.
    engine::io::Prefs::Close();
}

// A finished road's postcard waits for its collect across the next road's commit, also after a
// restart, and is granted once; a second finished road does not overwrite an uncollected one.
TEST_F(SagaJourneyServiceTest, APendingPostcardSurvivesTheNextRoadAndIsGrantedOnce) {
    Build();
    for (int i = 0; i < 4; ++i) Service().RegisterStepWin(0, 10);
    ASSERT_EQ(Service().PendingPostcardId(), 11);

    _clock.SetLocal(At(7, 0));  // road 2 begins
    // The finished road is past its end, so this commits road 2 and resets the step count. The
    // pending postcard is stored apart from the road and is not touched by the reset.
    Service().TryAdvanceCommittedRoad();
    ASSERT_EQ(Service().ActiveRoadId(), 2);
    EXPECT_EQ(CompletedSteps(), 0);
    EXPECT_EQ(Service().PendingPostcardId(), 11);

    Build();  // a restart reads the same state
    EXPECT_EQ(Service().ActiveRoadId(), 2);
    EXPECT_EQ(Service().PendingPostcardId(), 11);

    // Finishing road 2 needs the single pending slot for card 12, so card 11 is moved into the
    // album first.
    for (int i = 0; i < 4; ++i) Service().RegisterStepWin(0, 10);
    EXPECT_EQ(Service().PendingPostcardId(), 12);
    EXPECT_EQ(Service().GetCollectedPostcardIds(), (std::vector<int>{11})) << "the older card is collected, not lost";
    Service().ConsumePendingPostcard();
    Service().ConsumePendingPostcard();
    EXPECT_EQ(Service().GetCollectedPostcardIds(), (std::vector<int>{11, 12}));
    const std::vector<std::string> names = EventNames();
    // One event for card 11, sent when it was pushed out of the slot, and one for card 12. The
    // repeated collect adds none.
    EXPECT_EQ(std::count(names.begin(), names.end(), "saga_journey_postcard_collected"), 2);
}

// A kill while the next road is committed leaves either the finished road with its pending card
// or the new road with it: never a cleared road that a restart would commit and count again.
TEST_F(SagaJourneyServiceTest, ARoadCommitIsOneCommitWhereverAKillStopsIt) {
    TempDir store;
    ASSERT_TRUE(engine::io::Prefs::Open(store / "live" / "prefs.db"));
    Build();
    for (int i = 0; i < 4; ++i) Service().RegisterStepWin(0, 10);
    // Without this step road 1 would still be running and there would be no commit to interrupt.
    _clock.SetLocal(At(7, 0));
    // Snapshot and counters depend on each other: a new snapshot with the old count of 4 would
    // look finished at once, and a pool start that moved alone would skip levels.
    testsupport::ExpectAllOrNothing(store / "points", [this] { Service().TryAdvanceCommittedRoad(); },
                                    {DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY),
                                     DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY),
                                     DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_NEXT_LEVEL_START_KEY),
                                     DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY),
                                     DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY)});
    EXPECT_EQ(Service().ActiveRoadId(), 2);
    EXPECT_EQ(Service().PendingPostcardId(), 11);
    engine::io::Prefs::Close();
}

// Collecting moves the postcard out of pending and into the album in one commit, made at once: a
// kill before, between or after leaves it pending or collected, never lost and never twice.
TEST_F(SagaJourneyServiceTest, CollectingThePendingPostcardIsOneCommitMadeAtOnce) {
    TempDir store;
    ASSERT_TRUE(engine::io::Prefs::Open(store / "live" / "prefs.db"));
    Build();
    // An album that already holds a card shows that collecting appends, giving 7,11, and does not
    // overwrite.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, "7");
    for (int i = 0; i < 4; ++i) Service().RegisterStepWin(0, 10);
    // The checks read the raw keys, so they see what the store holds and not an answer worked out
    // by the service.
    const std::string collectedKey = DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY);
    const std::string pendingKey = DataScope::ConfigKey(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY);
    // The first condition holds once card 11 is in the album, the second while it still waits. At
    // every stopping point one of them must hold, and not both.
    testsupport::ExpectBookedInOneCommit(
        store / "points", [this] { Service().ConsumePendingPostcard(); },
        [&] { return engine::io::Prefs::GetString(collectedKey) == "7,11"; },
        [&] { return engine::io::Prefs::GetInt(pendingKey) == 11; });
    engine::io::Prefs::Close();
}

TEST_F(SagaJourneyServiceTest, AStepWinWithoutARoadBooksNothing) {
    RemoteValues::HasSagaJourneyData = false;
    Build();
    // Without a road there is no step to credit, so the win ends in a log line before any count or
    // event.
    Service().RegisterStepWin(1, 1);
    EXPECT_EQ(CompletedSteps(), 0);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(LogCount("Saga journey step win ignored: no road is committed."), 1);
}

TEST_F(SagaJourneyServiceTest, ConsecutiveRoadsTakeConsecutiveSlicesOfThePoolWrappingAtItsEnd) {
    Build();
    EXPECT_EQ(Service().GetLevelPoolIndex(0), 0);
    EXPECT_EQ(Service().GetLevelPoolIndex(3), 3);
    // A step below zero gives -1 instead of wrapping to the end of the pool.
    EXPECT_EQ(Service().GetLevelPoolIndex(-1), -1);

    _clock.SetLocal(At(7, 0));  // road 2 begins
    Service().TryAdvanceCommittedRoad();
    ASSERT_EQ(Service().ActiveRoadId(), 2);
    EXPECT_EQ(Service().ActivePostcardId(), 12);
    EXPECT_EQ(Service().GetLevelPoolIndex(0), 4);
    // Road 2 starts at 4, so step 2 would be index 6, which wraps in the pool of six to 0.
    EXPECT_EQ(Service().GetLevelPoolIndex(2), 0);
    // The stored start wraps as well: 4 plus 4 steps is 8, and 8 modulo 6 is 2.
    EXPECT_EQ(Config(PlayerConfigKeyConstants::SAGA_JOURNEY_NEXT_LEVEL_START_KEY), 2);
    EXPECT_EQ(Parameters("saga_journey_road_started"), (Keys{{"road_id", "2"}, {"journey_index", "1"}}));
}

TEST_F(SagaJourneyServiceTest, CollectedPostcardTextSkipsPartsThatAreNotNumbers) {
    Build();
    // The empty part and the letter are skipped one by one, and the valid ids around them are
    // kept. They are not read as 0 either, which the last check confirms.
    Data().UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, "3,,x,5");
    EXPECT_EQ(Service().GetCollectedPostcardIds(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(Service().IsPostcardCollected(5));
    EXPECT_FALSE(Service().IsPostcardCollected(0));
}

TEST(SagaJourneyDates, OnlyTheExactPatternParses) {
    EXPECT_EQ(SagaJourneyService::ParseDate("2026-09-28 00:00:00"), (engine::DateTime{2026, 9, 28, 0, 0, 0, 0}));
    // 2028 is a leap year, so 29 February is valid here, while the same day in 2027 is refused
    // below.
    EXPECT_EQ(SagaJourneyService::ParseDate("2028-02-29 23:59:59"), (engine::DateTime{2028, 2, 29, 23, 59, 59, 0}));
    // Each text breaks one rule: missing parts, a wrong separator, a leading space, an hour, month
    // or day out of range, or a letter or sign where a digit belongs. Some of these would slip
    // through a lenient number parser, so every position has to be checked.
    for (const char* text : {"", "2026-09-28", "2026-09-28T00:00:00", " 2026-09-28 00:00:00", "2026-09-28 24:00:00",
                             "2026-13-01 00:00:00", "2027-02-29 00:00:00", "2026-09-28 00:00:0x", "+026-09-28 00:00:00"}) {
        EXPECT_EQ(SagaJourneyService::ParseDate(text), std::nullopt) << text;
    }
    // Every field is padded with zeros to its full width, so the result has the exact pattern that
    // ParseDate() accepts.
    EXPECT_EQ(SagaJourneyService::FormatDate({2026, 10, 5, 7, 3, 9, 0}), "2026-10-05 07:03:09");
}

}  // namespace
