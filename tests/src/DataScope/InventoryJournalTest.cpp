// The inventory journal: every change kept in the store beside the amount it changes, so what a
// kill leaves of the records always agrees with the balances.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "DataScope/Data/InventoryJournalRecord.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/PersistenceTestSupport.h"

using engine::io::Prefs;

namespace {

// These ids are also the numbers in the store's keys: the coin balance is i_1, hints i_4,
// fireworks i_5, and the unlimited period of lives i_u_2.
constexpr int COINS = 1;
constexpr int LIVES = 2;
constexpr int HINTS = 4;
constexpr int FIREWORKS = 5;

// Per item: the sum of the journal's changes, read from the store as it stands.
std::map<int, int64_t> JournalSums(const DataScope& scope) {
    // The sums equal the balances while the journal still reaches back to its first record. Once
    // old records have been dropped they no longer do.
    std::map<int, int64_t> sums;
    for (const auto& record : scope.GetInventoryJournal()) {
        // An unlimited record's Amount is a length of time, such as 3600, and not a quantity, so
        // adding it in would spoil the sum.
        if (!record.IsUnlimited()) sums[record.Item] += record.Amount;
    }
    return sums;
}

}  // namespace

using InventoryJournalTest = PersistenceTest;

TEST_F(InventoryJournalTest, EveryChangeIsJournalledWithTheFieldsOfItsCurrencyChangeEvent) {
    auto scope = MakeDataScope();
    scope->SetCurrentLevel(7);
    // Level 7 gives level id 507. It is set after the scope was made, so the first-run records
    // still carry level id 1.
    scope->SetLevelIdProvider([](int index) { return 500 + index; });
    const auto firstRun = scope->GetInventoryJournal();
    ASSERT_EQ(firstRun.size(), 3u) << "the first-run inventory is journalled, without an event";
    EXPECT_EQ(firstRun[0], (InventoryJournalRecord{0, COINS, "coin", 0, 200, "initial_inventory", 1, std::nullopt}));
    EXPECT_EQ(firstRun[2].Item, FIREWORKS);

    ASSERT_TRUE(scope->UpdateInventoryItemAmount(COINS, 50, "rewarded_ad"));
    ASSERT_TRUE(scope->UpdateInventoryItemAmount(HINTS, -1, "hint_used"));
    // The first run gives 2 hints and one has just been spent, so 5 cannot be taken. The refusal
    // must leave neither a record nor an event.
    EXPECT_FALSE(scope->UpdateInventoryItemAmount(HINTS, -5, "hint_used")) << "a refused spend";
    ASSERT_TRUE(scope->UpdateInventoryItemAmountWithLevelProgress(COINS, 3, "coin_letter"));
    // A purchase makes two records, one for the coins paid and one for the item gained. With the
    // four other single changes and the first-run numbers 0 to 2, that brings the last number to
    // 9.
    ASSERT_TRUE(scope->BuyInventoryItem(FIREWORKS, 80, "booster_purchase"));
    scope->UpdateInventoryItemUnlimitedAmount(LIVES, 1'000, 3600, "shop");
    scope->UpdateInventoryItemUnlimitedAmount(LIVES, 1'600, 600, "reward");

    // Reading starts at number 3, past the first-run records. They have no events, so record i
    // then lines up with event i.
    const auto records = scope->GetInventoryJournal(3);
    ASSERT_EQ(records.size(), events.size()) << "one record per currency change, none for the refused spend";
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].ToText());
        EXPECT_EQ(records[i].Seq, static_cast<int64_t>(3 + i));
        const AnalyticsParameters& sent = events[i].parameters;
        EXPECT_EQ(AnalyticsValueToText(*FindAnalyticsParameter(sent, "currency")), records[i].Currency);
        EXPECT_EQ(AnalyticsValueToText(*FindAnalyticsParameter(sent, "initial_amount")),
                  std::to_string(records[i].InitialAmount));
        EXPECT_EQ(AnalyticsValueToText(*FindAnalyticsParameter(sent, "amount")), std::to_string(records[i].Amount));
        EXPECT_EQ(AnalyticsValueToText(*FindAnalyticsParameter(sent, "source")), records[i].Source);
        EXPECT_EQ(records[i].LevelId, 507);
    }
    // The first period runs from 1000 for 3600 and ends at 4600. At 1600 there are 3000 left,
    // which is the initial amount, and 600 more moves the end to 5200.
    EXPECT_EQ(records.back(), (InventoryJournalRecord{9, LIVES, "unlimited_life", 3000, 600, "reward", 507, 5200}));
    for (int item : {COINS, HINTS, FIREWORKS}) EXPECT_EQ(JournalSums(*scope)[item], scope->GetInventoryItemAmount(item)) << item;
    EXPECT_EQ(InventoryJournalRecord::FromText(records.back().ToText()), records.back());
}

TEST_F(InventoryJournalTest, TheJournalKeepsTheLastRecordsNumbersOnAfterARestartAndSkipsADamagedOne) {
    ASSERT_TRUE(Prefs::Open(Dir() / "prefs.db"));
    auto scope = MakeDataScope();
    // Ten more changes than the journal holds, so the oldest records must be pushed out.
    const int changes = DataScope::INVENTORY_JOURNAL_CAPACITY + 10;
    for (int i = 0; i < changes; ++i) ASSERT_TRUE(scope->UpdateInventoryItemAmount(COINS, 1, "extra_word"));
    // The first run used numbers 0 to 2, so the first change here is number 3.
    const int64_t next = 3 + changes;
    EXPECT_EQ(scope->GetInventoryJournalNext(), next);
    auto kept = scope->GetInventoryJournal();
    ASSERT_EQ(kept.size(), static_cast<size_t>(DataScope::INVENTORY_JOURNAL_CAPACITY)) << "bounded";
    // Numbers go on counting when records are dropped: the front is 3 + capacity + 10 - capacity,
    // that is 13, and records 0 to 12 are gone.
    EXPECT_EQ(kept.front().Seq, next - DataScope::INVENTORY_JOURNAL_CAPACITY);
    EXPECT_EQ(kept.back().Seq, next - 1);
    EXPECT_EQ(scope->GetInventoryJournal(next - 2).size(), 2u);

    // The scope goes before the store it works on is closed. The new scope then has nothing but
    // the file to learn the next number from.
    scope.reset();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(Dir() / "prefs.db"));
    scope = MakeDataScope();
    EXPECT_EQ(scope->GetInventoryJournalNext(), next) << "a restart neither writes first-run records again nor renumbers";
    ASSERT_TRUE(scope->UpdateInventoryItemAmount(COINS, -5, "shop"));
    EXPECT_EQ(scope->GetInventoryJournal(next).at(0).Seq, next);

    // The cut-short record sits between two good ones, so reading from next - 2 shows that the
    // skip does not end the read.
    Prefs::SetString(DataScope::InventoryJournalKey(next - 1), "{\"seq\":");
    kept = scope->GetInventoryJournal(next - 2);
    ASSERT_EQ(kept.size(), 2u) << "the damaged record is skipped, the others read";
    EXPECT_EQ(kept[0].Seq, next - 2);
    EXPECT_EQ(kept[1].Seq, next);
    Prefs::Close();
}

TEST_F(InventoryJournalTest, TheFirstRunInventoryAndItsRecordsReachTheDiskTogether) {
    ASSERT_TRUE(Prefs::Open(Dir() / "live" / "prefs.db"));
    // Declared outside the step because the journal is read through it once the step has run.
    std::unique_ptr<DataScope> scope;
    // The three balances, the next number and the three first-run records form one unit: a store
    // with some of them and not the others would no longer add up.
    std::vector<std::string> keys = {"i_1", "i_4", "i_5", DataScope::INVENTORY_JOURNAL_NEXT_KEY};
    for (int64_t seq = 0; seq < 3; ++seq) keys.push_back(DataScope::InventoryJournalKey(seq));
    testsupport::ExpectAllOrNothing(
        Dir() / "points",
        [&] {
            scope = MakeDataScope();
            // The save belongs to the step, so that the first-run writes are committed inside it.
            Prefs::Save();
        },
        keys);
    EXPECT_EQ(JournalSums(*scope), (std::map<int, int64_t>{{COINS, 200}, {HINTS, 2}, {FIREWORKS, 2}}));
    Prefs::Close();
}

// Each way the data scope changes an amount, stopped at every commit it makes: the balance and
// its record reach the disk together.
struct InventoryChange {
    const char* name;
    std::vector<std::string> keys;  // the amount's key beside the journal's
    std::function<void(DataScope&)> change;
};

// GoogleTest finds this by argument lookup and prints the name. Without it a failing case would
// show the raw bytes of the struct.
void PrintTo(const InventoryChange& change, std::ostream* out) { *out << change.name; }

class InventoryJournalCommitTest : public PersistenceTest, public ::testing::WithParamInterface<InventoryChange> {};

TEST_P(InventoryJournalCommitTest, AKillAtAnyCommitLeavesTheBalanceAndItsRecordTogether) {
    ASSERT_TRUE(Prefs::Open(Dir() / "live" / "prefs.db"));
    auto scope = MakeDataScope();
    std::vector<std::string> keys = GetParam().keys;
    // Read after the scope is made, so the first-run records are already numbered and the keys
    // below belong to the change alone.
    const int64_t next = scope->GetInventoryJournalNext();
    // Two record keys, because a purchase writes two records. For a change with one record the
    // second key stays absent before and after.
    for (int64_t seq = next; seq < next + 2; ++seq) keys.push_back(DataScope::InventoryJournalKey(seq));
    keys.push_back(DataScope::INVENTORY_JOURNAL_NEXT_KEY);
    testsupport::ExpectAllOrNothing(
        Dir() / "points", [&] { GetParam().change(*scope); }, keys);
    // Lives are left out because their change is an unlimited period, which JournalSums does not
    // add.
    for (int item : {COINS, HINTS, FIREWORKS}) EXPECT_EQ(JournalSums(*scope)[item], scope->GetInventoryItemAmount(item)) << item;
    Prefs::Close();
}

// A case lists the amounts it touches, and the test adds the journal's own keys. A failed ASSERT
// in one of these lambdas leaves the lambda, not the test.
const InventoryChange CHANGES[] = {
    {"Earn", {"i_1"}, [](DataScope& d) { ASSERT_TRUE(d.UpdateInventoryItemAmount(COINS, 25, "rewarded_ad")); }},
    {"PurchaseOfABooster", {"i_1", "i_4"}, [](DataScope& d) { ASSERT_TRUE(d.BuyInventoryItem(HINTS, 80, "booster_purchase")); }},
    // Written with the move it belongs to and committed by the level's progress save.
    {"CoinLetterWithTheLevelsProgress",
     {"i_1", DataScope::LEVEL_SAVE_KEY},
     [](DataScope& d) {
         ASSERT_TRUE(d.UpdateInventoryItemAmountWithLevelProgress(COINS, 3, "coin_letter"));
         LevelProgressSaveData progress;
         progress.Level = 1;
         // Progress without cells is not stored, so at least one cell is needed for this save to
         // commit the coins with it.
         progress.CellX = std::vector<int32_t>{0};
         d.SaveLevelProgress(progress);
     }},
    {"UnlimitedPeriod", {"i_u_2"}, [](DataScope& d) { d.UpdateInventoryItemUnlimitedAmount(LIVES, 1'000, 3600, "shop"); }},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, InventoryJournalCommitTest, ::testing::ValuesIn(CHANGES),
                         [](const auto& info) { return std::string(info.param.name); });
