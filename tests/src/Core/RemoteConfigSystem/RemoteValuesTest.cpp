/*
 * Follows remote configuration from the fetched key/value texts to the static RemoteValues members
 * the game reads. LocalRemoteConfig stages and activates texts, RemoteConfigService converts each
 * one or falls back to a built-in default, and RemoteValues holds the result. The fixture captures
 * log lines, since many rules show only in what is reported. Later tests work below that path:
 * they compare the default records with the member names the code writes, and check the conversion
 * of single values. Fetched values have to be activated before the service is initialized, as that
 * is when they are read.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/RemoteConfigSystem/IRemoteConfigLevelListLoader.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"
#include "tests/support/TempDir.h"

namespace {

// Remote values before and after a fetch, with the log captured and no file written.
class RemoteValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(ProgramTempDir());
        TavrixLog::SetFileLoggingActive(false);
        TavrixLog::SetDisplayLoggingActive(true);
        // The sink may be called from whatever thread logs, so the lines are guarded by a mutex.
        // It captures the fixture, which is why TearDown removes it first.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        TavrixCrashlytics::ResetForTests();
        RemoteValues::ResetForTests();
        // The service is given only the address. The remote is declared before it and is therefore
        // destroyed after it.
        service.SetRemoteConfig(&remote);
    }
    void TearDown() override {
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        TavrixCrashlytics::ResetForTests();
        RemoteValues::ResetForTests();
    }

    // Starts the remote service and activates a fetch of these values.
    void Fetch(std::map<std::string, std::string, std::less<>> values) {
        // A failed assertion returns from this helper only, and the calling test goes on. A second
        // call in the same test fills RemoteValues again from the new set of values.
        remote.Start();
        remote.StageFetchedValues(std::move(values));
        ASSERT_TRUE(remote.FetchAndActivate());
        // Clears the lines written by starting and fetching, so that the counts in the tests cover
        // the fill alone.
        ClearLog();
        service.Initialize();
    }

    size_t LongestLine() const {
        std::lock_guard lock(_mutex);
        size_t longest = 0;
        for (const auto& line : _lines) longest = std::max(longest, line.size());
        return longest;
    }
    int Logged(std::string_view text) const {
        std::lock_guard lock(_mutex);
        // Counts the lines that contain the text, not its occurrences: a line holding it twice
        // counts once.
        return static_cast<int>(
            std::count_if(_lines.begin(), _lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    void ClearLog() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

    services::LocalRemoteConfig remote;
    RemoteConfigService service;

private:
    // Mutable so that the const query methods can lock it.
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

// All three kinds of call go into one list, so the order between them can be checked as well as
// the ids.
struct RecordingLoader : IRemoteConfigLevelListLoader {
    std::vector<std::string> calls;
    void LoadRemoteConfigLevelList(int id) override { calls.push_back("campaign " + std::to_string(id)); }
    void LoadRemoteConfigBonusLevelList(int id) override { calls.push_back("bonus " + std::to_string(id)); }
    void LoadRemoteConfigSagaJourneyLevelLists(int id) override { calls.push_back("saga " + std::to_string(id)); }
};

}  // namespace

// Before a fill the members hold zeros, not the defaults: the combo interval is 0 here but 3 once
// the defaults have been applied. Code that runs earlier has to allow for that.
TEST_F(RemoteValuesTest, BeforeTheFirstFillEverythingIsZero) {
    EXPECT_FALSE(RemoteValues::ShadowActive);
    EXPECT_EQ(RemoteValues::ComboData.ShowInterval, 0);
    EXPECT_TRUE(RemoteValues::ExtraWordCollectLevels.empty());
    EXPECT_FALSE(service.IsInitialized());
}

TEST_F(RemoteValuesTest, WithoutTheRemoteServiceEveryKeyTakesItsBuiltInDefault) {
    RecordingLoader loader;
    service.SetLevelListLoader(&loader);
    service.Initialize();
    EXPECT_TRUE(service.IsInitialized());
    // The remote was never started, so each key that is read reports it. This is a lower bound, so
    // further keys do not break the test.
    EXPECT_GE(Logged("[Info][RemoteConfig]: Firebase is not initialized yet."), 46);
    EXPECT_EQ(Logged("[Info][RemoteConfig]: Remote Config Initialized"), 1);
    EXPECT_TRUE(loader.calls.empty()) << "level lists keep their built-in ids";

    EXPECT_EQ(RemoteValues::GameEconomyData.LevelEndRewardedReward, 50);
    EXPECT_EQ(RemoteValues::RateUsStarCount, 5);
    EXPECT_EQ(RemoteValues::LevelEndProgressBarReward, 30);
    EXPECT_EQ(RemoteValues::LevelEndProgressBarObjectives, (std::vector<int>{5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(RemoteValues::BackgroundList.size(), 15u);
    ASSERT_EQ(RemoteValues::ExtraWordCollectLevels.size(), 3u);
    EXPECT_EQ(RemoteValues::ExtraWordCollectLevels[2], (ExtraWordCollectLevel{10, 20}));
    // Active, first level 11, show interval 3. The order can be seen from the file test below,
    // where first_level 2 and show_interval 4 give {true, 2, 4}.
    EXPECT_EQ(RemoteValues::ComboData, (ComboData{true, 11, 3}));
    EXPECT_EQ(RemoteValues::DailyPuzzleData.ProgressBarObjectives, std::vector<int>{50});
    EXPECT_EQ(RemoteValues::BoosterData.FireworkPrice, 240);
    EXPECT_EQ(RemoteValues::BannerAdData.BannerSearchTimeoutDuration, 20.0f);
    EXPECT_EQ(RemoteValues::FortuneWheelData.Slices, "C:10,C:5,C:25,C:5,C:50,C:5");
    EXPECT_EQ(RemoteValues::ForceUpdateVersionNumber, "0.0.0");
    ASSERT_EQ(RemoteValues::InterstitialLevelIntervals.size(), 2u);
    // First level, last level, interval. The second range starts at 23, right after the first ends
    // at 22, so no level falls between them.
    EXPECT_EQ(RemoteValues::InterstitialLevelIntervals[0], (InterstitialLevelInterval{1, 22, 3}));
    EXPECT_EQ(RemoteValues::InterstitialLevelIntervals[1], (InterstitialLevelInterval{23, 10000, 3}));
    EXPECT_EQ(RemoteValues::InterstitialAdFloorLogicData, (AdFloorLogicData{2, 4, 1, 29}));

    const auto& weekend = RemoteValues::WeekendEventData;
    EXPECT_EQ(weekend.StartDayOfWeek, 5);
    EXPECT_EQ(weekend.StartHour, 0);
    EXPECT_EQ(weekend.DurationHours, 72);
    // The list may be absent, so it is tested before it is dereferenced.
    ASSERT_TRUE(weekend.Stages);
    EXPECT_EQ(weekend.Stages->size(), 16u);
    EXPECT_EQ(weekend.Stages->back(), (WeekendEventStageData{240, 250}));

    // The flag tells whether the record was fetched, not whether the data is filled: the defaults
    // below are there although it is false.
    EXPECT_FALSE(RemoteValues::HasSagaJourneyData);
    EXPECT_EQ(RemoteValues::SagaJourneyData.RoadStepCount, 60);
    EXPECT_EQ(RemoteValues::SagaJourneyData.FeatureStartDate, "2026-09-28 00:00:00");
    const auto& leaderboard = RemoteValues::LeaderboardData;
    // An exact comparison is fine because 0.5 can be stored in a float without rounding.
    EXPECT_EQ(leaderboard.RandPower, 0.5f);
    ASSERT_TRUE(leaderboard.Rewards && leaderboard.TimelineWeights && leaderboard.Gaps);
    EXPECT_EQ(leaderboard.Rewards->at(1), (LeaderboardRankRewardData{2, 50, 1, 0}));
    EXPECT_EQ(leaderboard.TimelineWeights->size(), 6u);
    EXPECT_EQ(*leaderboard.Gaps, (std::vector<int>{3, 5, 8, 8, 12, 15}));
}

TEST_F(RemoteValuesTest, PlatformDefaultsDifferForIOSAndAndroid) {
    // The second argument picks the platform, true for iOS. Neither call needs a running remote,
    // since only the defaults are of interest.
    RemoteValues::Initialize(service, true);
    EXPECT_TRUE(RemoteValues::HapticActive);
    EXPECT_EQ(RemoteValues::LODLimitScore, 1);
    EXPECT_FALSE(RemoteValues::InterstitialAdData.BackgroundInterstitialEnabled);
    // These have to be copies, because the next Initialize overwrites the static lists with the
    // Android ones.
    auto iosInterstitial = RemoteValues::InterstitialIncrementalAdUnitData;
    auto iosRewarded = RemoteValues::RewardedIncrementalAdUnitData;

    RemoteValues::Initialize(service, false);
    EXPECT_FALSE(RemoteValues::HapticActive);
    EXPECT_EQ(RemoteValues::LODLimitScore, 32);
    EXPECT_TRUE(RemoteValues::InterstitialAdData.BackgroundInterstitialEnabled);
    auto androidInterstitial = RemoteValues::InterstitialIncrementalAdUnitData;
    auto androidRewarded = RemoteValues::RewardedIncrementalAdUnitData;

    auto thresholds = [](const std::vector<IncrementalAdUnitData>& units) {
        std::vector<double> values;
        for (const auto& unit : units) values.push_back(unit.CpmThreshold);
        return values;
    };
    EXPECT_EQ(thresholds(iosInterstitial), (std::vector<double>{150, 100, 65, 45, 30, 20, 15, 10}));
    EXPECT_EQ(thresholds(androidInterstitial), thresholds(iosInterstitial));
    EXPECT_EQ(thresholds(iosRewarded), (std::vector<double>{200, 130, 90, 60, 40, 25, 15}));
    std::set<std::string> ids;
    for (const auto* list : {&iosInterstitial, &iosRewarded, &androidInterstitial, &androidRewarded}) {
        for (const auto& unit : *list) {
            EXPECT_TRUE(std::regex_match(unit.AdUnitId, std::regex("[0-9a-f]{16}"))) << unit.AdUnitId;
            ids.insert(unit.AdUnitId);
        }
    }
    // Eight interstitial and seven rewarded units make fifteen per platform, so thirty for both.
    // The set drops duplicates, so an id shared between lists or platforms would lower the count.
    EXPECT_EQ(ids.size(), 30u) << "fifteen distinct ids per platform";
}

TEST_F(RemoteValuesTest, FetchedScalarsReplaceDefaultsAndBadOnesFallBack) {
    Fetch({{"rate_us_star_count", "4"},
           {"level_list_id", " 12 "},
           {"haptic_active", "TRUE"},
           {"shadow_active", "maybe"},
           {"lod_limit_score", "four"},
           {"rate_us_active", ""},
           {"force_update_version_number", ""},
           {"level_end_progress_bar_reward", "45"}});
    EXPECT_EQ(RemoteValues::RateUsStarCount, 4);
    // Blanks around a number are ignored, so " 12 " reads as 12.
    EXPECT_EQ(RemoteValues::ActiveLevelListId, 12);
    // The default used here is false, as on Android, so true can only have come from the fetched
    // "TRUE".
    EXPECT_TRUE(RemoteValues::HapticActive);
    EXPECT_EQ(RemoteValues::LevelEndProgressBarReward, 45);
    EXPECT_EQ(Logged("[Info][RemoteConfig]: Key: rate_us_star_count Value: 4"), 1);
    // Booleans read as the rest of the log writes them.
    EXPECT_EQ(Logged("[Info][RemoteConfig]: Key: haptic_active Value: True"), 1);
    EXPECT_EQ(Logged("[Info][RemoteConfig]: Key: rate_us_active Value: False"), 1);

    EXPECT_TRUE(RemoteValues::ShadowActive) << "a word where a boolean belongs gives the default";
    // Text that is no number gives the default and one error naming the input. The value is 32 and
    // not the iOS default of 1, so this fill used the Android defaults.
    EXPECT_EQ(RemoteValues::LODLimitScore, 32);
    EXPECT_EQ(Logged("[Error][RemoteConfig]: Remote Config Error: Input string 'four'"), 1);
    // An empty text goes to the conversion for scalars (the boolean reader takes it as false),
    // and counts as absent for texts.
    EXPECT_FALSE(RemoteValues::IsRateUsActive);
    EXPECT_EQ(RemoteValues::ForceUpdateVersionNumber, "0.0.0");
    EXPECT_EQ(Logged("[Warning][RemoteConfig]: Remote Config Error: force_update_version_number value is null"), 1);
    // A key that was not fetched at all gives the same warning as an empty text, and then its
    // default.
    EXPECT_EQ(Logged("[Warning][RemoteConfig]: Remote Config Error: combo_data value is null"), 1);
    EXPECT_EQ(RemoteValues::ComboData.ShowInterval, 3);
}

// One key read alone sets what a whole fill sets for it, and nothing else.
TEST_F(RemoteValuesTest, AKeyReadAloneSetsOnlyItsOwnMembers) {
    Fetch({{"rate_us_star_count", "4"}, {"combo_data", R"({"is_active":true,"first_level":2})"}});
    // Copies the result of the whole fill before the reset returns the statics to zero, so the
    // single read can be compared with it.
    const ComboData filled = RemoteValues::ComboData;
    RemoteValues::ResetForTests();
    // Returns whether the key is known, not whether a value was fetched: it is true for the
    // unfetched saga key below and false for a made-up one.
    EXPECT_TRUE(RemoteValues::InitializeValue(service, "combo_data", false));
    EXPECT_EQ(RemoteValues::ComboData, filled);
    EXPECT_EQ(RemoteValues::ComboData.FirstLevel, 2);
    // This key was fetched as "4" as well, so the zero shows that reading another key left it
    // alone.
    EXPECT_EQ(RemoteValues::RateUsStarCount, 0) << "another key was read";
    EXPECT_TRUE(RemoteValues::InitializeValue(service, "saga_journey_data", false));
    EXPECT_FALSE(RemoteValues::HasSagaJourneyData);
    EXPECT_EQ(RemoteValues::SagaJourneyData.FirstLevel, 20) << "the default, read with its key";
    EXPECT_FALSE(RemoteValues::InitializeValue(service, "no_such_key", false));
}

TEST_F(RemoteValuesTest, ListsAndIntervalsParseWholeOrFallBack) {
    Fetch({{"level_end_progress_bar_objectives", "5,,10"},
           {"background_list", "3, x ,4"},
           {"interstitial_level_intervals", "1-10=2,11-x=3"}});
    // In a list of numbers an entry that cannot be read becomes 0 and keeps its place: "5,,10"
    // gives 5, 0, 10. The length is therefore still the number of entries written.
    EXPECT_EQ(RemoteValues::LevelEndProgressBarObjectives, (std::vector<int>{5, 0, 10}));
    EXPECT_EQ(RemoteValues::BackgroundList, (std::vector<int>{3, 0, 4}));
    EXPECT_EQ(Logged("Key: level_end_progress_bar_objectives Value: [5, 0, 10]"), 1);
    // Intervals are stricter than lists. "1-10=2" alone is valid, but the bad "11-x=3" beside it
    // discards both, so no half-read set of levels is used.
    ASSERT_EQ(RemoteValues::InterstitialLevelIntervals.size(), 2u) << "rejected whole: the default applies";
    EXPECT_EQ(RemoteValues::InterstitialLevelIntervals[0], (InterstitialLevelInterval{1, 22, 3}));

    Fetch({{"interstitial_level_intervals", "1-10=2, 11-500 = 4"}});
    ASSERT_EQ(RemoteValues::InterstitialLevelIntervals.size(), 2u);
    // Blanks inside an entry are allowed, so "11-500 = 4" reads as levels 11 to 500 with interval
    // 4.
    EXPECT_EQ(RemoteValues::InterstitialLevelIntervals[1], (InterstitialLevelInterval{11, 500, 4}));

    // Each text breaks the form first-last=interval in its own way: nothing at all, no interval,
    // two intervals, three bounds, an empty entry after the comma, and a letter as a bound.
    for (const char* bad : {"", "1-10", "1-10=2=3", "1-2-3=4", "1-10=2,", "a-1=2"}) {
        EXPECT_FALSE(RemoteConfigService::ParseInterstitialLevelIntervals(bad)) << bad;
    }
    EXPECT_TRUE(service.GetInterstitialLevelIntervalData("missing", "nonsense").empty())
        << "a default that does not parse gives no intervals";
}

TEST_F(RemoteValuesTest, FetchedRecordsReadTheirSnakeCaseMembers) {
    Fetch({{"inter_ad_data", R"({"is_active":true,"first_level":3,"background_interstitial_enabled":0})"},
           {"booster_data", R"({"hint_first_level":2,"hint_price":60,"unknown_member":[1,2]})"},
           {"saga_journey_data", R"({"is_active":true,"level_list_id":7,"postcard_ids":[2,3]})"},
           {"bonus_level_data", R"({"is_active":true,"list_id":4})"},
           {"level_list_id", "9"}});
    EXPECT_EQ(RemoteValues::InterstitialAdData.FirstLevel, 3);
    // The flag is written as the number 0 instead of false. The second fetch below gives 1, which
    // reads as true.
    EXPECT_FALSE(RemoteValues::InterstitialAdData.BackgroundInterstitialEnabled);
    EXPECT_EQ(RemoteValues::InterstitialAdData.BackgroundInterstitialTimer, 0) << "absent members are zero";
    // Only the hint's first level and price were given. The members left out are 0 rather than the
    // default record's values, and the unknown member is skipped without rejecting the record.
    EXPECT_EQ(RemoteValues::BoosterData, (BoosterData{2, 0, 60, 0}));
    EXPECT_TRUE(RemoteValues::HasSagaJourneyData);
    EXPECT_EQ(RemoteValues::SagaJourneyData.LevelListId, 7);
    EXPECT_EQ(RemoteValues::SagaJourneyData.PostcardIds, (std::vector<int>{2, 3}));
    // A list that was not given stays absent, which is different from an empty one.
    EXPECT_FALSE(RemoteValues::SagaJourneyData.RoadRewards);

    // This set has no saga record, so the flag set by the first fetch has to be cleared again.
    Fetch({{"inter_ad_data", R"({"background_interstitial_enabled":1})"}});
    EXPECT_TRUE(RemoteValues::InterstitialAdData.BackgroundInterstitialEnabled);
    EXPECT_FALSE(RemoteValues::HasSagaJourneyData) << "absent again after the next fetch";
}

TEST_F(RemoteValuesTest, OmittedCountsFallBackToTheirDefaultsInsteadOfZero) {
    Fetch({{"combo_data", R"({"is_active":false})"},
           {"extra_word_collect_counts", R"([{"reward":7},{"required_count":2,"reward":1},{"reward":9},{"reward":4}])"},
           {"weekend_event_data", R"({"is_active":true,"stages":[{"coin_reward":5},{"target_item_count":null}]})"},
           {"daily_dash_data", R"({"rewards":[{"item_type":1,"value":3}]})"},
           {"saga_journey_data", R"({"is_active":true})"},
           {"leaderboard_data", R"({"is_active":true,"min_increase_gap_minutes":0})"}});
    EXPECT_FALSE(RemoteValues::ComboData.IsActive);
    EXPECT_EQ(RemoteValues::ComboData.FirstLevel, 0) << "other members keep their zero value";
    // The interval was left out, so it takes the default 3, while the first level beside it
    // becomes 0. Only certain count members get this treatment.
    EXPECT_EQ(RemoteValues::ComboData.ShowInterval, 3);

    std::vector<int> required;
    for (const auto& level : RemoteValues::ExtraWordCollectLevels) required.push_back(level.RequiredCount);
    // Entries 0 and 2 take the defaults 5 and 10, entry 1 keeps its own 2. The default list has
    // three entries, so entry 3 repeats the last one's 10.
    EXPECT_EQ(required, (std::vector<int>{5, 2, 10, 10})) << "entry i takes default entry i, the last repeating";
    EXPECT_EQ(RemoteValues::ExtraWordCollectLevels[0].Reward, 7);

    ASSERT_TRUE(RemoteValues::WeekendEventData.Stages);
    EXPECT_EQ(RemoteValues::WeekendEventData.Stages->at(0), (WeekendEventStageData{15, 5}));
    // An explicit null counts as left out: the target comes from the second default stage, 30, and
    // the missing reward is 0.
    EXPECT_EQ(RemoteValues::WeekendEventData.Stages->at(1), (WeekendEventStageData{30, 0}));
    EXPECT_FALSE(RemoteValues::WeekendEventData.ItemIds) << "not a count: stays absent";
    // The first number is the default count 2. The item type 1 and the value 3 come from the
    // fetched entry.
    EXPECT_EQ(RemoteValues::DailyDashData.Rewards->at(0), (DailyDashRewardData{2, 1, 3}));
    EXPECT_EQ(RemoteValues::SagaJourneyData.RoadStepCount, 60);
    EXPECT_EQ(RemoteValues::LeaderboardData.TimelineMinutes, 1440);
    // A written 0 must be told apart from a missing member, so the fallback cannot simply replace
    // every zero.
    EXPECT_EQ(RemoteValues::LeaderboardData.MinIncreaseGapMinutes, 0) << "a count given as 0 is kept";
    EXPECT_EQ(RemoteValues::LeaderboardData.ShadowBotScoreStep, 25);
}

TEST_F(RemoteValuesTest, MalformedRecordsFallBackToTheirDefaultsWithAReport) {
    // Five ways to fail: broken JSON, a JSON null, a member of the wrong type, an object where a
    // list belongs, and a list where an object belongs. Each discards its whole record, so no
    // half-read data is used.
    Fetch({{"combo_data", "{not json"},
           {"booster_data", "null"},
           {"daily_puzzle_data", R"({"start_level":"thirty"})"},
           {"extra_word_collect_counts", R"({"required_count":5})"},
           {"dictionary_data", "[]"}});
    EXPECT_EQ(RemoteValues::ComboData, (ComboData{true, 11, 3}));
    EXPECT_EQ(RemoteValues::BoosterData.HintPrice, 80);
    EXPECT_EQ(RemoteValues::DailyPuzzleData.StartLevel, 30);
    EXPECT_EQ(RemoteValues::ExtraWordCollectLevels.size(), 3u);
    EXPECT_TRUE(RemoteValues::DictionaryData.IsActive);
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 5u) << "one non-fatal report per bad record";
    EXPECT_EQ(Logged("Remote Config Initialized"), 1) << "start-up goes on";
}

TEST_F(RemoteValuesTest, AConfigNestedAHundredThousandDeepIsRefusedWithoutACrash) {
    // Builds 200,000 characters of nested brackets. Reading them with one recursive call per level
    // could exhaust the stack, so the depth has to be limited before that.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // First the file's reader: one value nested too deeply refuses the whole text, while three
    // levels are accepted.
    EXPECT_FALSE(services::LocalRemoteConfig::ParseValues("{\"combo_data\":" + deep + "}"));
    EXPECT_TRUE(services::LocalRemoteConfig::ParseValues("{\"combo_data\":[[[1]]]}"));
    // Staged values do not pass through ParseValues, so here the record reader itself has to
    // refuse the depth. Only this record falls back, with one report.
    Fetch({{"combo_data", "{\"is_active\":" + deep + "}"}});
    EXPECT_EQ(RemoteValues::ComboData, (ComboData{true, 11, 3}));
    EXPECT_EQ(TavrixCrashlytics::CachedLogCount(), 1u);
}

TEST_F(RemoteValuesTest, AHugeValueIsLoggedByItsStartAndLengthOnly) {
    // 1,500,002 bytes of text, far more than a log line should carry.
    const std::string huge = "[" + std::string(1'500'000, '1') + "]";
    Fetch({{"background_list", huge},
           {"rate_us_star_count", std::string(2'000'000, '7') + "x"},
           {"combo_data", std::string(2'000'000, ' ') + "{}"}});
    EXPECT_LT(LongestLine(), 1000u);
    // Two million blanks and "{}" make 2,000,002 bytes. The star count has 2,000,001 and the list
    // 1,500,002, so the number matches the combo record alone.
    EXPECT_EQ(Logged("(2000002 bytes)"), 1) << "the combo record, noted with its length";
    EXPECT_EQ(RemoteValues::RateUsStarCount, 5) << "the bad number still falls back";
}

TEST(RemoteConfigServiceTest, AListIsShownAsItsWholeTextWouldBe) {
    // As ShownValue shows the list written out whole, at the cut's edges too.
    const auto whole = [](const std::vector<int>& numbers) {
        // Builds the full text first and only then shortens it. ShownList has to give the same
        // result, so this simple version serves as the reference.
        std::string text = "[";
        for (size_t i = 0; i < numbers.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
        return RemoteConfigService::ShownValue(text + "]");
    };
    const auto repeated = [](size_t count, int value) { return std::vector<int>(count, value); };
    // MAX / 3 rounds down, so that count of sevens still fits and one more is the first that does
    // not. The number -123456789 has ten characters and takes twelve with its separator, so MAX /
    // 12 of them come to the same edge.
    constexpr size_t MAX = RemoteConfigService::MAX_LOGGED_VALUE_LENGTH;
    // "[7, 7, ..., 7]" is 3n chars: n = MAX / 3 fits when 3n <= MAX.
    for (const std::vector<int>& numbers :
         {std::vector<int>{}, std::vector<int>{0}, std::vector<int>{-2147483647 - 1, 2147483647, -5}, repeated(MAX / 3, 7),
          repeated(MAX / 3 + 1, 7), repeated(MAX / 3 + 2, 7), repeated(MAX / 12, -123456789), repeated(40000, 123)}) {
        // Also covers the empty list, which shows as "[]", and the smallest int, written as
        // -2147483647 - 1 because 2147483648 does not fit an int literal.
        EXPECT_EQ(RemoteConfigService::ShownList(numbers), whole(numbers)) << numbers.size() << " numbers";
    }
}

TEST_F(RemoteValuesTest, AFetchReReadsTheLevelListsInOrder) {
    RecordingLoader loader;
    // Has to be set before the fetch helper runs, because the loader is called while the service
    // initializes.
    service.SetLevelListLoader(&loader);
    Fetch({{"level_list_id", "3"},
           {"bonus_level_data", R"({"is_active":true,"list_id":2})"},
           {"saga_journey_data", R"({"level_list_id":5})"}});
    // The staged map is sorted by key, which puts bonus_level_data ahead of level_list_id. The
    // campaign still comes first, so the order is set by the fill and not by the data.
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"campaign 3", "bonus 2", "saga 5"}));
    service.Reset();
    EXPECT_FALSE(service.IsInitialized());
}

TEST_F(RemoteValuesTest, TheStandInReadsItsFileAndKeepsValuesWhenAFetchFails) {
    const NamedTempDir root("letterbreak-remote-file");
    std::filesystem::create_directories(root / "persistent");
    std::filesystem::create_directories(root / "assets");
    // The persistent folder is given first and the assets folder second. The damaged file below
    // shows which of the two is preferred.
    remote.SetSearchFolders(root / "persistent", root / "assets");
    // Fails before Start, whatever the folders hold, and after Start as long as neither has the
    // file.
    EXPECT_FALSE(remote.FetchAndActivate()) << "not started";
    remote.Start();
    EXPECT_FALSE(remote.FetchAndActivate()) << "no file";

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the fetch reads it.
    std::ofstream(root / "assets" / "remote_config.json")
        << R"({"rate_us_star_count":3,"combo_data":{"is_active":true,"first_level":2,"show_interval":4},"haptic_active":true,"force_update_version_number":"1.2.0"})";
    ASSERT_TRUE(remote.FetchAndActivate());
    service.Initialize();
    EXPECT_EQ(RemoteValues::RateUsStarCount, 3);
    EXPECT_EQ(RemoteValues::ComboData, (ComboData{true, 2, 4}));
    EXPECT_TRUE(RemoteValues::HapticActive);
    EXPECT_EQ(RemoteValues::ForceUpdateVersionNumber, "1.2.0");

    // The good file is still in the assets folder, yet the fetch fails: a persistent file takes
    // precedence, and when it is damaged the other is not tried.
    std::ofstream(root / "persistent" / "remote_config.json") << "[1, 2";  // damaged download
    EXPECT_FALSE(remote.FetchAndActivate());
    // Filling again after the failed fetch still gives 3 and not the default 5, so a failure does
    // not wipe what was activated before.
    service.Initialize();
    EXPECT_EQ(RemoteValues::RateUsStarCount, 3) << "the activated values stay";
}

namespace {

// Every member name in a JSON value, with nested objects and array entries under their path.
void CollectNames(const RecordJson& json, const std::string& prefix, std::set<std::string>& names) {
    // Walks the value recursively. {"rewards":[{"value":3}]} gives "rewards" and
    // "rewards.[].value". Plain values add nothing of their own, as their name was entered by the
    // object around them.
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            names.insert(prefix + key);
            CollectNames(value, prefix + key + ".", names);
        }
    } else if (json.is_array()) {
        // All elements share the same path, so a list gives the union of its elements' members and
        // its length does not matter.
        for (const auto& element : json) CollectNames(element, prefix + "[].", names);
    }
}

// Reads the built-in default for a key into the record type, writes it out again, and returns the
// member names of both texts. A name only in the first set is one the record does not write back,
// such as a misspelt one. A name only in the second is a member the default text leaves out.
template <class T>
std::pair<std::set<std::string>, std::set<std::string>> DefaultAndWrittenNames(const std::string& key) {
    RecordJson defaults = RecordJson::parse(RemoteValues::GetDefaultValue(key, false));
    RecordJson written;
    // In a default that is a list each element is a record of type T, so the elements make the
    // round trip one by one.
    if (defaults.is_array()) {
        written = RecordJson::array();
        for (const auto& element : defaults)
            written.push_back(JsonRecordUtility::FromElement(JsonRecordUtility::ToElement<T>(element, key)));
    } else {
        // The braces start every member at its initial value, so nothing undefined is written out
        // if the default lacks a member.
        T record{};
        from_json(defaults, record);
        to_json(written, record);
    }
    std::set<std::string> defaultNames, writtenNames;
    CollectNames(defaults, "", defaultNames);
    CollectNames(written, "", writtenNames);
    return {defaultNames, writtenNames};
}

}  // namespace

// The record type has to be known when compiling, so it cannot be picked by the key in a loop.
// Each entry wraps its own instantiation in a function, which gives all of them one type. A new
// record needs a line here to be covered.
TEST(RemoteDefaultsTest, EveryDefaultListsEveryMemberUnderItsJsonName) {
    using Check = std::function<std::pair<std::set<std::string>, std::set<std::string>>()>;
    // clang-format off
    const std::pair<const char*, Check> records[] = {
        {"game_economy_data", [] { return DefaultAndWrittenNames<GameEconomyData>("game_economy_data"); }},
        {"starter_pack_data", [] { return DefaultAndWrittenNames<StarterPackData>("starter_pack_data"); }},
        {"extra_word_collect_counts", [] { return DefaultAndWrittenNames<ExtraWordCollectLevel>("extra_word_collect_counts"); }},
        {"rewarded_box_data", [] { return DefaultAndWrittenNames<RewardedBoxData>("rewarded_box_data"); }},
        {"rewarded_box_data_iap_logic", [] { return DefaultAndWrittenNames<RewardedBoxIAPLogicData>("rewarded_box_data_iap_logic"); }},
        {"level_end_rewarded_data", [] { return DefaultAndWrittenNames<LevelEndRewardedData>("level_end_rewarded_data"); }},
        {"rewarded_hint_data", [] { return DefaultAndWrittenNames<RewardedHintData>("rewarded_hint_data"); }},
        {"booster_data", [] { return DefaultAndWrittenNames<BoosterData>("booster_data"); }},
        {"combo_data", [] { return DefaultAndWrittenNames<ComboData>("combo_data"); }},
        {"daily_puzzle_data", [] { return DefaultAndWrittenNames<DailyPuzzleData>("daily_puzzle_data"); }},
        {"letter_visual_data", [] { return DefaultAndWrittenNames<LetterVisualData>("letter_visual_data"); }},
        {"fortune_wheel_data", [] { return DefaultAndWrittenNames<FortuneWheelData>("fortune_wheel_data"); }},
        {"dictionary_data", [] { return DefaultAndWrittenNames<DictionaryData>("dictionary_data"); }},
        {"inter_ad_data", [] { return DefaultAndWrittenNames<InterstitialAdData>("inter_ad_data"); }},
        {"banner_ad_data", [] { return DefaultAndWrittenNames<BannerAdData>("banner_ad_data"); }},
        {"rewarded_ad_data", [] { return DefaultAndWrittenNames<RewardedAdData>("rewarded_ad_data"); }},
        {"inter_ad_floor_logic_data", [] { return DefaultAndWrittenNames<AdFloorLogicData>("inter_ad_floor_logic_data"); }},
        {"interstitial_incremental_ad_unit_data", [] { return DefaultAndWrittenNames<IncrementalAdUnitData>("interstitial_incremental_ad_unit_data"); }},
        {"bonus_level_data", [] { return DefaultAndWrittenNames<BonusLevelData>("bonus_level_data"); }},
        {"weekend_event_data", [] { return DefaultAndWrittenNames<WeekendEventData>("weekend_event_data"); }},
        {"daily_dash_data", [] { return DefaultAndWrittenNames<DailyDashData>("daily_dash_data"); }},
        {"saga_journey_data", [] { return DefaultAndWrittenNames<SagaJourneyData>("saga_journey_data"); }},
        {"leaderboard_data", [] { return DefaultAndWrittenNames<LeaderboardData>("leaderboard_data"); }},
    };
    // clang-format on
    for (const auto& [key, check] : records) {
        auto [defaults, written] = check();
        // Two empty sets would be equal, so this keeps an empty default from passing the
        // comparison below.
        EXPECT_FALSE(defaults.empty()) << key;
        EXPECT_EQ(defaults, written) << key;
    }
}

TEST(RemoteConfigValueTest, ConversionsFollowTheServicesRules) {
    using services::RemoteConfigValue;
    EXPECT_EQ(RemoteConfigValue(" -42 ").LongValue(), -42);
    EXPECT_EQ(RemoteConfigValue("+7").LongValue(), 7);
    // Too large for 32 bits, so the conversion has to work with a 64-bit integer.
    EXPECT_EQ(RemoteConfigValue("9000000000").LongValue(), 9'000'000'000);
    // The whole text must be one integer: a fraction is refused even when it is zero, and so is a
    // second number. The last text exceeds 64 bits and throws instead of being clamped.
    for (const char* bad : {"", "4.0", "x", "1 2", "99999999999999999999"}) {
        EXPECT_THROW((void)RemoteConfigValue(bad).LongValue(), services::RemoteConfigFormatError) << bad;
    }
    for (const char* yes : {"1", "true", "T", "yes", "Y", "on"}) EXPECT_TRUE(RemoteConfigValue(yes).BooleanValue());
    // Case is ignored, and the empty text counts as false here although the number conversion
    // above throws on it. Numbers other than 0 and 1 are refused, as the "2" below shows.
    for (const char* no : {"0", "false", "F", "no", "n", "OFF", ""}) EXPECT_FALSE(RemoteConfigValue(no).BooleanValue());
    EXPECT_THROW((void)RemoteConfigValue("2").BooleanValue(), services::RemoteConfigFormatError);
    EXPECT_DOUBLE_EQ(RemoteConfigValue("1.5e2").DoubleValue(), 150.0);
    // The point is the only decimal mark, so "1,5" throws instead of reading as 1 or 1.5.
    EXPECT_THROW((void)RemoteConfigValue("1,5").DoubleValue(), services::RemoteConfigFormatError);
}
