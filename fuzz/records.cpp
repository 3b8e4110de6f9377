// Feeds arbitrary text to every reader of saved, remote and catalogue records. A reader must
// either reject the text or give a record that writes back to JSON and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Data/DailyPuzzleResultSaveData.h"
#include "ApplicationScope/Data/IAPReceipt.h"
#include "ApplicationScope/Data/InProgressDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "ApplicationScope/Data/PendingDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/SagaJourneyLevelProgressSaveData.h"
#include "ApplicationScope/Data/SagaJourneyRoadSnapshotSaveData.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/IAPProductDataReader.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/JsonText.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"

namespace {

// The text is parsed once and the tree handed to every reader: parsing the same text a dozen
// times left the readers a small share of each run.
template <class T>
void CheckRoundTrip(const RecordJson& json) {
    std::optional<T> record;
    try {
        T read{};
        from_json(json, read);  // what JsonRecordUtility::Parse does after parsing
        record = std::move(read);
    } catch (const nlohmann::json::exception&) {
        return;
    } catch (const RecordFormatError&) {
        return;
    }
    std::string written = JsonRecordUtility::Serialize(*record);
    auto again = JsonRecordUtility::TryParse<T>(written);
    if (!again || !(*again == *record)) std::abort();
}

void Quiet() {
    static bool done = false;
    if (done) return;
    done = true;
    TavrixLog::SetPersistentDirForTests(std::filesystem::temp_directory_path() / "letterbreak-fuzz-records");
    TavrixLog::SetFileLoggingActive(false);
    TavrixLog::SetDisplayLoggingActive(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quiet();
    std::string text(reinterpret_cast<const char*>(data), size);

    std::optional<RecordJson> json;
    try {
        json = engine::io::ParseJson<RecordJson>(text);
    } catch (const nlohmann::json::exception&) {}
    if (json) {
        CheckRoundTrip<LevelProgressSaveData>(*json);
        CheckRoundTrip<DailyLevelProgressSaveData>(*json);
        CheckRoundTrip<SagaJourneyLevelProgressSaveData>(*json);
        CheckRoundTrip<DailyPuzzleResultSaveData>(*json);
        CheckRoundTrip<SagaJourneyRoadSnapshotSaveData>(*json);
        CheckRoundTrip<InProgressDictionaryWordFeedbackSaveData>(*json);
        CheckRoundTrip<PendingDictionaryWordFeedbackSaveData>(*json);
        CheckRoundTrip<IAPReceipt>(*json);
        CheckRoundTrip<LeaderboardData>(*json);
        CheckRoundTrip<WeekendEventData>(*json);
        CheckRoundTrip<SagaJourneyData>(*json);
        CheckRoundTrip<BannerAdData>(*json);
    }

    if (auto catalogue = IAPProductDataReader::Read(text)) {
        auto again = JsonRecordUtility::TryParse<IAPProductDataJsonObject>(JsonRecordUtility::Serialize(*catalogue));
        if (!again || !(*again == *catalogue)) std::abort();
    }

    (void)RemoteConfigService::ParseInterstitialLevelIntervals(text);
    (void)RemoteConfigService::ParseIntList(text);
    (void)services::LocalRemoteConfig::ParseValues(text);

    // The same text as remote values: readers fall back, never throw.
    static services::LocalRemoteConfig remote;
    static RemoteConfigService service;
    remote.Start();
    std::map<std::string, std::string, std::less<>> values;
    for (const char* key : {"combo_data", "weekend_event_data", "leaderboard_data", "interstitial_level_intervals",
                            "level_end_progress_bar_objectives", "rate_us_star_count", "haptic_active"}) {
        values[key] = text;
    }
    remote.SetActivatedValues(std::move(values));
    service.SetRemoteConfig(&remote);
    (void)service.GetData<ComboData>("combo_data", RemoteValues::GetDefaultValue("combo_data", false), {"show_interval"});
    (void)service.GetData<WeekendEventData>("weekend_event_data", RemoteValues::GetDefaultValue("weekend_event_data", false),
                                            {"stages[].target_item_count"});
    (void)service.GetData<LeaderboardData>("leaderboard_data", RemoteValues::GetDefaultValue("leaderboard_data", false),
                                           {"timeline_minutes", "min_increase_gap_minutes"});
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
