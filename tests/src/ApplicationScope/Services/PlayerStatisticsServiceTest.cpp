/*
 * Tests the bookkeeping of a level and of a day: how time, words and mistakes gather between
 * BeginLevel and CompleteLevel, and how daily figures start over on a new date. Two clocks are
 * moved by hand, realtime for durations and the local clock for the date. CompleteLevel keeps the
 * finished level's figures, which outlast the start of the next level and a change of day.
 */
#include "ApplicationScope/Data/IAPReceipt.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "tests/support/ServicesTestSupport.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

using PlayerStatisticsServiceTest = ServicesTest;

TEST_F(PlayerStatisticsServiceTest, LevelDurationIsRoundedHalfToEvenAndNeverNegative) {
    struct Case {
        double seconds;
        int stored;
    };
    // 12.5 goes to 12 and 13.5 to 14, the even neighbours, where rounding halves up would store 13
    // for the first.
    for (const Case c : {Case{12.5, 12}, Case{13.5, 14}, Case{12.49, 12}, Case{-3.0, 0}}) {
        realtime = 100.0;
        statistics->BeginLevel();
        statistics->RegisterTargetWordCollected();
        realtime += c.seconds;  // a negative step is a clock anomaly
        statistics->CompleteLevel();
        EXPECT_EQ(statistics->GetLastLevelStatistics().DurationSeconds, c.stored) << c.seconds;
        EXPECT_EQ(statistics->GetLastLevelStatistics().TargetWordsCollected, 1);
    }
}

TEST_F(PlayerStatisticsServiceTest, PausedTimeDoesNotCountAndRepeatedPauseOrResumeChangesNothing) {
    statistics->BeginLevel();
    realtime += 10;
    statistics->PauseLevelTimer();
    realtime += 500;  // the application sleeps
    // The second pause adds nothing: 10 seconds ran before the first, and the 500 after it are
    // left out.
    statistics->PauseLevelTimer();
    EXPECT_FLOAT_EQ(statistics->GetElapsedLevelSeconds(), 10.0f);
    statistics->ResumeLevelTimer();
    realtime += 4;
    statistics->ResumeLevelTimer();  // already running: the start time stays
    realtime += 1;
    EXPECT_FLOAT_EQ(statistics->GetElapsedLevelSeconds(), 15.0f);
    statistics->PauseLevelTimer();
    realtime += 100;
    statistics->CompleteLevel();  // stopped timer: accumulated time as it is
    EXPECT_EQ(statistics->GetLastLevelStatistics().DurationSeconds, 15);
}

TEST_F(PlayerStatisticsServiceTest, RestoredProgressContinuesTheClockAndKeepsTheFirstHardTime) {
    statistics->BeginLevel();
    statistics->RestoreLevelProgress(3, 2, 40.0f, 17);
    realtime += 5;
    statistics->RegisterHardTargetWordCollected();
    EXPECT_EQ(statistics->GetTimeToFirstHardWordSeconds(), 17);
    statistics->RegisterBonusWordCollected();
    statistics->RegisterInvalidSelection();
    statistics->CompleteLevel();
    // 40 restored seconds and 5 new ones make 45, and 2 restored bonus words and 1 new one make 3.
    // Registering the hard word does not add a target word, so those stay at 3.
    EXPECT_EQ(statistics->GetLastLevelStatistics(), (LastLevelStatistics{3, 3, 45, true}));

    statistics->BeginLevel();
    // A negative time counts as 0, and -1 as the first hard time means none yet, so the word at
    // 2.5 seconds sets it, stored as 2.
    statistics->RestoreLevelProgress(0, 0, -2.0f, -1);
    EXPECT_FLOAT_EQ(statistics->GetElapsedLevelSeconds(), 0.0f);
    realtime += 2.5;
    statistics->RegisterHardTargetWordCollected();
    realtime += 9;
    statistics->RegisterHardTargetWordCollected();  // only the first Hard word counts
    EXPECT_EQ(statistics->GetTimeToFirstHardWordSeconds(), 2);
}

TEST_F(PlayerStatisticsServiceTest, ANewDayResetsTheDailyFiguresBeforeCountingButKeepsTheLastLevel) {
    statistics->Initialize();
    statistics->BeginLevel();
    statistics->RegisterTargetWordCollected();
    statistics->RegisterTargetWordCollected();
    statistics->RegisterRewardedBoxWatch();
    statistics->CompleteLevel();
    EXPECT_EQ(statistics->GetDailyStatistics(), (DailyStatistics{2, 1}));
    EXPECT_EQ(statistics->GetTodayDateKey(), 20261220);

    // Midnight passes in the middle of the next level.
    statistics->BeginLevel();
    clock.SetLocal({2026, 12, 21, 0, 0, 5, 0});
    // The first word after midnight finds the stored date out of date, so the daily figures are
    // cleared before it is counted: 1 word, not 3 and not 0.
    statistics->RegisterTargetWordCollected();
    EXPECT_EQ(statistics->GetDailyStatistics(), (DailyStatistics{1, 0}));
    EXPECT_EQ(statistics->GetRewardedBoxDailyWatchCount(), 0);
    EXPECT_EQ(dataScope->GetPlayerConfig(Keys::STATS_DAILY_DATE_KEY), 20261221);
    EXPECT_EQ(statistics->GetLastLevelStatistics(), (LastLevelStatistics{2, 0, 0, false}));
}

TEST_F(PlayerStatisticsServiceTest, OnlyAPurchasersWatchesCountAfterPurchase) {
    statistics->RegisterRewardedBoxWatch();
    EXPECT_EQ(statistics->GetRewardedBoxDailyWatchCount(), 1);
    EXPECT_EQ(statistics->GetRewardedBoxWatchCountAfterPurchase(), 0);
    IAPReceipt receipt;
    receipt.TransactionId = "tx-1";
    receipt.ProductId = "coins_1";
    // The receipt makes the player a purchaser. The earlier watch stays out of the after-purchase
    // count, which ends at 1 beside a daily count of 2.
    dataScope->InsertIAPReceipt(receipt);
    ASSERT_TRUE(dataScope->IsPlayerPurchaser());
    statistics->RegisterRewardedBoxWatch();
    EXPECT_EQ(statistics->GetRewardedBoxDailyWatchCount(), 2);
    EXPECT_EQ(statistics->GetRewardedBoxWatchCountAfterPurchase(), 1);
}

}  // namespace
