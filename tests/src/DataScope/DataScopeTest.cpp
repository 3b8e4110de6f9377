/*
 * Exercises the scope that owns the player's saved data: inventory, settings, level, revenue,
 * purchases, daily and bonus progress, and the player id. Most tests create a scope, change
 * something through it and then look at three places: the value it reads back, the raw entry in
 * Prefs, and the events and log lines collected on the way. Writing to Prefs before the scope
 * exists imitates an earlier run, and writing to it afterwards shows which values are read fresh
 * and which are held in memory. Events are cleared between steps so that each check sees only its
 * own.
 */
#include <cmath>
#include <map>
#include <regex>

#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/PersistenceTestSupport.h"

namespace Keys = PlayerConfigKeyConstants;
using engine::io::Prefs;

namespace {

// Accepts a number stored as either 64-bit or plain int. The two negative results tell a missing
// parameter (-999) from one of another type (-998), so a failed comparison already says which it
// was.
int64_t IntParameter(const AnalyticsParameters& parameters, std::string_view name) {
    const AnalyticsValue* value = FindAnalyticsParameter(parameters, name);
    if (!value) return -999;
    if (auto* v = std::get_if<int64_t>(value)) return *v;
    if (auto* v = std::get_if<int>(value)) return *v;
    return -998;
}

// The marker keeps a missing parameter apart from one that is present but empty, a difference the
// undefined item test relies on.
std::string TextParameter(const AnalyticsParameters& parameters, std::string_view name) {
    const AnalyticsValue* value = FindAnalyticsParameter(parameters, name);
    return value ? AnalyticsValueToText(*value) : "<absent>";
}

}  // namespace

using DataScopeTest = PersistenceTest;

TEST_F(DataScopeTest, FirstRunStoresTheStartingInventoryAndReadsSettingDefaults) {
    auto scope = MakeDataScope();

    struct StoredInt {
        const char* key;
        int value;
    };
    for (const StoredInt& expected : {StoredInt{"i_1", 200}, StoredInt{"i_4", 2}, StoredInt{"i_5", 2}}) {
        EXPECT_TRUE(Prefs::HasKey(expected.key)) << expected.key;
        // The fallback of -1 matches no expected amount, so a missing entry cannot pass for a
        // stored one.
        EXPECT_EQ(Prefs::GetInt(expected.key, -1), expected.value) << expected.key;
    }
    for (const char* absent : {"i_2", "i_3", "i_6", "c_281", "c_282", "c_283", "c_284", "LevelSaveKey", "PlayerIdKey"}) {
        EXPECT_FALSE(Prefs::HasKey(absent)) << absent;
    }
    // Level 1 is a default given on reading: its entry c_281 was just shown to be absent from the
    // store.
    EXPECT_EQ(scope->GetCurrentLevel(), 1);
    EXPECT_EQ(scope->GetPlayerConfig(Keys::SOUND_ENABLED_KEY), 1);
    EXPECT_EQ(scope->GetPlayerConfig(Keys::MUSIC_ENABLED_KEY), 0);
    // The vibration default follows the remote haptic switch (off for this build until remote says so).
    EXPECT_EQ(scope->GetPlayerConfig(Keys::VIBRATION_ENABLED_KEY), RemoteValues::HapticActive ? 1 : 0);
    // Switched after the scope was created, and the next read follows it. The default is therefore
    // worked out on each read and not saved at the first run.
    RemoteValues::HapticActive = true;
    EXPECT_EQ(scope->GetPlayerConfig(Keys::VIBRATION_ENABLED_KEY), 1);
    EXPECT_TRUE(events.empty()) << "the first-run inventory sends no currency event";
    EXPECT_EQ(Logged("[Info][DataScope]: Default inventory set for item: 1, value: 200"), 1);
}

TEST_F(DataScopeTest, ExistingAmountsAndLevelSurviveARestart) {
    // Must be written before the scope is made, because the starting amounts are filled in at that
    // point. What counts is whether the entry exists, not its value, and each item is judged
    // alone: coins stay at 0 while item 4 still gets its 2.
    Prefs::SetInt("i_1", 0);
    Prefs::SetInt("c_281", 37);
    auto scope = MakeDataScope();
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 0) << "an existing 0 is not refilled";
    EXPECT_EQ(scope->GetInventoryItemAmount(4), 2);
    EXPECT_EQ(scope->GetCurrentLevel(), 37);

    scope->SetCurrentLevel(38);
    EXPECT_EQ(Prefs::GetInt("c_281"), 38);
    // Changes the store behind the scope's back; the scope goes on answering 38 from memory.
    Prefs::SetInt("c_281", 40);
    EXPECT_EQ(scope->GetCurrentLevel(), 38) << "the level is held in memory";
}

// Switching music or sound to 0 sends an off event and switching music or vibration to 1 sends
// none. Vibration set to 2 also counts as off, so that check is not a plain comparison with 0. The
// rate-us entry shows that a 0 in some other setting sends nothing.
TEST_F(DataScopeTest, SettingChangesSendTheirOffEventsOnly) {
    auto scope = MakeDataScope();
    struct Case {
        int key;
        int value;
        const char* event;  // nullptr: none
    } cases[] = {
        {Keys::MUSIC_ENABLED_KEY, 0, "music_off"}, {Keys::MUSIC_ENABLED_KEY, 1, nullptr},
        {Keys::SOUND_ENABLED_KEY, 0, "sound_off"}, {Keys::VIBRATION_ENABLED_KEY, 2, "haptic_off"},
        {Keys::VIBRATION_ENABLED_KEY, 1, nullptr}, {Keys::RATE_US_IS_SUBMITTED_KEY, 0, nullptr},
    };
    for (const Case& c : cases) {
        events.clear();
        scope->UpdatePlayerConfig(c.key, c.value);
        EXPECT_EQ(scope->GetPlayerConfig(c.key), c.value);
        if (c.event) {
            // An assert, because the next line indexes the first event and must not run on an
            // empty list.
            ASSERT_EQ(EventNames(), std::vector<std::string>{c.event}) << c.key << "=" << c.value;
            EXPECT_TRUE(events[0].parameters.empty());
        } else {
            EXPECT_TRUE(events.empty()) << c.key << "=" << c.value;
        }
    }
    events.clear();
    scope->SetCurrentLevel(5);
    scope->UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_NAME_KEY, "Ada");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scope->GetPlayerConfigString(Keys::LEADERBOARD_PLAYER_NAME_KEY), "Ada");
    EXPECT_EQ(Prefs::GetString("c_2875"), "Ada");
}

TEST_F(DataScopeTest, SpendingSendsCurrencyChangeWithTheAmountsBeforeAndAfter) {
    auto scope = MakeDataScope();
    scope->SetCurrentLevel(12);
    // Turns the level index into an id, so index 12 must arrive in the event as 1012.
    scope->SetLevelIdProvider([](int index) { return 1000 + index; });

    EXPECT_TRUE(scope->UpdateInventoryItemAmount(1, -80, "hint_booster"));
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 120);
    ASSERT_EQ(EventNames(), std::vector<std::string>{"currency_change"});
    const auto& p = events[0].parameters;
    // Gathers the names in the order sent, as the sequence of the parameters is part of what is
    // checked, not just their presence.
    std::vector<std::string> order;
    for (const auto& [name, value] : p) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"currency", "type", "initial_amount", "amount", "source", "level_id"}));
    EXPECT_EQ(TextParameter(p, "currency"), "coin");
    EXPECT_EQ(TextParameter(p, "type"), "spend");
    EXPECT_EQ(IntParameter(p, "initial_amount"), 200);
    EXPECT_EQ(IntParameter(p, "amount"), -80);
    EXPECT_EQ(TextParameter(p, "source"), "hint_booster");
    EXPECT_EQ(IntParameter(p, "level_id"), 1012) << "the level id, not the index";
    EXPECT_EQ(TavrixAnalytics::CachedEventCount(), 1u) << "handed to the relay, which holds it until ready";

    events.clear();
    scope->UpdateInventoryItemAmount(6, 0, "daily_dash");
    // Uses at(0), which throws and fails the test when no event was sent, where [0] would read
    // past the end.
    EXPECT_EQ(TextParameter(events.at(0).parameters, "type"), "earn") << "a change of 0 is an earn";
    EXPECT_EQ(TextParameter(events.at(0).parameters, "currency"), "daily_dash_currency");
}

TEST_F(DataScopeTest, ACurrencyChangeReachesTheAnalyticsServiceWithBothAmounts) {
    // Through the relay as the game runs, not at the scope's own observer.
    services::LocalAnalyticsService analytics;
    // The service is registered before the relay is initialised, and the relay is told that it is
    // ready, so events pass through instead of being held back.
    services::IAnalyticsService::SetCurrent(&analytics);
    TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
    TavrixAnalytics::Initialize();
    auto scope = MakeDataScope();
    // Drops whatever starting up has sent, so that the spend below is the only currency change to
    // be found.
    analytics.ClearReceived();
    EXPECT_TRUE(scope->UpdateInventoryItemAmount(1, -80, "hint_booster"));

    // A parameter that never arrived leaves a null value in the map, which then differs from the
    // expected one and fails the check without a crash.
    std::map<std::string, nlohmann::json> sent;
    for (const auto& record : analytics.Received()) {
        if (record["name"] != "currency_change") continue;
        for (const auto& parameter : record["parameters"]) sent[parameter["name"]] = parameter["value"];
    }
    EXPECT_EQ(sent["initial_amount"], 200);
    EXPECT_EQ(sent["amount"], -80);
    EXPECT_EQ(sent["currency"], "coin");
    // The service lives on this test's stack, so the global pointer has to be cleared before it
    // goes out of scope.
    services::IAnalyticsService::SetCurrent(nullptr);
}

TEST_F(DataScopeTest, ASpendLargerThanTheStockIsRefusedAndNothingChanges) {
    auto scope = MakeDataScope();
    // Brings item 4 from 2 to 0, so that the next spend of 1 is too large by the smallest possible
    // step. The coin spend does the same from the other side, 201 against a stock of 200.
    scope->UpdateInventoryItemAmount(4, -2, "test");
    events.clear();

    EXPECT_FALSE(scope->UpdateInventoryItemAmount(4, -1, "hint_used"));
    EXPECT_FALSE(scope->UpdateInventoryItemAmount(1, -201, "shop"));
    EXPECT_EQ(scope->GetInventoryItemAmount(4), 0);
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 200);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Logged("[Warning][DataScope]: Inventory value is set less than 0 for item: 4!"), 1);

    // The limit is inclusive: 200 - 200 = 0 is allowed, and only a result below 0 is refused.
    EXPECT_TRUE(scope->UpdateInventoryItemAmount(1, -200, "shop")) << "spending the whole stock is fine";
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 0);
}

TEST_F(DataScopeTest, BuyingNeedsEnoughCoins) {
    auto scope = MakeDataScope();
    // A purchase is two changes, coins 200 - 80 = 120 and item 4 from 2 to 3, and each of them
    // sends its own event.
    EXPECT_TRUE(scope->BuyInventoryItem(4, 80, "booster_purchase"));
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 120);
    EXPECT_EQ(scope->GetInventoryItemAmount(4), 3);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"currency_change", "currency_change"}));

    events.clear();
    // The price of 240 is above the 120 coins left. The refusal comes before either side is
    // touched, so neither amount changes and no event goes out.
    EXPECT_FALSE(scope->BuyInventoryItem(5, 240, "booster_purchase"));
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 120);
    EXPECT_EQ(scope->GetInventoryItemAmount(5), 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Logged("Not enough coins to buy inventory item."), 1);
}

TEST_F(DataScopeTest, AnInventoryChangeIsOnDiskBeforeItReturns) {
    auto scope = MakeDataScope();
    // Writes out what creating the scope left pending. Without this a pending change below could
    // stem from the setup and not from the call being checked.
    Prefs::Save();
    EXPECT_TRUE(scope->UpdateInventoryItemAmount(1, 50, "rewarded_ad"));
    EXPECT_FALSE(Prefs::HasPendingChanges()) << "a kill now would lose coins already shown";
    EXPECT_TRUE(scope->BuyInventoryItem(4, 80, "booster_purchase"));
    EXPECT_FALSE(Prefs::HasPendingChanges()) << "a kill now would undo half a purchase";
    scope->UpdateInventoryItemUnlimitedAmount(2, 1'000, 3600, "shop");
    EXPECT_FALSE(Prefs::HasPendingChanges()) << "a kill now would lose the unlimited period";
}

TEST_F(DataScopeTest, AnUndefinedItemIsLoggedAndStillStored) {
    auto scope = MakeDataScope();
    EXPECT_TRUE(scope->UpdateInventoryItemAmount(9, 3, "odd"));
    EXPECT_EQ(Prefs::GetInt("i_9"), 3);
    EXPECT_EQ(Logged("[Error][DataScope]: Inventory item key is not defined: 9, source: odd!"), 1);
    // The event still carries a currency, only with empty text; a missing parameter would read
    // "<absent>".
    EXPECT_EQ(TextParameter(events.at(0).parameters, "currency"), "");
    EXPECT_FALSE(DataScope::IsInventoryKeyDefined(0));
    EXPECT_TRUE(DataScope::IsInventoryKeyDefined(6));
}

TEST_F(DataScopeTest, UnlimitedPeriodsExtendAndKeepSecondsPast32Bits) {
    auto scope = MakeDataScope();
    // A signed 32-bit number ends at 2'147'483'647, so an end time cut to that size anywhere on
    // the way would not match.
    const int64_t now = 5'000'000'000;  // past 2038

    scope->UpdateInventoryItemUnlimitedAmount(2, now, 3600, "shop");
    EXPECT_EQ(scope->GetInventoryItemUnlimitedAmount(2), now + 3600);
    EXPECT_EQ(TextParameter(events.at(0).parameters, "currency"), "unlimited_life");
    // The initial amount is the stored end minus the current time. With nothing stored that is 0 -
    // now, and the amount is the distance between the old and the new end, now + 3600.
    EXPECT_EQ(IntParameter(events.at(0).parameters, "initial_amount"), -now) << "nothing was stored before";
    EXPECT_EQ(IntParameter(events.at(0).parameters, "amount"), now + 3600);

    events.clear();
    // 600 seconds into the period 3000 are left. The 1800 is added to the old end and not to the
    // current time: 3600 + 1800 = 5400.
    scope->UpdateInventoryItemUnlimitedAmount(2, now + 600, 1800, "reward");
    EXPECT_EQ(scope->GetInventoryItemUnlimitedAmount(2), now + 5400) << "a running period is extended";
    EXPECT_EQ(IntParameter(events.at(0).parameters, "initial_amount"), 3000);
    EXPECT_EQ(IntParameter(events.at(0).parameters, "amount"), 1800);

    // The stored end, now + 5400, has passed by then, so the 60 seconds count from the time given
    // and not from the old end.
    scope->UpdateInventoryItemUnlimitedAmount(2, now + 10'000, 60, "reward");
    EXPECT_EQ(scope->GetInventoryItemUnlimitedAmount(2), now + 10'060) << "an ended period starts afresh";

    scope->UpdateInventoryItemUnlimitedAmount(3, now, 0, "bad");
    EXPECT_EQ(Logged("[Error][DataScope]: Inventory value is set less than 0 for item: 3!"), 1);

    Prefs::SetInt("i_u_5", 1'700'000'000);  // written as an integer by an older build
    EXPECT_EQ(scope->GetInventoryItemUnlimitedAmount(5), 1'700'000'000);
    scope->UpdatePlayerConfigInt64(Keys::WEEKEND_EVENT_START_TIME_KEY, now);
    EXPECT_EQ(scope->GetPlayerConfigInt64(Keys::WEEKEND_EVENT_START_TIME_KEY), now);
}

TEST_F(DataScopeTest, LevelEndBarFillsCollectsAndKeepsTheLastTarget) {
    auto scope = MakeDataScope();
    // The first bar needs 2 wins and the second 3.
    RemoteValues::LevelEndProgressBarObjectives = {2, 3};
    RemoteValues::LevelEndProgressBarReward = 30;

    scope->IncrementLevelEndProgress();
    EXPECT_FALSE(scope->CanCollectLevelEndProgressReward());
    EXPECT_FALSE(scope->IsPendingNextChapter());
    scope->IncrementLevelEndProgress();
    scope->IncrementLevelEndProgress();  // a full bar does not grow
    EXPECT_EQ(scope->GetLevelEndProgress(), 2);
    EXPECT_TRUE(scope->IsPendingNextChapter());
    EXPECT_TRUE(scope->ShouldShowNextChapter());

    EXPECT_TRUE(scope->TryCollectLevelEndProgressReward());
    // Collecting has emptied the bar, so a second attempt finds nothing to take and the coins grow
    // by 30 once, from 200 to 230.
    EXPECT_FALSE(scope->TryCollectLevelEndProgressReward());
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 230);
    EXPECT_EQ(TextParameter(events.back().parameters, "source"), "level_end_progress_reward");
    EXPECT_EQ(scope->GetLevelEndProgress(), 0);
    EXPECT_EQ(scope->GetLevelEndProgressTotal(), 3);
    // Moves the position in the objective list far past its two entries; the last target of 3 must
    // still be used instead of reading beyond the end.
    Prefs::SetInt("c_2826", 7);
    EXPECT_EQ(scope->GetLevelEndProgressTotal(), 3) << "after the last objective the last target stays";

    RemoteValues::LevelEndProgressBarObjectives.clear();
    // With an empty list the target is 1 and not 0, so a single win fills the bar and makes the
    // reward available again.
    EXPECT_EQ(scope->GetLevelEndProgressTotal(), 1) << "no objectives: every win fills the bar";
    scope->IncrementLevelEndProgress();
    EXPECT_TRUE(scope->CanCollectLevelEndProgressReward());
}

// A step holds the start and end of the fill, the target, the reward and whether the bar was
// completed. Gems left over after a full bar carry on into the next one within the same call.
TEST_F(DataScopeTest, DailyGemsFillSeveralBarsInOneCall) {
    auto scope = MakeDataScope();
    EXPECT_TRUE(scope->AddDailyPuzzleProgressGems(0).empty());
    EXPECT_FALSE(Prefs::HasKey("c_2849"));

    Prefs::SetInt("c_2849", 30);
    auto steps = scope->AddDailyPuzzleProgressGems(120);  // default objectives [50], reward 40
    // 120 gems on top of 30: 20 complete the first bar, 50 the second and 50 the third, with
    // nothing left. Three rewards of 40 raise the coins from 200 to 320.
    std::vector<DailyPuzzleProgressFillStep> expected = {{30, 50, 50, 40, true}, {0, 50, 50, 40, true}, {0, 50, 50, 40, true}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 320);
    EXPECT_EQ(scope->GetDailyPuzzleProgress(), 0);
    EXPECT_EQ(scope->GetPlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY), 3);

    steps = scope->AddDailyPuzzleProgressGems(7);
    EXPECT_EQ(steps, (std::vector<DailyPuzzleProgressFillStep>{{0, 7, 50, 40, false}}));
    EXPECT_EQ(scope->GetDailyPuzzleProgress(), 7);

    // The full bar pays its 40 first, 320 + 40 = 360, and the 10 new gems then start from 0.
    Prefs::SetInt("c_2849", 50);  // already full when the call begins: collected without a step
    steps = scope->AddDailyPuzzleProgressGems(10);
    EXPECT_EQ(steps, (std::vector<DailyPuzzleProgressFillStep>{{0, 10, 50, 40, false}}));
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 360);

    // A bar with a target of 0 uses up no gems, so without this stop the loop would never get to
    // the end of them.
    RemoteValues::DailyPuzzleData.ProgressBarObjectives = std::vector<int>{0};
    EXPECT_TRUE(scope->AddDailyPuzzleProgressGems(10).empty()) << "a target of 0 stops the loop";
}

// Amounts are stored multiplied by 100 and as text, one entry for each source, while the
// milestones look at the sum over the sources.
TEST_F(DataScopeTest, RevenueMilestonesFireOnceWhenCrossed) {
    auto scope = MakeDataScope();
    scope->UpdateRevenueValue(Keys::INTERSTITIAL_REVENUE_KEY, 0.4);
    EXPECT_TRUE(events.empty());
    // The sum goes from 40 to 100 and passes two milestones at once, so both events are sent, in
    // rising order.
    scope->UpdateRevenueValue(Keys::IAP_REVENUE_KEY, 0.6);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"rev_50_reached", "rev_100_reached"}));
    EXPECT_EQ(Logged("[Info][Ads]: Checking revenue thresholds. Previous revenue: 40"), 1);
    events.clear();
    // 100 + 20 = 120 lies between two milestones, and those already passed are not sent again.
    scope->UpdateRevenueValue(Keys::BANNER_REVENUE_KEY, 0.2);
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(scope->GetConfigDoubleInvariant(Keys::IAP_REVENUE_KEY), 60.0);
    EXPECT_EQ(Prefs::GetString("c_2819"), "40");

    scope->UpdatePlayerConfig(Keys::REWARDED_REVENUE_KEY, "not a number");
    EXPECT_EQ(scope->GetConfigDoubleInvariant(Keys::REWARDED_REVENUE_KEY), 0.0);
    // Text that is no number counts as 0, so this source starts again at 50. The sum becomes 40 +
    // 60 + 20 + 50 = 170 and passes 150.
    scope->UpdateRevenueValue(Keys::REWARDED_REVENUE_KEY, 0.5);
    EXPECT_DOUBLE_EQ(scope->GetConfigDoubleInvariant(Keys::REWARDED_REVENUE_KEY), 50.0) << "overwritten";
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"rev_150_reached"}));
    // Added to the stored value, a NaN would turn it and each later sum into NaN, so the call has
    // to leave the entry alone.
    scope->UpdateRevenueValue(Keys::REWARDED_REVENUE_KEY, std::nan(""));
    EXPECT_DOUBLE_EQ(scope->GetConfigDoubleInvariant(Keys::REWARDED_REVENUE_KEY), 50.0) << "a NaN is ignored";
    // The reader copes with spaces around the number, a sign and an exponent: -1.5 * 10 = -15.
    scope->UpdatePlayerConfig(Keys::BANNER_REVENUE_KEY, " -1.5e1 ");
    EXPECT_DOUBLE_EQ(scope->GetConfigDoubleInvariant(Keys::BANNER_REVENUE_KEY), -15.0);
}

TEST_F(DataScopeTest, BonusLevelTimerBelongsToOneLevel) {
    auto scope = MakeDataScope();
    EXPECT_EQ(scope->GetBonusLevelRemainingSeconds(7), -1);
    // The timer consists of a level index and a time. Only the index is written here, and half a
    // record must read as none, which is -1.
    Prefs::SetInt("BonusLevelTimerLevelIndexKey", 7);
    EXPECT_EQ(scope->GetBonusLevelRemainingSeconds(7), -1) << "one of two keys is missing";
    scope->SaveBonusLevelRemainingSeconds(7, 42);
    EXPECT_EQ(scope->GetBonusLevelRemainingSeconds(7), 42);
    // The saved time is for level 7; asking for another level gives -1 and not the 42 seconds.
    EXPECT_EQ(scope->GetBonusLevelRemainingSeconds(8), -1);
    scope->SaveBonusLevelCurrencyIntroPlayed(7);
    EXPECT_TRUE(scope->GetBonusLevelCurrencyIntroPlayed(7));
    EXPECT_FALSE(scope->GetBonusLevelCurrencyIntroPlayed(8));
    scope->SaveBonusLevelLanguage("turkish");
    // Clears the whole record together: the time, the intro flag and the language.
    scope->ClearBonusLevelProgress();
    EXPECT_EQ(scope->GetBonusLevelRemainingSeconds(7), -1);
    EXPECT_FALSE(scope->GetBonusLevelCurrencyIntroPlayed(7));
    EXPECT_EQ(scope->GetBonusLevelLanguage(), "");
}

// The mode is part of the id, so level 4 of the campaign and puzzle 4 of the day have separate
// reports. That is why the English campaign start does not count for the daily puzzle below.
TEST_F(DataScopeTest, LevelStartReportsAreKeptPerModeAndLanguage) {
    auto scope = MakeDataScope();
    EXPECT_EQ(DataScope::GetLevelStartedId(4, GameMode::Campaign), "level_4");
    EXPECT_EQ(DataScope::GetLevelStartedId(4, GameMode::DailyPuzzle), "daily_4");
    EXPECT_EQ(DataScope::GetLevelStartedId(4, GameMode::SagaJourney), "saga_journey_4");

    scope->SaveLevelStartedReport(4, GameMode::Campaign, "english");
    EXPECT_TRUE(scope->HasReportedLevelStartInAnotherLanguage(4, GameMode::Campaign, "turkish"));
    EXPECT_FALSE(scope->HasReportedLevelStartInAnotherLanguage(4, GameMode::Campaign, "english"));
    EXPECT_FALSE(scope->HasReportedLevelStartInAnotherLanguage(4, GameMode::DailyPuzzle, "turkish"));
    scope->SaveLevelStartedReport(5, GameMode::Campaign, "");
    EXPECT_FALSE(scope->HasReportedLevelStartInAnotherLanguage(5, GameMode::Campaign, "turkish"));
}

TEST_F(DataScopeTest, PlayerIdIsAStableLowerCaseGuid) {
    auto scope = MakeDataScope();
    EXPECT_FALSE(scope->HasPlayerId());
    std::string id = scope->GenerateNewPlayerId();
    // The form of a random UUID: the third group starts with the version digit 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
    // Despite its name the method makes an id only when none is stored; a later call returns the
    // existing one. SetPlayerId, in contrast, replaces it.
    EXPECT_EQ(scope->GenerateNewPlayerId(), id);
    EXPECT_EQ(Prefs::GetString("PlayerIdKey"), id);
    scope->SetPlayerId("00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(scope->GetPlayerId(), "00000000-0000-4000-8000-000000000001");
}

TEST_F(DataScopeTest, PurchaseRecordsCountUpAndRememberTheFirstPurchaseLevel) {
    auto scope = MakeDataScope();
    scope->SetCurrentLevel(37);
    EXPECT_FALSE(scope->IsPlayerPurchaser());

    IAPReceipt receipt;
    receipt.TransactionId = "T-1";
    receipt.ProductId = "coin_pack_1";
    receipt.PurchaseDate = "2026-12-26 10:00:00";
    scope->InsertIAPReceipt(receipt);
    EXPECT_TRUE(scope->IsPlayerPurchaser());
    EXPECT_EQ(scope->GetFirstPurchaseLevel(), 37);
    std::string stored = Prefs::GetString("c_receipt_1");
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. It also pins the order of the JSON fields.
    EXPECT_EQ(stored.rfind(R"({"Id":0,"TransactionId":"T-1","ProductId":"coin_pack_1",)", 0), 0u) << stored;

    scope->SetCurrentLevel(50);
    // The same receipt again, with the same transaction id, is stored as a second record: nothing
    // filters repeats, and the count runs to 2. The first purchase level stays 37 although the
    // player is now at 50.
    scope->InsertIAPReceipt(receipt);
    EXPECT_EQ(Prefs::GetInt("c_289"), 2);
    EXPECT_TRUE(Prefs::HasKey("c_receipt_2"));
    EXPECT_EQ(scope->GetFirstPurchaseLevel(), 37);
}

TEST_F(DataScopeTest, StatisticsAndFortuneWheelStoresReadBackWhatTheyWrote) {
    auto scope = MakeDataScope();
    scope->SaveLastLevelStatistics({12, 3, 95, true});
    EXPECT_EQ(scope->GetLastLevelStatistics(), (LastLevelStatistics{12, 3, 95, true}));
    // Overwrites the stored flag with a number that is neither 0 nor 1, a value the scope must not
    // read as true.
    Prefs::SetInt("c_2831", 2);
    EXPECT_FALSE(scope->GetLastLevelStatistics().HadInvalidSelection) << "only 1 means true";

    scope->SaveDailyPuzzleStatistics({4, 9, 2, 3, 20261225});
    EXPECT_EQ(scope->GetDailyPuzzleStatistics(), (DailyPuzzleStatistics{4, 9, 2, 3, 20261225}));
    EXPECT_EQ(Prefs::GetInt("c_2848"), 20261225);

    scope->SaveFortuneWheelState(20261226, "C:10,C:5");
    EXPECT_EQ(scope->GetFortuneWheelDateKey(), 20261226);
    EXPECT_EQ(scope->GetFortuneWheelSlices(), "C:10,C:5");
}

// Breaks one condition at a time and restores it before the next, so each refusal has a single
// cause. The start level itself is included: 11 is enough and 10 is not.
TEST_F(DataScopeTest, DictionaryNeedsEnglishTheRemoteSwitchAndTheStartLevel) {
    auto scope = MakeDataScope();
    scope->SetCurrentLevel(11);  // default start level 11
    EXPECT_TRUE(scope->IsDictionaryAvailable());
    language = "turkish";
    EXPECT_FALSE(scope->IsDictionaryAvailable());
    language = "english";
    scope->SetCurrentLevel(10);
    EXPECT_FALSE(scope->IsDictionaryAvailable());
    scope->SetCurrentLevel(11);
    RemoteValues::DictionaryData.IsActive = false;
    EXPECT_FALSE(scope->IsDictionaryAvailable());
}

TEST_F(DataScopeTest, DeleteAccountEmptiesTheStoreAndQuits) {
    auto scope = MakeDataScope();
    scope->SetCurrentLevel(9);
    bool quit = false;
    // The handler only sets a flag, so the test sees the request to quit and carries on.
    scope->SetQuitHandler([&] { quit = true; });
    scope->DeleteAccount();
    EXPECT_TRUE(quit);
    EXPECT_FALSE(Prefs::HasKey("i_1"));
    EXPECT_FALSE(Prefs::HasKey("c_281"));
    EXPECT_EQ(Logged("PlayerPrefs Cleared!"), 1);

    // A new scope on the emptied store behaves like a first run: level 1 instead of 9, and the
    // starting 200 coins filled in again.
    auto nextRun = MakeDataScope();
    EXPECT_EQ(nextRun->GetCurrentLevel(), 1);
    EXPECT_EQ(nextRun->GetInventoryItemAmount(1), 200);
}
