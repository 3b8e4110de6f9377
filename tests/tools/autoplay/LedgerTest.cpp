// The journey's economy ledger on small stores written by the game's own data scope: each fault it
// exists to find, and the kills it must not mistake for one.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Ledger.h"
#include "tests/support/PersistenceTestSupport.h"

using engine::io::Prefs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

constexpr int COINS = 1;
constexpr int LIVES = 2;
constexpr int HINTS = 4;

class LedgerTest : public PersistenceTest {
public:
    void SetUp() override {
        PersistenceTest::SetUp();
        ASSERT_TRUE(Prefs::Open(Store()));
        _data = MakeDataScope();
        Prefs::Save();
        Restart();
    }
    void TearDown() override {
        _ledger.reset();
        _data.reset();
        Prefs::Close();
        PersistenceTest::TearDown();
    }

    std::filesystem::path Store() const { return Dir() / "data" / "prefs.db"; }
    std::filesystem::path KillNote() const { return Dir() / "data.kill.json"; }
    // A new worker process on the same folder: the ledger comes back from its file.
    void Restart() {
        _ledger.reset();
        _ledger = std::make_unique<autoplay::Ledger>(Store(), Dir() / "data.ledger.json", KillNote());
    }
    // The killed worker's side: frames stepped and screen readings, in the note it leaves the
    // next start.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _note.Frame(++_frame, _data->GetInventoryJournalNext());
    }
    void ReadScreen() { _note.ScreenRead(_frame, _data->GetInventoryJournalNext()); }
    void Kill() {
        _note.killFrame = _frame;
        ASSERT_TRUE(_note.Save(KillNote()));
        _note = {};
        _frame = 0;
        Restart();
    }
    void Book(int item, int amount, const char* source) { ASSERT_TRUE(_data->UpdateInventoryItemAmount(item, amount, source)); }
    DataScope& Data() { return *_data; }
    autoplay::Ledger& Ledger() { return *_ledger; }

private:
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<autoplay::Ledger> _ledger;
    autoplay::KillNote _note;
    int64_t _frame = 0;
};

TEST_F(LedgerTest, ShownRewardsBookedOnceAndUnshownSourcesAgreeWithTheBalances) {
    EXPECT_THAT(Ledger().Check(), IsEmpty()) << "the first-run inventory needs no screen";
    Ledger().Shown("coin", 25, "day 0 wheel free spin");
    Book(COINS, 25, "fortune_wheel_reward");
    Book(COINS, 3, "hard_word_currency");
    Book(LIVES, 1, "regen");  // lives regenerate in the background; no screen shows them
    Book(LIVES, 2, "progress");
    Book(HINTS, -1, "InGamePanel");  // a spend the player tapped
    Book(COINS, 40, "level_end_progress_reward");
    Ledger().Shown("coin", 40, "day 0 level 5 bar");  // a win pays before its panel shows it
    EXPECT_THAT(Ledger().Check(), IsEmpty());
    EXPECT_EQ(Ledger().RecordsRead(), 9);
    EXPECT_EQ(Ledger().EarnedBySource().at("fortune_wheel_reward coin"), 25);
    EXPECT_THAT(Ledger().Finish(), IsEmpty());
}

struct LedgerFault {
    const char* name;
    std::function<void(LedgerTest&)> play;
    std::vector<const char*> faults;  // what each fault says, in order
};

void PrintTo(const LedgerFault& c, std::ostream* out) { *out << c.name; }

class LedgerFaultTest : public LedgerTest, public ::testing::WithParamInterface<LedgerFault> {};

TEST_P(LedgerFaultTest, IsFoundAndSaidOnce) {
    GetParam().play(*this);
    const std::vector<std::string> faults = Ledger().Check();
    ASSERT_EQ(faults.size(), GetParam().faults.size()) << ::testing::PrintToString(faults);
    for (size_t i = 0; i < faults.size(); ++i) EXPECT_THAT(faults[i], HasSubstr(GetParam().faults[i]));
    EXPECT_THAT(Ledger().Check(), IsEmpty()) << "a standing fault is said once";
}

const LedgerFault FAULTS[] = {
    {"DoubledBooking",
     [](LedgerTest& t) {
         t.Ledger().Shown("coin", 100, "day 1 leaderboard reward");
         t.Book(COINS, 100, "leaderboard_reward");
         t.Book(COINS, 100, "leaderboard_reward");
     },
     {"booked with no screen showing it: +100 coin from \"leaderboard_reward\" (record 4)"}},
    {"BalanceMovedWithoutARecord",
     [](LedgerTest& t) {
         Prefs::SetInt("i_1", Prefs::GetInt("i_1") + 10);
         Prefs::Save();
         t.Book(COINS, 3, "hard_word_currency");
     },
     {"coin record 3 (hard_word_currency) starts from 210, the records before it come to 200"}},
    {"RecordDropped",
     [](LedgerTest& t) {
         t.Book(LIVES, 1, "regen");
         Prefs::DeleteKey(DataScope::InventoryJournalKey(3));
         Prefs::Save();
     },
     {"record 3 is missing or damaged", "life balance is 1, its booked changes come to 0"}},
    {"UnshownBooking",
     [](LedgerTest& t) { t.Book(HINTS, 1, "saga_journey"); },
     {"booked with no screen showing it: +1 hint from \"saga_journey\""}},
    // Lives only regenerate: their sources excuse lives alone, and nothing refills them or
    // grants unlimited ones.
    {"ARegenerationSourceOfAnotherCurrency",
     [](LedgerTest& t) { t.Book(COINS, 5, "regen"); },
     {"booked with no screen showing it: +5 coin from \"regen\""}},
    {"LivesRefilled",
     [](LedgerTest& t) { t.Book(LIVES, 5, "refill_lives"); },
     {"booked with no screen showing it: +5 life from \"refill_lives\""}},
    {"UnlimitedLivesGranted",
     [](LedgerTest& t) { t.Data().UpdateInventoryItemUnlimitedAmount(LIVES, 0, 3600, "progress"); },
     {"booked with no screen showing it: +3600 unlimited_life from \"progress\""}},
    {"ShownNeverBooked",
     [](LedgerTest& t) { t.Ledger().Shown("firework", 2, "day 2 dash"); },
     {"shown but not booked: +2 firework at \"day 2 dash\""}},
    {"ShownTwiceBookedTwiceInOneSession",
     [](LedgerTest& t) {
         for (int i = 0; i < 2; ++i) {
             t.Ledger().Shown("coin", 30, "day 3 weekend stage 2");
             t.Book(COINS, 30, "weekend_event");
         }
     },
     {"\"day 3 weekend stage 2\" booked twice: +30 coin (records 3 and 4)"}},
};

INSTANTIATE_TEST_SUITE_P(Faults, LedgerFaultTest, ::testing::ValuesIn(FAULTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedgerTest, AfterAKillTheLedgerGoesOnAndSeesWhatTheKillDoubledOrDropped) {
    // Shown, killed before the booking committed, shown again after the start and booked: fine.
    Ledger().Shown("coin", 20, "day 0 weekend stage 1");
    Restart();
    EXPECT_EQ(Ledger().Session(), 1);
    Ledger().Shown("coin", 20, "day 0 weekend stage 1");
    Book(COINS, 20, "weekend_event");
    EXPECT_THAT(Ledger().Check(), IsEmpty());

    // Booked and committed, killed before the routine read the screen: the game shows it no more.
    ReadScreen();
    Frames(200);
    Book(COINS, 7, "daily_dash");
    Frames(200);
    Kill();
    EXPECT_THAT(Ledger().Check(), IsEmpty());
    EXPECT_EQ(Ledger().UnseenBeforeKill(), 1);

    // Booked before the kill, offered and booked again after it: doubled.
    Ledger().Shown("coin", 100, "day 1 leaderboard reward");
    Book(COINS, 100, "leaderboard_reward");
    Restart();
    Ledger().Shown("coin", 100, "day 1 leaderboard reward");
    Book(COINS, 100, "leaderboard_reward");
    EXPECT_THAT(Ledger().Check(),
                ElementsAre(HasSubstr("\"day 1 leaderboard reward\" booked twice across a kill: +100 coin (records ")));

    // Shown before a kill and not yet booked; after it the game offers it again, a new showing
    // of the same day's reward, and books it once.
    Ledger().Shown("coin", 10, "InterstitialRewardPopup day 1 run 3 #2");
    Restart();
    Ledger().Shown("coin", 10, "InterstitialRewardPopup day 1 run 4 #1");
    Book(COINS, 10, "InterstitialRewardPopup");
    EXPECT_THAT(Ledger().Check(), IsEmpty());
    // Another day's showing of the same screen is another reward: it settles nothing.
    Ledger().Shown("coin", 10, "InterstitialRewardPopup day 1 run 4 #2");
    Restart();
    Ledger().Shown("coin", 10, "InterstitialRewardPopup day 2 run 5 #1");
    Book(COINS, 10, "InterstitialRewardPopup");
    EXPECT_THAT(Ledger().Check(), IsEmpty());

    // Shown before a kill, then neither booked nor offered again: dropped, as the end tells.
    Ledger().Shown("hint", 1, "day 2 saga step 3");
    Restart();
    EXPECT_THAT(Ledger().Check(), IsEmpty()) << "it may still be offered again";
    EXPECT_THAT(Ledger().Finish(),
                ElementsAre(HasSubstr("dropped across a kill: +10 coin shown at \"InterstitialRewardPopup day 1 run 4 #2\""),
                            HasSubstr("dropped across a kill: +1 hint shown at \"day 2 saga step 3\"")));
}

TEST_F(LedgerTest, ABookingAKillKeptFromItsScreenPairsWithItsShowingAfterTheStartOnce) {
    // A saga step pays at the win; the kill comes before the road shows it, the road shows it
    // as it opens again.
    Ledger().SetDay(6);
    Book(COINS, 50, "saga_journey");
    Frames(1);
    Kill();
    Ledger().SetDay(6);
    EXPECT_THAT(Ledger().Check(), IsEmpty());
    Ledger().Shown("coin", 50, "SagaJourneyPanel day 6 run 7 #1");
    EXPECT_THAT(Ledger().Check(), IsEmpty());

    // Shown after the start before the ledger read the booking: the same.
    Book(HINTS, 1, "saga_journey");
    Frames(1);
    Kill();
    Ledger().SetDay(6);
    Ledger().Shown("hint", 1, "SagaJourneyPanel day 6 run 8 #1");
    EXPECT_THAT(Ledger().Check(), IsEmpty());

    // That booking pairs once.
    Ledger().Shown("hint", 1, "SagaJourneyPanel day 6 run 8 #2");
    EXPECT_THAT(Ledger().Check(), ElementsAre(HasSubstr("shown but not booked: +1 hint at \"SagaJourneyPanel day 6 run 8 #2\"")));

    // Booked on one day, shown after the start on the next: another reward.
    Book(COINS, 50, "saga_journey");
    Frames(1);
    Kill();
    Ledger().SetDay(7);
    Ledger().Shown("coin", 50, "SagaJourneyPanel day 7 run 9 #1");
    EXPECT_THAT(Ledger().Check(),
                ElementsAre(HasSubstr("shown but not booked: +50 coin at \"SagaJourneyPanel day 7 run 9 #1\"")));
}

// A kill during the road's step animation, after its badge showed the booked reward: the road
// plays the step again as it opens, its badge showing the reward again and paying nothing. A
// second booking of that step is still a doubled reward.
TEST_F(LedgerTest, ARoadPlayingAStepAgainAfterAKillShowsItsRewardAndPaysNothing) {
    Ledger().SetDay(3);
    Book(HINTS, 1, "saga_journey");
    Ledger().Shown("hint", 1, "SagaJourneyPanel step 2.4 day 3 run 3 #1");
    EXPECT_THAT(Ledger().Check(), IsEmpty());
    Frames(300);
    Kill();
    Ledger().SetDay(3);
    Ledger().Shown("hint", 1, "SagaJourneyPanel step 2.4 day 3 run 4 #1");
    EXPECT_THAT(Ledger().Check(), IsEmpty());
    // Another step's badge is another reward, and a step's reward is not a replay of another road's.
    Ledger().Shown("hint", 1, "SagaJourneyPanel step 2.5 day 3 run 4 #2");
    Ledger().Shown("hint", 1, "SagaJourneyPanel step 3.4 day 3 run 4 #3");
    EXPECT_THAT(Ledger().Check(),
                ElementsAre(HasSubstr("shown but not booked: +1 hint at \"SagaJourneyPanel step 2.5 day 3 run 4 #2\""),
                            HasSubstr("shown but not booked: +1 hint at \"SagaJourneyPanel step 3.4 day 3 run 4 #3\"")));

    Restart();
    Ledger().Shown("hint", 1, "SagaJourneyPanel step 2.4 day 3 run 5 #1");
    Book(HINTS, 1, "saga_journey");
    EXPECT_THAT(Ledger().Check(), ElementsAre(HasSubstr("booked twice across a kill: +1 hint")));
}

// A booking no screen showed before a kill: excused only when the kill cut its showing short.
struct KillCase {
    const char* name;
    std::function<void(LedgerTest&)> play;  // day 0: book 7 coins, step frames, read, kill
    const char* fault;                      // nullptr: none
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class LedgerKillTest : public LedgerTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(LedgerKillTest, AnUnshownBookingIsExcusedOnlyWhenTheKillCutItsShowingShort) {
    Ledger().SetDay(0);
    GetParam().play(*this);
    Ledger().SetDay(0);
    EXPECT_THAT(Ledger().Check(), IsEmpty()) << "a screen may still show it today";
    Ledger().SetDay(1);
    const std::vector<std::string> faults = Ledger().Check();
    if (GetParam().fault == nullptr) {
        EXPECT_THAT(faults, IsEmpty());
    } else {
        EXPECT_THAT(faults, ElementsAre(HasSubstr(GetParam().fault)));
    }
    EXPECT_THAT(Ledger().Finish(), IsEmpty()) << "said once";
}

const KillCase KILL_CASES[] = {
    {"CommittedAfterTheLastReading",
     [](LedgerTest& t) {
         t.Frames(50);
         t.ReadScreen();
         t.Book(COINS, 7, "daily_dash");
         t.Frames(500);
         t.Kill();
     },
     nullptr},
    {"CommittedInTheLastFramesWhileItsScreenCameIn",
     [](LedgerTest& t) {
         t.Frames(50);
         t.Book(COINS, 7, "daily_dash");
         t.Frames(1);
         for (int i = 0; i < 10; ++i) {
             t.Frames(4);
             t.ReadScreen();
         }
         t.Kill();
     },
     nullptr},
    {"CommittedAtALevelsEndWhileItsResultScreenCameIn",
     [](LedgerTest& t) {
         t.Frames(50);
         t.Book(COINS, 40, "daily_puzzle_progress_reward");
         for (int i = 0; i < 23; ++i) {
             t.Frames(4);
             t.ReadScreen();
         }
         t.Frames(2);
         t.Kill();
     },
     nullptr},
    {"CommittedLongBeforeTheKillAndReadSince",
     [](LedgerTest& t) {
         t.Frames(50);
         t.Book(COINS, 7, "daily_dash");
         t.Frames(1);
         t.ReadScreen();
         t.Frames(2000);
         t.ReadScreen();
         t.Kill();
     },
     "booked before a kill with no screen showing it: +7 coin from \"daily_dash\" (record 3, day 0), committed at frame 51, "
     "2000 frames before the kill at frame 2051; the screen was read after it, last at frame 2051"},
    {"CommittedLongBeforeTheKillAndShownAfterTheStart",
     [](LedgerTest& t) {
         t.Book(COINS, 7, "daily_dash");
         t.Frames(1);
         t.ReadScreen();
         t.Frames(2000);
         t.ReadScreen();
         t.Kill();
         t.Ledger().SetDay(0);
         t.Ledger().Shown("coin", 7, "DailyDashPopup day 0 run 1 #1");
     },
     nullptr},
    {"KilledWithNoNote",
     [](LedgerTest& t) {
         t.Book(COINS, 7, "daily_dash");
         t.Restart();
     },
     "booked before a kill with no screen showing it: +7 coin from \"daily_dash\" (record 3, day 0), before a kill its worker "
     "left no note of"},
};

INSTANTIATE_TEST_SUITE_P(Kills, LedgerKillTest, ::testing::ValuesIn(KILL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's-end bar: two wins fill it, and the level's end pays its 30 coins as it shows them.
// A kill between the win and that showing leaves the bar full; the menu pays it as it next opens,
// with no screen.
class LevelEndBarTest : public LedgerTest {
public:
    void SetUp() override {
        LedgerTest::SetUp();
        RemoteValues::LevelEndProgressBarObjectives = {2, 3};
        RemoteValues::LevelEndProgressBarReward = 30;
    }
    void TearDown() override {
        RemoteValues::ResetForTests();
        LedgerTest::TearDown();
    }
    void Win() { Data().IncrementLevelEndProgress(); }
    void PaidAsTheMenuOpens() { ASSERT_TRUE(Data().TryCollectLevelEndProgressReward()); }
};

struct BarCase {
    const char* name;
    std::function<void(LevelEndBarTest&)> play;
    const char* fault;  // nullptr: none
};

void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

class LevelEndBarCaseTest : public LevelEndBarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LevelEndBarCaseTest, OnlyAPaymentOfWhatAKillLeftOwedIsExcused) {
    GetParam().play(*this);
    const std::vector<std::string> faults = Ledger().Check();
    if (GetParam().fault == nullptr) {
        EXPECT_THAT(faults, IsEmpty());
        EXPECT_EQ(Ledger().SettledAtStart(), 1);
    } else {
        EXPECT_THAT(faults, ElementsAre(HasSubstr(GetParam().fault)));
    }
}

constexpr const char* UNSHOWN_BAR = "booked with no screen showing it: +30 coin from \"level_end_progress_reward\"";
const BarCase BAR_CASES[] = {
    {"KilledWithTheBarFull",
     [](LevelEndBarTest& t) {
         t.Win();
         t.Win();
         t.Restart();
         t.PaidAsTheMenuOpens();
     },
     nullptr},
    {"NoKill",
     [](LevelEndBarTest& t) {
         t.Win();
         t.Win();
         t.PaidAsTheMenuOpens();
     },
     UNSHOWN_BAR},
    {"KilledBeforeTheBarWasFull",
     [](LevelEndBarTest& t) {
         t.Win();
         t.Restart();
         t.Win();
         t.PaidAsTheMenuOpens();
     },
     UNSHOWN_BAR},
    {"PaidOnceThenAgainUnshown",
     [](LevelEndBarTest& t) {
         t.Win();
         t.Win();
         t.Restart();
         t.PaidAsTheMenuOpens();
         for (int win = 0; win < 3; ++win) t.Win();
         t.PaidAsTheMenuOpens();
     },
     UNSHOWN_BAR},
};

INSTANTIATE_TEST_SUITE_P(Kills, LevelEndBarCaseTest, ::testing::ValuesIn(BAR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedgerTest, RecordsOverwrittenBeforeTheLedgerReadThemAreAFault) {
    for (int i = 0; i < DataScope::INVENTORY_JOURNAL_CAPACITY + 1; ++i) Book(LIVES, 1, "regen");
    EXPECT_THAT(Ledger().Check(), ElementsAre(HasSubstr("records 0 to 3 were overwritten before they were read")));
    Book(LIVES, 1, "regen");
    EXPECT_THAT(Ledger().Check(), IsEmpty()) << "the sums are taken from the balances and the checks go on";
}

}  // namespace
