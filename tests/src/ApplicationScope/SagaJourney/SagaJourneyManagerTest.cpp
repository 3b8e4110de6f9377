/*
 * Drives the journey manager through whole runs of a step: load its level, begin a session, save
 * and reload progress, then win or leave. Tests change remote values, pool and clock before
 * Build(), because the road is normally committed there, and then move to a step by writing the
 * completed step count. Prefs carries the state between calls and between builds, so a test that
 * needs a fresh road wipes it first. Most checks pair what the manager returns with what is still
 * stored, since a refused record may be either deleted or kept.
 */
#include "tests/support/SagaJourneyTestSupport.h"

namespace {

using namespace sagatest;

// Callers pass the step index as the level, so boards saved for different steps differ in content.
LevelProgressSaveData Board(int level) {
    LevelProgressSaveData progress;
    progress.Level = level;
    progress.CellX = std::vector<int32_t>{0, 1};
    progress.CellY = std::vector<int32_t>{0, 0};
    return progress;
}

class SagaJourneyManagerTest : public SagaFixture {
protected:
    // Writes through the data scope, past the manager's session check, so a test can plant a
    // record the manager itself would not have written.
    void Store(int roadId, int stepIndex, int levelId) {
        SagaJourneyLevelProgressSaveData record;
        record.RoadId = roadId;
        record.StepIndex = stepIndex;
        record.LevelId = levelId;
        record.LevelProgress = Board(stepIndex);
        Data().SaveSagaJourneyLevelProgress(record);
    }
    // Looks at the raw key, because LoadProgress() returns nothing both for a record that was
    // deleted and for one that was ignored but kept.
    bool HasStoredProgress() { return engine::io::Prefs::HasKey(DataScope::SAGA_JOURNEY_LEVEL_SAVE_KEY); }
    // The completed count doubles as the index of the current step: a count of 2 means steps 0 and
    // 1 are done and step 2 is next. Writing it directly pays no rewards.
    void SetCompletedSteps(int count) {
        Data().UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, count);
    }
};

TEST_F(SagaJourneyManagerTest, LoadsTheCurrentStepsLevelFromThePool) {
    Build();
    // Road 1 starts at pool index 0, so step 2 takes the third pool entry, 2003.
    SetCompletedSteps(2);
    Run(Manager().LoadCurrentStepLevel());
    ASSERT_TRUE(Manager().CurrentStepLevelData().has_value());
    EXPECT_EQ(Manager().CurrentStepLevelData()->Id, 2003);
    EXPECT_EQ(Manager().CurrentLevelId(), 2003);
    EXPECT_EQ(Manager().CurrentStepIndex(), 2);
    EXPECT_EQ(LogCount("Loaded saga journey level for step index: 2, level id: 2003"), 1);
}

TEST_F(SagaJourneyManagerTest, AStepThatCannotBeResolvedOrLoadedLeavesNoLevel) {
    WritePool(2, "2001,2002,2999");  // 2999 has no file
    // A road may not have more steps than its pool has levels. With three ids, the usual four
    // steps would keep any road from being committed.
    RemoteValues::SagaJourneyData.RoadStepCount = 3;
    Build();
    SetCompletedSteps(2);
    Run(Manager().LoadCurrentStepLevel());
    EXPECT_FALSE(Manager().CurrentStepLevelData().has_value());
    // The id 2999 resolves but its level does not load, and the manager then reports -1 rather
    // than the id it tried.
    EXPECT_EQ(Manager().CurrentLevelId(), -1);
    EXPECT_EQ(LogCount("Failed to load saga journey level for step index: 2"), 1);

    RemoteValues::HasSagaJourneyData = false;
    // A stored road keeps working without remote data, so it has to be wiped to reach the
    // unresolved case. The completed count goes with it, which is why the message names step 0.
    engine::io::Prefs::DeleteAll();
    Build();
    Run(Manager().LoadCurrentStepLevel());
    EXPECT_EQ(LogCount("Failed to resolve saga journey level for step index: 0"), 1) << "no road";
}

TEST_F(SagaJourneyManagerTest, ProgressRoundTripsThroughTheDataScopeForTheCurrentStep) {
    Build();
    SetCompletedSteps(1);
    Run(Manager().LoadCurrentStepLevel());
    // The level is already loaded at this point, so it is the missing session alone that blocks
    // the save.
    Manager().SaveProgress(Board(1));
    EXPECT_FALSE(HasStoredProgress()) << "nothing is saved outside a session";

    Manager().BeginSession();
    EXPECT_TRUE(Manager().IsSessionActive());
    Manager().SaveProgress(Board(1));
    // The caller hands over only the board. The manager stamps the record with road 1, step 1 and
    // level 2002, and later loads are checked against those three values.
    const auto stored = Data().LoadSagaJourneyLevelProgress();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->RoadId, 1);
    EXPECT_EQ(stored->StepIndex, 1);
    EXPECT_EQ(stored->LevelId, 2002);

    const auto loaded = Manager().LoadProgress();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, Board(1));

    Manager().EndSession();
    EXPECT_FALSE(Manager().IsSessionActive());
    // Loading needs no active session, unlike saving, so a player can resume after leaving.
    EXPECT_TRUE(Manager().LoadProgress().has_value()) << "leaving without a win keeps the step's progress";
    Manager().ClearProgress();
    EXPECT_FALSE(HasStoredProgress());
}

TEST_F(SagaJourneyManagerTest, ARecordOfAnotherRoadStepOrLevelIsRejectedAndCleared) {
    // Every rejected case differs from the current position, road 1, step 1, level 2002, in one
    // field, which shows that each field is checked on its own.
    struct Case {
        const char* name;
        int roadId, stepIndex, levelId;
        bool accepted;
    };
    // clang-format off
    const Case cases[] = {
        {"current", 1, 1, 2002, true},      {"another road", 2, 1, 2002, false},
        {"an older step", 1, 0, 2002, false}, {"another level", 1, 1, 2005, false},
        {"unknown level id in the record", 1, 1, -1, false},
    };
    // clang-format on
    Build();
    SetCompletedSteps(1);
    for (const Case& c : cases) {
        // Stored anew for every case, since a rejection deletes the record. No level has been
        // loaded here, so LoadProgress() can judge a record without one.
        Store(c.roadId, c.stepIndex, c.levelId);
        EXPECT_EQ(Manager().LoadProgress().has_value(), c.accepted) << c.name;
        EXPECT_EQ(HasStoredProgress(), c.accepted) << c.name;
    }

    // The road, step and level all fit, but a record without a board has nothing to resume and is
    // dropped too.
    SagaJourneyLevelProgressSaveData withoutBoard{1, 1, 2002, std::nullopt};
    Data().SaveSagaJourneyLevelProgress(withoutBoard);
    EXPECT_FALSE(Manager().LoadProgress().has_value());
    EXPECT_FALSE(HasStoredProgress());
}

TEST_F(SagaJourneyManagerTest, AnyLevelIdFitsWhenTheCurrentStepsLevelIdIsUnknown) {
    // Step 1 falls on the part that is not a number, so its level id is -1. Only road and step are
    // left to compare, and 2077 passes although it is not in the pool. A -1 inside the record
    // gives no such freedom.
    WritePool(3, "2001,x,2003");
    RemoteValues::SagaJourneyData.RoadStepCount = 3;
    Build();
    SetCompletedSteps(1);
    ASSERT_EQ(Service().GetCurrentStepLevelId(), -1);
    Store(1, 1, 2077);
    EXPECT_TRUE(Manager().LoadProgress().has_value());
}

TEST_F(SagaJourneyManagerTest, BeforeTheJourneyIsResolvedARecordIsIgnoredButKept) {
    Build(false);  // the road is not resolved yet
    // Without a resolved road there is nothing to compare with, so deleting now could destroy
    // valid progress. After the refresh the road is 1 and the step 0, and the same record is found
    // wrong and removed.
    Store(4, 2, 2003);
    EXPECT_FALSE(Manager().LoadProgress().has_value());
    EXPECT_TRUE(HasStoredProgress());

    Service().RefreshActiveRoad();
    EXPECT_FALSE(Manager().LoadProgress().has_value());
    EXPECT_FALSE(HasStoredProgress());
}

TEST_F(SagaJourneyManagerTest, AStepWonOnTheCurrentRoadIsBookedAndTheRunIsForgotten) {
    Build();
    Run(Manager().LoadCurrentStepLevel());
    Manager().BeginSession();
    Manager().SaveProgress(Board(0));
    // The last minute of road 1, which ends at At(7, 0).
    _clock.SetLocal(At(6, 23, 59));

    Manager().CompleteStepLevel(3, 42);
    EXPECT_FALSE(Manager().WasLastCompletionStale());
    EXPECT_EQ(CompletedSteps(), 1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"saga_journey_level_completed", "saga_journey_level_duration"}));
    EXPECT_FALSE(HasStoredProgress());
    EXPECT_FALSE(Manager().IsSessionActive());
    EXPECT_FALSE(Manager().CurrentStepLevelData().has_value());
    EXPECT_EQ(Manager().CurrentLevelId(), -1);

    // The first call ended the session, so a repeated completion cannot count the step twice.
    Manager().CompleteStepLevel(3, 42);
    EXPECT_EQ(CompletedSteps(), 1) << "nothing is booked outside a session";
}

TEST_F(SagaJourneyManagerTest, AStepWonAfterTheRoadEndedBooksNothing) {
    Build();
    Run(Manager().LoadCurrentStepLevel());
    Manager().BeginSession();
    Manager().SaveProgress(Board(0));
    // The end is exclusive: at exactly At(7, 0) the road is already stale. The clock at the win
    // decides, not the one at the start of the session.
    _clock.SetLocal(At(7, 0));

    Manager().CompleteStepLevel(3, 42);
    EXPECT_TRUE(Manager().WasLastCompletionStale());
    EXPECT_EQ(CompletedSteps(), 0);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_FALSE(HasStoredProgress());
    EXPECT_FALSE(Manager().IsSessionActive());
    EXPECT_EQ(Manager().CurrentLevelId(), -1);
    EXPECT_EQ(Service().ActiveRoadId(), 1) << "a saga win never moves the road on";

    // The stale flag describes the last completion and would mislead the next run if a new session
    // did not reset it.
    Manager().BeginSession();
    EXPECT_FALSE(Manager().WasLastCompletionStale());
}

TEST_F(SagaJourneyManagerTest, OrdinaryWinsMoveAStaleRoadOnOnlyWhenBegunAfterItsEnd) {
    // The level's start time decides, not the win time. A level begun at At(6, 23, 59) and won at
    // At(7, 0, 1) leaves road 1 in place, while one begun at At(7, 0, 1) moves it on. With a
    // single postcard the calendar holds one road, so moving on leaves none.
    struct Case {
        const char* name;
        std::vector<int32_t> postcards;
        engine::DateTime levelStart;
        engine::DateTime winTime;
        int expectedRoad;
    };
    const Case cases[] = {
        {"road still running", {11, 12}, At(6, 10), At(6, 11), 1},
        {"begun before the end, won after it", {11, 12}, At(6, 23, 59), At(7, 0, 1), 1},
        {"begun after the end", {11, 12}, At(7, 0, 1), At(7, 0, 5), 2},
        {"begun after the end, calendar has no road", {11}, At(7, 0, 1), At(7, 0, 5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::io::Prefs::DeleteAll();
        RemoteValues::SagaJourneyData.PostcardIds = c.postcards;
        // The clock must go back before Build(), or the road of a later date would be committed
        // instead of road 1.
        _clock.SetLocal(At(0));
        Build();
        SetCompletedSteps(2);
        // Gives the move something to wipe: progress and completed count survive exactly when the
        // road stays.
        Store(1, 2, 2003);

        _clock.SetLocal(c.winTime);
        Manager().NotifyNormalLevelWin(c.levelStart);
        EXPECT_EQ(Service().ActiveRoadId(), c.expectedRoad);
        const bool moved = c.expectedRoad != 1;
        EXPECT_EQ(CompletedSteps(), moved ? 0 : 2);
        EXPECT_EQ(HasStoredProgress(), !moved);
        if (c.expectedRoad == 2) {
            ASSERT_TRUE(Time().DoesTimerExist(SagaJourneyService::ROAD_TIMER_ID));
            // Roads follow each other without a gap, seven days each, so road 2 runs from At(7, 0)
            // to At(14, 0).
            EXPECT_EQ(Time().GetTimerData(SagaJourneyService::ROAD_TIMER_ID)->EndTime, At(14, 0));
        }
        if (c.expectedRoad == 0) {
            EXPECT_FALSE(Time().DoesTimerExist(SagaJourneyService::ROAD_TIMER_ID));
            EXPECT_EQ(Data().GetPlayerConfigString(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY), "");
        }
    }
}

TEST_F(SagaJourneyManagerTest, AStepSetDirectlyIsPlayedAndSavedWithoutARoad) {
    RemoteValues::HasSagaJourneyData = false;
    Build();
    // Step and level id come from the caller, and the saved record is matched against them, so
    // progress works with no road committed.
    Manager().SetCurrentStepLevel(PoolLevel(2001), 3, 2001);
    Manager().BeginSession();
    EXPECT_EQ(Manager().CurrentStepIndex(), 3);
    EXPECT_EQ(Manager().CurrentLevelId(), 2001);
    Manager().SaveProgress(Board(3));
    EXPECT_TRUE(Manager().LoadProgress().has_value());

    Manager().CompleteStepLevel(0, 5);
    // With no road there is none that could have ended, so the win is not stale, yet the run is
    // still cleared.
    EXPECT_FALSE(Manager().WasLastCompletionStale());
    EXPECT_FALSE(HasStoredProgress());
    EXPECT_EQ(Manager().CurrentLevelId(), -1);
}

TEST_F(SagaJourneyManagerTest, InitializeDropsAStaleRecordOnceResolvedAndTheStartUpTaskRefreshesTheRoad) {
    Build();
    Store(1, 3, 2004);  // step 3 while the road is on step 0
    Manager().Initialize();
    EXPECT_FALSE(HasStoredProgress());
    // The refresh runs in a task over later frames, not inside Initialize(), so frames are pumped
    // until the counter moves. The equality check after it catches a refresh that ran twice.
    FramesUntil([this] { return Manager().RefreshCount() >= 1; });
    EXPECT_EQ(Manager().RefreshCount(), 1);

    Manager().RefreshAfterRemoteConfig();
    FramesUntil([this] { return Manager().RefreshCount() >= 2; });
    EXPECT_EQ(Manager().RefreshCount(), 2);
    Manager().Reset();
    EXPECT_EQ(Manager().CurrentLevelId(), -1);
    EXPECT_FALSE(Manager().IsSessionActive());
}

}  // namespace
