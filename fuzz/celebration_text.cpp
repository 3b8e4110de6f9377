// Feeds arbitrary text to the celebration text data reader, then picks a celebration for a
// level played as the input's last bytes say. Texts are their own keys here, so the input's
// localisation ids also reach the formatting of the line. A text that is not JSON must leave the
// texts already loaded in place.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ApplicationScope/Services/LevelEndCelebrationsService.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "FuzzQuiet.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"

namespace {

constexpr size_t MAX_LINE_GROWTH = 64 * 1024;
constexpr const char* LOADED_BEFORE = R"([{"LocalizationId":"generic","CelebrationType":1}])";

bool SameList(const std::vector<CelebrationTextData>& a, const std::vector<CelebrationTextData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].LocalizationId != b[i].LocalizationId || a[i].CelebrationType != b[i].CelebrationType ||
            a[i].RequiredProgress != b[i].RequiredProgress) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("celebration-text");
    // Daily figures follow the calendar: a fixed day keeps runs repeatable.
    static engine::ManualClock clock(1767225600000);  // 2026-01-01 00:00 UTC
    engine::ScopedClock pinned(clock);
    engine::io::Prefs::DeleteAll();

    FuzzedDataProvider input(data, size);
    // The figures come from the end of the input, the JSON from its start.
    const int levels = input.ConsumeIntegralInRange(1, 3);
    PlayerStatisticsService statistics;
    for (int level = 0; level < levels; ++level) {
        statistics.BeginLevel();
        statistics.RestoreLevelProgress(input.ConsumeIntegralInRange(0, 40), input.ConsumeIntegralInRange(0, 40),
                                        input.ConsumeFloatingPointInRange(0.0f, 900.0f), -1);
        if (input.ConsumeBool()) statistics.RegisterInvalidSelection();
        statistics.CompleteLevel();
    }
    const std::string json = input.ConsumeRemainingBytesAsString();

    RandomService random(true);
    random.SetSeed("fuzz");
    LevelEndCelebrationsService celebrations;
    celebrations.SetDependenciesForTests(&random, &statistics);
    celebrations.OnCelebrationTextDataLoaded(LOADED_BEFORE);
    const std::vector<CelebrationTextData> before = celebrations.CelebrationTextDataList();

    celebrations.OnCelebrationTextDataLoaded(json);
    if ((json.empty() || !nlohmann::json::accept(json)) && !SameList(before, celebrations.CelebrationTextDataList())) {
        std::abort();
    }

    const LevelEndCelebrationResult result = celebrations.GetCelebrationForLastCompletedLevel();
    if (result.Message) {
        bool listed = false;
        for (const CelebrationTextData& entry : celebrations.CelebrationTextDataList()) {
            listed = listed || (entry.CelebrationType == result.CelebrationType &&
                                LevelEndCelebrationsService::GetLocalizationKey(entry.LocalizationId) ==
                                    result.LocalizationId);
        }
        if (!listed || result.CelebrationType == CelebrationType::Undefined) std::abort();
        // A line for one screen: a text that formats to far more than itself (a huge width or
        // precision in a translation) would cost the player memory, or the game.
        if (result.Message->size() > result.LocalizationId->size() + MAX_LINE_GROWTH) std::abort();
    }
    return 0;
}
