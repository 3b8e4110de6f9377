// Each way a reward is paid, stopped at every commit it makes and reopened as the next start
// would: the reward is paid and cleared or unpaid and pending, never both and never neither.
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/LiveEventsTestSupport.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;
// Inventory item ids kept as plain ints because PayingPath::item and Amount take an int. Both fall
// in the 1 to 6 range that the journal test scans, so a new item outside it would need that range
// widened.
constexpr int COINS = 1;
constexpr int HINTS = 4;

// Declared ahead because PayingPath's callbacks take the fixture by reference, while the fixture
// needs PayingPath as its parameter type.
class RewardCommitTest;

// One row of the PATHS table. The rows are built before any fixture exists, so their lambdas
// capture nothing and reach all state through the fixture passed in.
struct PayingPath {
    const char* name;
    int item;                                     // the inventory item the reward pays
    std::function<int(RewardCommitTest&)> setUp;  // makes the reward pending; gives the amount due
    // Returns void because the rows use ASSERT_TRUE inside, which leaves the enclosing function
    // with a bare return.
    std::function<void(RewardCommitTest&)> claim;
    std::function<bool(RewardCommitTest&)> isPending;  // read from the store
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
void PrintTo(const PayingPath& path, std::ostream* out) { *out << path.name; }

class RewardCommitTest : public liveevents::LiveEventsTest, public ::testing::WithParamInterface<PayingPath> {
public:
    void SetUp() override {
        LiveEventsTest::SetUp();
        // On a file, as in the game: the points of a kill are copies of it.
        ASSERT_TRUE(engine::io::Prefs::Open(Dir() / "live" / "prefs.db"));
        Data().InitializeManagers();
        // Level 30 is past both first levels set below, 25 for the dash and 1 for the weekend
        // event, so neither is locked.
        Data().SetCurrentLevel(30);
        RemoteValues::DailyDashData.FirstLevel = 25;
        RemoteValues::DailyDashData.Rewards = std::vector<DailyDashRewardData>{{2, 1, 7}};  // 2 wins pay 7 coins
        RemoteValues::WeekendEventData.FirstLevel = 1;
        // Three items finish the first stage for 20 coins. The amounts 7, 20, 40 and 15 set in
        // this method are repeated as literals in PATHS, so a change here needs the matching row
        // changed too.
        RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{3, 20}, {2, 30}};
        RemoteValues::LevelEndProgressBarReward = 40;
        RemoteValues::DailyPuzzleData.ProgressBarReward = 15;
        _extraWords.Bind(&Data(), &_objectives);
        _scope->_leaderboard->Initialize();
        _scope->_connectivity->OnConnectionUpdated.Invoke(true);
    }
    // The store is closed before the base fixture is torn down, the reverse of the order in SetUp.
    void TearDown() override {
        engine::io::Prefs::Close();
        LiveEventsTest::TearDown();
    }

    using LiveEventsTest::Data;
    using LiveEventsTest::SetLocal;
    // The callbacks in PATHS are free lambdas, not members, so they reach the services through
    // this public accessor and the using-declarations above.
    liveevents::LiveEventsScope& Live() { return *_scope; }
    void AdvanceSeconds(int64_t seconds) { _clock.AdvanceSeconds(seconds); }
    int Amount(int item) { return Data().GetInventoryItemAmount(item); }
    // Plays one won level from set-up to end. The dash reward asks for two wins, so its rows call
    // this twice.
    void WinCampaignLevelForTheDash() {
        _scope->_dash->SetupForLevel(GameMode::Campaign);
        _scope->_dash->RegisterLevelWin();
        _scope->_dash->EndLevelSession();
    }
    // Collects exactly the first stage's target of three and then ends the level, because an
    // expired reward is not settled while a level is still in play.
    void ReachTheFirstWeekendStage() {
        _scope->_weekend->SetupForLevel(GameMode::Campaign);
        for (int i = 0; i < 3; ++i) _scope->_weekend->CollectItem();
        _scope->_weekend->EndLevelSession();
    }

    // Declared before _extraWords, which is bound to its address in SetUp, so that it is destroyed
    // after it.
    ObjectiveService _objectives;
    ExtraWordService _extraWords;
    // Used by the BoosterPurchase row alone: its setUp stores the coins here, then gives 1 as the
    // amount due, and its isPending compares against them.
    int _coinsBeforePurchase = 0;
};

TEST_P(RewardCommitTest, AKillAtAnyCommitLeavesTheRewardPaidAndClearedOrUnpaidAndPending) {
    const PayingPath& path = GetParam();
    const int due = path.setUp(*this);
    ASSERT_TRUE(path.isPending(*this)) << "the set-up left nothing to claim";
    // Read after the set-up, so anything the set-up itself earned is not counted as part of the
    // reward.
    const int before = Amount(path.item);
    // Paid means exactly the old amount plus the amount due, so a double payment does not pass as
    // paid. For the dash row with 100 coins before, only 107 will do. The checks are lambdas so
    // that they read whichever state is open when they are called.
    testsupport::ExpectBookedInOneCommit(
        Dir() / "points", [&] { path.claim(*this); }, [&] { return Amount(path.item) == before + due; },
        [&] { return path.isPending(*this); });
}

// The game's own records of what it paid: at every state a kill can leave, the changes journalled
// since the claim began are exactly what the balances moved by.
TEST_P(RewardCommitTest, AKillAtAnyCommitLeavesTheInventoryJournalInStepWithTheBalances) {
    const PayingPath& path = GetParam();
    // The amount due is ignored here; this test compares the journal with the balances, whatever
    // the sum.
    path.setUp(*this);
    std::map<int, int64_t> before;
    for (int item = 1; item <= 6; ++item) before[item] = Amount(item);
    // Made after the set-up and before the claim, so point 0 is the state with the reward still
    // unpaid and the later points are the claim's own commits.
    testsupport::CommitPoints points(Dir() / "points");
    // Marks where the claim's records will begin, which keeps the set-up's entries out of the sums
    // below.
    const int64_t next = Data().GetInventoryJournalNext();
    path.claim(*this);
    // Without this, a claim that did nothing would compare zero with zero at every point and pass.
    ASSERT_GT(Data().GetInventoryJournalNext(), next) << "the claim journalled nothing";
    for (size_t i = 0; i < points.Count(); ++i) {
        SCOPED_TRACE(i == 0 ? std::string("before the claim") : "after commit " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(points.Open(i));
        std::map<int, int64_t> booked;
        // Amounts are signed and summed by item, so the coins spent on a purchase appear as a
        // negative sum beside the booster gained.
        for (const auto& record : Data().GetInventoryJournal(next)) booked[record.Item] += record.Amount;
        // Indexing the map gives 0 for an item with no record. A balance that moved without a
        // record therefore fails, and so does a record without a movement. At point 0 both sides
        // must be 0.
        for (int item = 1; item <= 6; ++item) EXPECT_EQ(Amount(item) - before[item], booked[item]) << "item " << item;
    }
}

// Dash and weekend rewards appear twice, once claimed by the player and once settled after their
// time ran out, because those go through different calls.
const PayingPath PATHS[] = {
    {"ExtraWordsMeter", COINS,
     [](RewardCommitTest& t) {
         // Registers words until the service returns false. The amount due is then asked of the
         // service, since SetUp configures none for this meter.
         while (t._extraWords.RegisterExtraWordCollected()) {}
         return t._extraWords.GetReward();
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t._extraWords.TryCollectReward(false)); },
     [](RewardCommitTest& t) { return t._extraWords.CanCollectReward(); }},
    {"DailyDashClaim", COINS,
     [](RewardCommitTest& t) {
         t.WinCampaignLevelForTheDash();
         t.WinCampaignLevelForTheDash();
         return 7;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Live()._dash->ClaimReward()); },
     [](RewardCommitTest& t) { return t.Live()._dash->HasPendingReward(); }},
    {"DailyDashDayThatEndedUnclaimed", COINS,
     [](RewardCommitTest& t) {
         t.WinCampaignLevelForTheDash();
         t.WinCampaignLevelForTheDash();
         // One day of 86400 seconds, so the reward belongs to a past day and RefreshForNewDay is
         // the call that pays it.
         t.AdvanceSeconds(86400);
         return 7;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Live()._dash->RefreshForNewDay()); },
     [](RewardCommitTest& t) { return t.Live()._dash->CurrentState() == DailyDashState::RewardPending; }},
    {"WeekendStageClaim", COINS,
     [](RewardCommitTest& t) {
         t.ReachTheFirstWeekendStage();
         return 20;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Live()._weekend->ClaimStageReward()); },
     [](RewardCommitTest& t) { return t.Live()._weekend->HasPendingReward(); }},
    {"WeekendThatEndedUnclaimed", COINS,
     [](RewardCommitTest& t) {
         t.ReachTheFirstWeekendStage();
         t.SetLocal({2026, 12, 28, 9, 0, 0});  // Monday: the window has closed
         return 20;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Live()._weekend->TrySettleExpiredReward()); },
     [](RewardCommitTest& t) { return t.Live()._weekend->CurrentState() == WeekendEventState::RewardPending; }},
    {"LeaderboardPodium", COINS,
     [](RewardCommitTest& t) {
         t.Live()._leaderboard->BeginLevel(false);
         t.Live()._leaderboard->AddPlayerScore(200);  // past every bot
         t.Live()._leaderboard->EndLevel();
         // Moves past the end of the season. The 100 coins returned below are not configured in
         // SetUp, unlike the dash and weekend amounts.
         t.AdvanceSeconds(86400);
         t.Live()._leaderboard->GetLeaderboardList();  // settles the season: first place waits
         return 100;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Live()._leaderboard->ClaimReward()); },
     [](RewardCommitTest& t) { return t.Live()._leaderboard->HasPendingReward(); }},
    {"LevelEndBar", COINS,
     [](RewardCommitTest& t) {
         // Writes the progress straight to its total, so the bar is full without playing the
         // levels.
         t.Data().UpdatePlayerConfig(Keys::LEVEL_END_PROGRESS_KEY, t.Data().GetLevelEndProgressTotal());
         return 40;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Data().TryCollectLevelEndProgressReward()); },
     [](RewardCommitTest& t) { return t.Data().CanCollectLevelEndProgressReward(); }},
    {"DailyPuzzleGemBar", COINS,
     [](RewardCommitTest& t) {
         t.Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, t.Data().GetDailyPuzzleProgressTotal());
         return 15;
     },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Data().TryCollectDailyPuzzleProgressReward()); },
     [](RewardCommitTest& t) { return t.Data().CanCollectDailyPuzzleProgressReward(); }},
    // A purchase: the booster is the reward, the coins still held mean it is not yet paid for.
    {"BoosterPurchase", HINTS, [](RewardCommitTest& t) { return t._coinsBeforePurchase = t.Amount(COINS), 1; },
     [](RewardCommitTest& t) { ASSERT_TRUE(t.Data().BuyInventoryItem(HINTS, 80, "booster_purchase")); },
     [](RewardCommitTest& t) { return t.Amount(COINS) == t._coinsBeforePurchase; }},
};

// The name generator makes each row selectable by name in a test filter. GoogleTest requires these
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, RewardCommitTest, ::testing::ValuesIn(PATHS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
