// The texts of the record readers' corpus read as remote values, by the remote value readers
// and the value file's parser: a reader falls back to its default, never throws. Split from
// fuzz/records.cpp, so that each program parses a text a few times a run rather than a dozen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "FuzzQuiet.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("remote-records");
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)RemoteConfigService::ParseInterstitialLevelIntervals(text);
    (void)RemoteConfigService::ParseIntList(text);

    // The same text as remote values: readers fall back, never throw.
    static services::LocalRemoteConfig remote;
    static RemoteConfigService service;
    remote.Start();
    // Every key holds the one text, never a copy of it each.
    remote.SetActivatedValues({"combo_data", "weekend_event_data", "leaderboard_data", "interstitial_level_intervals",
                               "level_end_progress_bar_objectives", "rate_us_star_count", "haptic_active"},
                              text);
    service.SetRemoteConfig(&remote);
    // One reader of the whole text a run, by the text's length: each parses it, and the four read
    // the same inputs over a run of the fuzzer.
    switch (size % 4) {
        case 0:
            (void)service.GetData<ComboData>("combo_data", RemoteValues::GetDefaultValue("combo_data", false), {"show_interval"});
            break;
        case 1:
            (void)service.GetData<WeekendEventData>(
                "weekend_event_data", RemoteValues::GetDefaultValue("weekend_event_data", false), {"stages[].target_item_count"});
            break;
        case 2:
            (void)service.GetData<LeaderboardData>("leaderboard_data", RemoteValues::GetDefaultValue("leaderboard_data", false),
                                                   {"timeline_minutes", "min_increase_gap_minutes"});
            break;
        default: (void)services::LocalRemoteConfig::ParseValues(text); break;
    }
    (void)service.GetInterstitialLevelIntervalData("interstitial_level_intervals", "1-22=3,23-10000=3");
    (void)service.GetIntArray("level_end_progress_bar_objectives", "5, 10");
    (void)service.GetInt("rate_us_star_count", 5);
    (void)service.GetBool("haptic_active", false);
    // Now and then the whole holder, so list keys and every default are exercised too.
    if (size > 0 && data[0] == '[') RemoteValues::Initialize(service, false);
    // Nothing of this input stays behind: an input that frees what it took gives libFuzzer's
    // leak check nothing to chase, which otherwise reruns it and scans the heap.
    RemoteValues::ResetForTests();
    remote.SetActivatedValues({});
    TavrixCrashlytics::ResetForTests();
    return 0;
}
