// The daily puzzle's calendar, its gem session, its saved progress and the booking of a won day.
#include <gtest/gtest.h>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "support/ScopedOverride.h"
#include "tests/support/DailyPuzzleTestSupport.h"

namespace {

using DailyPuzzleManagerTest = dailytest::DailyPuzzleFixture;

// The order counts: a new session puts the gem on the first word, CAT, and moves it on to DOG and
// then TO as words are judged.
const std::vector<std::u16string> WORDS{u"CAT", u"DOG", u"TO"};

// ---- the calendar ----

TEST_F(DailyPuzzleManagerTest, DaysCountFromTheEpochAndTheListRepeats) {
    DailyPuzzleManager& daily = Start("1001,1002,1003,1004,1005");
    struct Case {
        int today;
        int listIndex;
        int puzzleNumber;
    };
    // clang-format off
    const Case cases[] = {
        {20260801, 0, 0},    // the epoch
        {20260731, 0, -1},   // before it: the first entry, a negative number
        {20250101, 0, -577},
        {20260803, 2, 2},
        {20260806, 0, 5},    // five entries: day 5 plays the first again
        {20260901, 1, 31},
        {20270801, 0, 365},
        {20380119, 4, 4189},  // past the 32-bit seconds rollover
        {21060208, 0, 29045},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetToday(c.today);
        EXPECT_EQ(daily.GetTodayDateKey(), c.today);
        // From the epoch on, the index is the day number modulo the list's length: 20260901 is day
        // 31, and 31 % 5 is 1. For the dates before the epoch it stays at 0, where a plain
        // remainder of -577 by 5 would be -2, no valid index.
        EXPECT_EQ(daily.GetDailyLevelListIndexForToday(), c.listIndex) << c.today;
        EXPECT_EQ(daily.GetDailyPuzzleLevelIndex(), c.puzzleNumber) << c.today;
    }
    // The step goes through the calendar, since 20260301 minus 1 is no date. February ends on the
    // 28th in 2026 and on the 29th in the leap year 2028.
    EXPECT_EQ(DailyPuzzleManager::GetYesterdayDateKey(20260301), 20260228);
    EXPECT_EQ(DailyPuzzleManager::GetYesterdayDateKey(20280301), 20280229);
    EXPECT_EQ(DailyPuzzleManager::GetYesterdayDateKey(20270101), 20261231);
    SetToday(20261224);
    EXPECT_EQ(daily.GetTodayYear(), 2026);
    EXPECT_EQ(daily.GetTodayMonth(), 12);
    EXPECT_EQ(daily.GetTodayDayOfMonth(), 24);
}

TEST_F(DailyPuzzleManagerTest, LoadTodayLevelLoadsTheDaysListEntryUnderTheListsId) {
    // The bytes are made with 77 but stored as level 1002, so the Id check below shows that the
    // list's number is the one that counts.
    WritePackagedLevel(1002, levelsupplytest::LevelBytes(77));
    DailyPuzzleManager& daily = Start("1001,1002,1003");
    SetToday(20260805);  // day 4: entry 1 of three
    Run(daily.LoadTodayLevel());
    ASSERT_TRUE(daily.CurrentDailyLevelData().has_value());
    EXPECT_EQ(daily.CurrentDailyLevelData()->Id, 1002);
    EXPECT_EQ(daily.CurrentLevelId(), 1002);
    EXPECT_EQ(LogCount("Loaded daily level for date key: 20260805, level id: 1002"), 1);

    SetToday(20260806);  // entry 2 has no file anywhere
    // Day 5 of a list of three is entry 2. The failed load also drops the level loaded before, so
    // yesterday's board cannot be played as today's.
    Run(daily.LoadTodayLevel());
    EXPECT_FALSE(daily.CurrentDailyLevelData().has_value());
    EXPECT_EQ(daily.CurrentLevelId(), 0);
    EXPECT_EQ(LogCount("[Error][DailyPuzzleManager]: Failed to load daily level for list index: 2"), 1);
}

TEST_F(DailyPuzzleManagerTest, AnEmptyDailyListResolvesNoLevel) {
    DailyPuzzleManager& daily = Start("");
    // Put in place by hand so that the failed load has something to clear.
    daily.SetCurrentDailyLevel(levelsupplytest::SmallLevel(), 5);
    Run(daily.LoadTodayLevel());
    EXPECT_FALSE(daily.CurrentDailyLevelData().has_value());
    EXPECT_EQ(LogCount("[Error][DailyPuzzleManager]: Failed to resolve daily level for date key: 20260802"), 1);
}

// ---- the gem session ----

TEST_F(DailyPuzzleManagerTest, CollectingJudgesOnlyPendingSessionWordsAndMovesTheGem) {
    DailyPuzzleManager& daily = Start();
    // judged is the call's return value and earned its output argument; the last two fields are
    // the gem word and whether a gem cell is still set after the call.
    struct Case {
        const char* name;
        std::u16string word;
        bool crossesGem;
        bool judged;
        bool earned;
        std::u16string gemWordAfter;
        bool cellKept;
    };
    // Each case starts from a session of CAT, DOG, TO with the gem of CAT on (1, 0).
    const Case cases[] = {
        {"gem word earns", u"CAT", true, true, true, u"DOG", false},
        {"another word earns by crossing the gem", u"DOG", true, true, true, u"CAT", false},
        {"gem word missed: the gem moves on", u"CAT", false, true, false, u"DOG", false},
        {"another word missed: the gem word stays", u"TO", false, true, false, u"CAT", false},
        {"not a session word", u"BAT", true, false, false, u"CAT", true},
        {"empty word", u"", true, false, false, u"CAT", true},
    };
    for (const Case& c : cases) {
        // Starting a session drops the judgements of the case before, so one manager serves the
        // whole table.
        daily.BeginSession(WORDS);
        ASSERT_EQ(daily.CurrentGemWord(), u"CAT");
        daily.SetCurrentGemCell({1, 0});
        // Starts as the opposite of the expected value, so a call that leaves its output unwritten
        // fails, including the calls that judge nothing.
        bool earned = !c.earned;
        EXPECT_EQ(daily.TryCollectTargetWordGem(c.word, c.crossesGem, earned), c.judged) << c.name;
        EXPECT_EQ(earned, c.earned) << c.name;
        // Crossing the gem earns it for whichever pending word did so. The gem word changes only
        // when it has itself been judged: DOG earns, yet CAT keeps the gem.
        EXPECT_EQ(daily.CurrentGemWord(), c.gemWordAfter) << c.name;
        // A judgement drops the cell even where the gem word stays, so the caller has to set a new
        // cell afterwards. After TO is missed the word is still CAT, but it has no cell.
        EXPECT_EQ(daily.HasGemCell(), c.cellKept) << c.name;
        // Filled only by an earned gem and emptied by a new session: the missed case right after
        // two earned ones finds it empty.
        EXPECT_EQ(daily.LastCollectedGemCell(), c.earned ? Vorel2Int(1, 0) : Vorel2Int::Empty) << c.name;
        EXPECT_EQ(daily.GetGemEarnedFlagsInOrder(), c.judged ? std::vector<bool>{c.earned} : std::vector<bool>{}) << c.name;
    }

    // A judged word is not judged again; without a session nothing is judged.
    daily.BeginSession(WORDS);
    bool earned = false;
    ASSERT_TRUE(daily.TryCollectTargetWordGem(u"DOG", false, earned));
    // DOG was missed a moment ago, and crossing the gem on a second try does not turn that into an
    // earned one.
    EXPECT_FALSE(daily.TryCollectTargetWordGem(u"DOG", true, earned));
    EXPECT_FALSE(earned);
    daily.EndSession();
    EXPECT_FALSE(daily.TryCollectTargetWordGem(u"CAT", true, earned));
    EXPECT_FALSE(daily.IsSessionActive());
}

TEST_F(DailyPuzzleManagerTest, GemCountsFlagsAndPerfectWinFollowTheJudgements) {
    DailyPuzzleManager& daily = Start();
    // An empty word list still opens a session. Zero of zero gems must not pass as a perfect win.
    daily.BeginSession({});
    EXPECT_TRUE(daily.IsSessionActive());
    EXPECT_FALSE(daily.HasActiveGem());
    EXPECT_EQ(daily.GetTotalGemCount(), 0);
    EXPECT_FALSE(daily.IsPerfectWin());  // no words, no perfect win

    daily.BeginSession(WORDS);
    // No cell has been set yet, so a pending word is enough for an opportunity.
    EXPECT_TRUE(daily.HasActiveGemOpportunity());
    bool earned = false;
    // The words may come in any order. The crossing flag is taken as the caller gives it: no gem
    // cell is set in this test, yet the words earn.
    daily.TryCollectTargetWordGem(u"TO", true, earned);
    daily.TryCollectTargetWordGem(u"CAT", true, earned);
    EXPECT_FALSE(daily.IsPerfectWin());
    daily.TryCollectTargetWordGem(u"DOG", true, earned);
    EXPECT_TRUE(daily.IsPerfectWin());
    EXPECT_FALSE(daily.HasActiveGem());  // every word judged: no gem word left
    EXPECT_EQ(daily.GetEarnedGemCount(), 3);

    // The three earned gems of the last session are gone and TO can be judged again.
    daily.BeginSession(WORDS);
    daily.TryCollectTargetWordGem(u"TO", true, earned);
    daily.TryCollectTargetWordGem(u"CAT", false, earned);
    EXPECT_EQ(daily.GetEarnedGemCount(), 1);
    // The total counts the session's words whether judged or not: one earned, one missed and one
    // pending make 3.
    EXPECT_EQ(daily.GetTotalGemCount(), 3);
    EXPECT_EQ(daily.GetGemEarnedFlagsInOrder(), (std::vector<bool>{true, false}));  // collect order
    EXPECT_EQ(daily.GetGemEarnedWords(), (std::vector<std::u16string>{u"TO"}));
    EXPECT_EQ(daily.GetGemMissedWords(), (std::vector<std::u16string>{u"CAT"}));
    // The leftover entry shows that the list is replaced and not appended to.
    std::vector<std::u16string> pending{u"stale"};
    daily.CollectPendingGemWords(pending);
    EXPECT_EQ(pending, (std::vector<std::u16string>{u"DOG"}));
    EXPECT_FALSE(daily.IsPerfectWin());
}

TEST_F(DailyPuzzleManagerTest, TheAppearAnimationIsHandedOutOncePerNewCell) {
    DailyPuzzleManager& daily = Start();
    daily.BeginSession(WORDS);
    EXPECT_FALSE(daily.TryConsumeGemAppearAnimation());  // no cell yet
    // A negative coordinate is no cell, so it neither sets the gem nor arms the animation.
    daily.SetCurrentGemCell({-1, 3});
    EXPECT_FALSE(daily.HasGemCell());
    EXPECT_FALSE(daily.TryConsumeGemAppearAnimation());
    daily.SetCurrentGemCell({2, 1});
    // Asking uses the answer up: the first call returns true, and further calls return false until
    // a different cell is set.
    EXPECT_TRUE(daily.TryConsumeGemAppearAnimation());
    EXPECT_FALSE(daily.TryConsumeGemAppearAnimation());  // re-attached to the same cell
    // (0, 0) is a real cell like any other and differs from (2, 1), so the animation is due again.
    daily.SetCurrentGemCell({0, 0});
    EXPECT_TRUE(daily.TryConsumeGemAppearAnimation());
}

// ---- saved progress ----

TEST_F(DailyPuzzleManagerTest, ProgressSurvivesARelaunchAndRestoresTheGemState) {
    DailyPuzzleManager& first = Start();
    first.SetCurrentDailyLevel(levelsupplytest::SmallLevel(), 1002);
    // The first word has a letter outside ASCII. The session holds UTF-16 and the saved record
    // narrow strings, so the word has to survive the conversion both ways.
    const std::vector<std::u16string> words{u"ÇAY", u"DOG", u"TO"};
    first.BeginSession(words);
    first.SetCurrentGemCell({1, 0});
    bool earned = false;
    first.TryCollectTargetWordGem(u"TO", true, earned);    // earned on (1, 0)
    first.TryCollectTargetWordGem(u"DOG", false, earned);  // missed; ÇAY keeps the gem
    // Judging TO dropped the cell (1, 0), so the gem still waiting on ÇAY is given a new one for
    // the save to carry.
    first.SetCurrentGemCell({2, 1});
    // Has to come before EndSession, since outside a session SaveProgress stores nothing.
    first.SaveProgress(Progress(1002));
    first.EndSession();

    DailyPuzzleManager& second = Start();  // same day, a new process
    const std::optional<DailyLevelProgressSaveData> saved = second.LoadProgress();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->DateKey, 20260802);
    EXPECT_EQ(saved->LevelId, 1002);
    EXPECT_EQ(saved->LevelProgress, Progress(1002));
    EXPECT_EQ(saved->CurrentGemWord, "ÇAY");
    EXPECT_EQ(saved->CurrentGemCell, (Vorel2Int{2, 1}));

    // The board's words are passed in again because the saved results are matched against them.
    second.RestoreSession(saved, words);
    EXPECT_TRUE(second.IsSessionActive());
    EXPECT_EQ(second.CurrentGemWord(), u"ÇAY");
    EXPECT_EQ(second.CurrentGemCell(), (Vorel2Int{2, 1}));
    EXPECT_EQ(second.GetGemResult(u"TO"), DailyPuzzleGemResult::Earned);
    EXPECT_EQ(second.GetGemResult(u"DOG"), DailyPuzzleGemResult::Missed);
    // The collect order is kept across the save. In display order DOG comes before TO, which would
    // give false, true.
    EXPECT_EQ(second.GetGemEarnedFlagsInOrder(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(second.TryConsumeGemAppearAnimation());  // a reopened board shows the gem appearing
}

TEST_F(DailyPuzzleManagerTest, RestoreRebuildsMissingFlagsAndRepairsTheGemWordAndCell) {
    DailyPuzzleManager& daily = Start();
    // Filled in by hand without the list of earned flags, which the restore then has to rebuild
    // from the word results.
    DailyLevelProgressSaveData saved;
    saved.DateKey = 20260802;
    saved.LevelProgress = Progress(1);
    // clang-format off
    saved.GemWordProgress = std::vector<DailyPuzzleGemWordProgress>{
        {"TO", DailyPuzzleGemResult::Missed},
        {"CAT", DailyPuzzleGemResult::Earned},
        {"BAT", DailyPuzzleGemResult::Earned},              // not on this board
        {"", DailyPuzzleGemResult::Earned},
        {"DOG", static_cast<DailyPuzzleGemResult>(9)},      // damaged: stays in play
    };
    // clang-format on
    saved.CurrentGemWord = "CAT";  // already earned: the next pending word takes the gem
    saved.CurrentGemCell = {-1, 4};
    daily.RestoreSession(saved, WORDS);
    // Only CAT and TO count: BAT and the empty word are not on the board, and DOG's result is
    // unreadable. The record lists TO first, so taking its order would give false, true.
    EXPECT_EQ(daily.GetGemEarnedFlagsInOrder(), (std::vector<bool>{true, false}));  // display order
    // CAT is earned and TO missed, which leaves DOG as the only word that can carry the gem.
    EXPECT_EQ(daily.CurrentGemWord(), u"DOG");
    EXPECT_EQ(daily.CurrentGemCell(), Vorel2Int::Empty);
    // The total comes from the three words of the board, not from the five entries of the record.
    EXPECT_EQ(daily.GetTotalGemCount(), 3);

    daily.RestoreSession(std::nullopt, WORDS);  // nothing saved: a fresh session
    // The results restored a moment ago are gone too, so the gem is back on the first word.
    EXPECT_EQ(daily.CurrentGemWord(), u"CAT");
    EXPECT_TRUE(daily.GetGemEarnedFlagsInOrder().empty());
}

TEST_F(DailyPuzzleManagerTest, ProgressOfAnotherDayOrWithoutABoardIsDeleted) {
    DailyPuzzleManager& daily = Start();
    DataScope& data = *_data;
    struct Case {
        const char* name;
        int dateKey;
        bool hasBoard;
        bool kept;
    };
    // A record from tomorrow can exist when the clock has been set back; it is refused just as
    // yesterday's is.
    const Case cases[] = {
        {"today's", 20260802, true, true},
        {"yesterday's", 20260801, true, false},
        {"tomorrow's", 20260803, true, false},
        {"without level progress", 20260802, false, false},
    };
    for (const Case& c : cases) {
        DailyLevelProgressSaveData record;
        record.DateKey = c.dateKey;
        if (c.hasBoard) record.LevelProgress = Progress(1);
        data.SaveDailyLevelProgress(record);
        // Loading has a side effect: a refused record is deleted. The check of the data scope
        // therefore has to come after this call.
        EXPECT_EQ(daily.LoadProgress().has_value(), c.kept) << c.name;
        EXPECT_EQ(data.HasActiveDailyLevelProgress(), c.kept) << c.name;
    }

    // At start-up only another day's record goes.
    DailyLevelProgressSaveData yesterday;
    yesterday.DateKey = 20260801;
    yesterday.LevelProgress = Progress(1);
    data.SaveDailyLevelProgress(yesterday);
    // Nothing calls LoadProgress in this part, so it is the start alone that removes the record.
    Start();
    EXPECT_FALSE(data.HasActiveDailyLevelProgress());

    daily.BeginSession(WORDS);
    daily.SaveProgress(Progress(1));
    EXPECT_TRUE(daily.HasActiveProgressForToday());
    SetToday(20260803);  // midnight passed while the level was open
    // The record carries the date it was saved on, so the same record stops counting as soon as
    // the date moves on.
    EXPECT_FALSE(daily.HasActiveProgressForToday());
    daily.ClearProgress();
    EXPECT_FALSE(data.HasActiveDailyLevelProgress());

    daily.EndSession();
    daily.SaveProgress(Progress(1));  // outside a session: nothing stored
    EXPECT_FALSE(data.HasActiveDailyLevelProgress());
}

// ---- a won day ----

TEST_F(DailyPuzzleManagerTest, ACompletedDayBooksCountsStreaksAndTheResult) {
    DailyPuzzleManager& daily = Start();
    // The five statistics are the days won, the gems earned, the current streak, the best streak
    // and the date key of the last win. In the case after a gap the current streak falls from 5 to
    // 1 while the best stays at 5.
    struct Case {
        const char* name;
        DailyPuzzleStatistics before;
        int today;
        DailyPuzzleStatistics after;  // two of three gems earned
    };
    const Case cases[] = {
        {"first win", {0, 0, 0, 0, 0}, 20260802, {1, 2, 1, 1, 20260802}},
        {"the day after", {4, 10, 3, 3, 20260801}, 20260802, {5, 12, 4, 4, 20260802}},
        {"the day after, across a month", {4, 10, 1, 6, 20260831}, 20260901, {5, 12, 2, 6, 20260901}},
        {"after a gap", {4, 10, 5, 5, 20260730}, 20260802, {5, 12, 1, 5, 20260802}},
        {"again the same day", {4, 10, 3, 7, 20260802}, 20260802, {4, 10, 3, 7, 20260802}},  // a day is booked once
    };
    for (const Case& c : cases) {
        SetToday(c.today);
        // Replaces what the case before has booked, so each case starts from its own numbers.
        _data->SaveDailyPuzzleStatistics(c.before);
        daily.SetCurrentDailyLevel(levelsupplytest::SmallLevel(), 1001);
        daily.BeginSession(WORDS);
        bool earned = false;
        daily.TryCollectTargetWordGem(u"DOG", true, earned);
        daily.TryCollectTargetWordGem(u"CAT", false, earned);
        daily.TryCollectTargetWordGem(u"TO", true, earned);
        // Stored so that the check further down can see CompleteDailyLevel delete it.
        daily.SaveProgress(Progress(1001));
        // One call books the day, stores its result, ends the session, drops the level and deletes
        // the saved progress; the checks below take these in turn.
        daily.CompleteDailyLevel();

        EXPECT_EQ(daily.GetStatistics(), c.after) << c.name;
        EXPECT_FALSE(daily.IsSessionActive()) << c.name;
        EXPECT_FALSE(daily.CurrentDailyLevelData().has_value()) << c.name;
        EXPECT_EQ(daily.CurrentLevelId(), 0) << c.name;
        EXPECT_FALSE(_data->HasActiveDailyLevelProgress()) << c.name;
        EXPECT_TRUE(daily.IsTodayCompleted()) << c.name;
        std::vector<bool> flags;
        ASSERT_TRUE(daily.TryGetCompletedGemEarnedFlagsForToday(flags)) << c.name;
        // In collect order: DOG earned, CAT missed, TO earned. Display order would start with the
        // missed CAT.
        EXPECT_EQ(flags, (std::vector<bool>{true, false, true})) << c.name;
    }

    // Outside a session nothing is booked.
    const DailyPuzzleStatistics before = daily.GetStatistics();
    // The loop's last completion has ended the session, so this second call finds none and leaves
    // the statistics alone.
    daily.CompleteDailyLevel();
    EXPECT_EQ(daily.GetStatistics(), before);
}

// The clock set back to a won day, then forward again: every day is booked once, and a day
// before the last won one can no longer be booked.
TEST_F(DailyPuzzleManagerTest, ADayIsBookedOnceWhateverTheClockDoes) {
    DailyPuzzleManager& daily = Start();
    struct Step {
        const char* name;
        int today;
        bool gemOnEveryWord;  // else the gem of CAT is missed
        bool booked;          // before the win
        DailyPuzzleStatistics after;
    };
    const Step steps[] = {
        {"first day", 20260802, false, false, {1, 2, 1, 1, 20260802}},
        {"next day", 20260803, false, false, {2, 4, 2, 2, 20260803}},
        {"back to a won day", 20260802, true, true, {2, 4, 2, 2, 20260803}},
        {"back before any win", 20260801, true, true, {2, 4, 2, 2, 20260803}},
        {"forward to the last won day", 20260803, true, true, {2, 4, 2, 2, 20260803}},
        {"a new day", 20260804, false, false, {3, 6, 3, 3, 20260804}},
    };
    // Each step builds on the statistics the one before has left, so their order must not change.
    for (const Step& step : steps) {
        SetToday(step.today);
        // A day counts as booked when it is not later than the last won one. With 20260803 stored,
        // 20260801 is booked although it was not won.
        EXPECT_EQ(daily.IsTodayBooked(), step.booked) << step.name;
        daily.SetCurrentDailyLevel(levelsupplytest::SmallLevel(), 1001);
        daily.BeginSession(WORDS);
        bool earned = false;
        daily.TryCollectTargetWordGem(u"DOG", true, earned);
        // The replays earn this gem as well and would give three times true, so a replay that
        // overwrote the first result would show in the flags below.
        daily.TryCollectTargetWordGem(u"CAT", step.gemOnEveryWord, earned);
        daily.TryCollectTargetWordGem(u"TO", true, earned);
        daily.SaveProgress(Progress(1001));
        daily.CompleteDailyLevel();
        EXPECT_EQ(daily.GetStatistics(), step.after) << step.name;
        EXPECT_TRUE(daily.IsTodayBooked()) << step.name;
        EXPECT_FALSE(_data->HasActiveDailyLevelProgress()) << step.name << ": the won level's save stays";
        // A won day keeps the result of its first win, never a replay's.
        std::vector<bool> flags;
        // Only the result of the last won day can be asked for. Back on 20260802 with 20260803 won
        // there is none; on 20260803 again it is the one from the first win.
        const bool isLastWonDay = step.today == step.after.LastCompleteDateKey;
        EXPECT_EQ(daily.TryGetCompletedGemEarnedFlagsForToday(flags), isLastWonDay) << step.name;
        if (isLastWonDay) {
            EXPECT_EQ(flags, (std::vector<bool>{true, false, true})) << step.name;
        }
    }
}

TEST_F(DailyPuzzleManagerTest, TheActiveStreakAndTodaysResultLapseWithTheDays) {
    DailyPuzzleManager& daily = Start();
    // Written straight to the data scope, so the test depends on the dates alone and not on how a
    // win is booked.
    _data->SaveDailyPuzzleStatistics({3, 5, 3, 3, 20260802});
    _data->SaveDailyPuzzleResult({20260802, std::vector<bool>{true}});
    struct Case {
        int today;
        int activeStreak;
        bool completed;
    };
    for (const Case c : {Case{20260802, 3, true}, Case{20260803, 3, false}, Case{20260804, 0, false}}) {
        SetToday(c.today);
        // On the day after a win the streak still stands at 3, since a win that day would continue
        // it. Two days after, it is broken and reads 0.
        EXPECT_EQ(daily.GetActiveStreak(), c.activeStreak) << c.today;  // a missed day shows 0 before the next win
        EXPECT_EQ(daily.IsTodayCompleted(), c.completed) << c.today;
        // Not empty at the start, so that a lookup without a result is seen to clear the caller's
        // list.
        std::vector<bool> flags{false};
        EXPECT_EQ(daily.TryGetCompletedGemEarnedFlagsForToday(flags), c.completed) << c.today;
        EXPECT_EQ(flags.empty(), !c.completed) << c.today;
    }
}

// Today is the clock face's date: just after local midnight on the night of a daylight-saving
// change (still the previous day in UTC) the won day is yesterday and its streak still counts.
TEST_F(DailyPuzzleManagerTest, TodayTurnsAtLocalMidnightAcrossADaylightSavingChange) {
    DailyPuzzleManager& daily = Start();
    // Offsets are in seconds from UTC, before and after the instant changeUtc; the two local times
    // are an hour apart on the clock face, on either side of midnight.
    struct Case {
        const char* name;
        int64_t offsetBefore, offsetAfter;
        engine::DateTime changeUtc, wonLocal, nextLocal;
        int wonKey, nextKey;
    };
    // clang-format off
    const Case cases[] = {
        {"clocks forward", 3600, 7200, {2027, 3, 28, 1, 0, 0}, {2027, 3, 27, 23, 30, 0}, {2027, 3, 28, 0, 30, 0}, 20270327, 20270328},
        {"clocks back", 7200, 3600, {2027, 10, 31, 1, 0, 0}, {2027, 10, 30, 23, 30, 0}, {2027, 10, 31, 0, 30, 0}, 20271030, 20271031},
        {"after the change", 3600, 7200, {2027, 3, 28, 1, 0, 0}, {2027, 3, 28, 23, 30, 0}, {2027, 3, 29, 0, 30, 0}, 20270328, 20270329},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both offsets are in place before SetLocal, which takes a clock-face time and so depends
        // on them.
        _clock.SetUtcOffsetSeconds(c.offsetBefore);
        _clock.SetOffsetChange(engine::UnixSecondsFromDateTime(c.changeUtc), c.offsetAfter);
        _clock.SetLocal(c.wonLocal);
        ASSERT_EQ(daily.GetTodayDateKey(), c.wonKey);
        _data->SaveDailyPuzzleStatistics({3, 5, 3, 3, c.wonKey});
        // In the first case 00:30 on 28 March at +3600 is 23:30 UTC on the 27th, an hour and a
        // half before the change. A key taken from UTC would still be yesterday's.
        _clock.SetLocal(c.nextLocal);
        EXPECT_EQ(daily.GetTodayDateKey(), c.nextKey);
        EXPECT_FALSE(daily.IsTodayCompleted());
        EXPECT_EQ(daily.GetActiveStreak(), 3);
        daily.BeginSession(WORDS);
        // No word has been judged: a day is booked even without a single gem.
        daily.CompleteDailyLevel();
        // The streak was 3. A gap would give 1 and the same day would leave 3, so 4 proves that
        // the two dates are seen as neighbours.
        EXPECT_EQ(daily.GetStatistics().CurrentStreak, 4);  // the day after, not a gap nor the same day
    }
    _clock.SetUtcOffsetSeconds(0);
}

TEST_F(DailyPuzzleManagerTest, UnlocksFromTheRemoteStartLevelWhileActive) {
    DailyPuzzleManager& daily = Start();
    // Overrides the static value with itself: nothing changes now, but the edits in the loop are
    // undone when the test ends.
    ScopedOverride<DailyPuzzleData> keepDaily(RemoteValues::DailyPuzzleData, RemoteValues::DailyPuzzleData);
    struct Case {
        bool active;
        int currentLevel;
        bool unlocked;
    };
    for (const Case c : {Case{true, 29, false}, Case{true, 30, true}, Case{false, 80, false}}) {
        RemoteValues::DailyPuzzleData.IsActive = c.active;
        RemoteValues::DailyPuzzleData.StartLevel = 30;
        _data->SetCurrentLevel(c.currentLevel);
        // The start level itself is enough: 29 is locked and 30 open. With the feature inactive,
        // even level 80 unlocks nothing.
        EXPECT_EQ(daily.IsUnlocked(), c.unlocked) << c.currentLevel;
    }
}

}  // namespace
