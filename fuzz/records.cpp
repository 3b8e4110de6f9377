// Feeds arbitrary text to every reader of saved and catalogue records and of the records the
// remote values hold. A reader must either reject the text or give a record that writes back to
// JSON and reads back the same. The same texts read as remote values: fuzz/remote_records.cpp.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/IAPProductDataReader.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/JsonText.h"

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

    // Nothing of this input stays behind, so libFuzzer's leak check has nothing to chase.
    TavrixCrashlytics::ResetForTests();
    return 0;
}
