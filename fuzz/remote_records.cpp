// The texts of the record readers' corpus read as remote values, by the remote value readers
// and the value file's parser: a reader falls back to its default, never throws. Split from
// fuzz/records.cpp, so that each program parses a text a few times a run rather than a dozen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "FuzzQuiet.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"

namespace {

// The keys read as plain texts, whatever the text is.
constexpr const char* INTERVALS_KEY = "interstitial_level_intervals";
constexpr const char* OBJECTIVES_KEY = "level_end_progress_bar_objectives";
constexpr const char* STAR_COUNT_KEY = "rate_us_star_count";
constexpr const char* HAPTIC_KEY = "haptic_active";
// A text that opens as an array is read by the list records; any other by the object records.
constexpr const char* EXTRA_WORDS_KEY = "extra_word_collect_counts";
constexpr const char* AD_UNITS_KEY = "interstitial_incremental_ad_unit_data";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("remote-records");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static services::LocalRemoteConfig remote;
    static RemoteConfigService service;
    remote.Start();
    service.SetRemoteConfig(&remote);

    // The whole holder once, on the shipped defaults: what it reads without a remote value is the
    // same for every input, so reading it again each run would find nothing new.
    static const bool holderRead = [] {
        remote.SetActivatedValues({});
        RemoteValues::Initialize(service, false);
        RemoteValues::ResetForTests();
        return true;
    }();
    (void)holderRead;

    // An empty value is no value: the readers take their defaults, so the parsers see it here.
    if (text.empty()) {
        (void)RemoteConfigService::ParseInterstitialLevelIntervals(text);
        (void)RemoteConfigService::ParseIntList(text);
    }

    // Readers fall back, never throw. Every key read holds the one text, never a copy of it each.
    if (!text.empty() && text.front() == '[') {
        // One list record a run, by the text's length, as the object records below.
        const char* listKey = size % 2 == 0 ? EXTRA_WORDS_KEY : AD_UNITS_KEY;
        remote.SetActivatedValues({listKey, INTERVALS_KEY, OBJECTIVES_KEY, STAR_COUNT_KEY, HAPTIC_KEY}, std::string(text));
        for (const char* key : {listKey, INTERVALS_KEY, OBJECTIVES_KEY, STAR_COUNT_KEY, HAPTIC_KEY})
            (void)RemoteValues::InitializeValue(service, key, false);
    } else {
        remote.SetActivatedValues(
            {"combo_data", "weekend_event_data", "leaderboard_data", INTERVALS_KEY, OBJECTIVES_KEY, STAR_COUNT_KEY, HAPTIC_KEY},
            std::string(text));
        // One reader of the whole text a run, by the text's length: each parses it, and the four
        // read the same inputs over a run of the fuzzer.
        switch (size % 4) {
            case 0:
                (void)service.GetData<ComboData>("combo_data", RemoteValues::GetDefaultValue("combo_data", false),
                                                 {"show_interval"});
                break;
            case 1:
                (void)service.GetData<WeekendEventData>("weekend_event_data",
                                                        RemoteValues::GetDefaultValue("weekend_event_data", false),
                                                        {"stages[].target_item_count"});
                break;
            case 2:
                (void)service.GetData<LeaderboardData>("leaderboard_data",
                                                       RemoteValues::GetDefaultValue("leaderboard_data", false),
                                                       {"timeline_minutes", "min_increase_gap_minutes"});
                break;
            default: (void)services::LocalRemoteConfig::ParseValues(text); break;
        }
        (void)service.GetInterstitialLevelIntervalData(INTERVALS_KEY, "1-22=3,23-10000=3");
        (void)service.GetIntArray(OBJECTIVES_KEY, "5, 10");
        (void)service.GetInt(STAR_COUNT_KEY, 5);
        (void)service.GetBool(HAPTIC_KEY, false);
    }
    // Nothing of this input stays behind: an input that frees what it took gives libFuzzer's
    // leak check nothing to chase, which otherwise reruns it and scans the heap.
    RemoteValues::ResetForTests();
    remote.SetActivatedValues({});
    TavrixCrashlytics::ResetForTests();
    return 0;
}
