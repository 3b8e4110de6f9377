/*
 * Picks one celebration line for the level just completed. The texts are loaded from JSON into a
 * list; GetCelebrationForLastCompletedLevel walks the types in priority order, collects the
 * entries whose condition fits the player's statistics and draws one at random from the first type
 * that has any. BuildResult then localises that text and fills in its numbers. The texts must be
 * loaded before a pick, and the player's level must already have moved on, since the completed
 * level is taken as the current one minus one.
 */
#include "ApplicationScope/Services/LevelEndCelebrationsService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <fmt/args.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

// A type is reached only when no earlier one has a fitting entry. Generic always fits, so it must
// stay last or it would hide the types behind it. A type left out of this list is never picked.
const std::array<CelebrationType, 7> LevelEndCelebrationsService::_celebrationPriorityOrder = {
    CelebrationType::LevelReached, CelebrationType::DailyLevelCount, CelebrationType::DailyWordCount, CelebrationType::PerfectWin,
    CelebrationType::FastPlay,     CelebrationType::BonusWord,       CelebrationType::Generic};

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::tolower is undefined for negative values, which
               // a plain char can hold for bytes outside ASCII.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The type's number, or its name.
CelebrationType ParseType(const nlohmann::json& value) {
    // A new celebration type needs a row here and a higher bound in the number check below, or the
    // data cannot name it.
    static const std::pair<const char*, CelebrationType> names[] = {{"Undefined", CelebrationType::Undefined},
                                                                    {"Generic", CelebrationType::Generic},
                                                                    {"BonusWord", CelebrationType::BonusWord},
                                                                    {"FastPlay", CelebrationType::FastPlay},
                                                                    {"PerfectWin", CelebrationType::PerfectWin},
                                                                    {"DailyWordCount", CelebrationType::DailyWordCount},
                                                                    {"DailyLevelCount", CelebrationType::DailyLevelCount},
                                                                    {"LevelReached", CelebrationType::LevelReached}};
    if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        return n >= 0 && n <= 7 ? static_cast<CelebrationType>(n) : CelebrationType::Undefined;
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (const auto& [name, type] : names) {
            if (EqualsIgnoreCase(text, name)) return type;
        }
    }
    return CelebrationType::Undefined;
}

CelebrationTextData ParseEntry(const nlohmann::json& object) {
    // Each field falls back on its own, so one bad value does not lose the others. An entry left
    // as Undefined stays in the list but is never picked, because the priority order does not
    // contain that type.
    CelebrationTextData entry;
    if (!object.is_object()) return entry;
    if (auto it = object.find("LocalizationId"); it != object.end() && it->is_string()) {
        entry.LocalizationId = it->get<std::string>();
    }
    if (auto it = object.find("CelebrationType"); it != object.end()) entry.CelebrationType = ParseType(*it);
    if (auto it = object.find("RequiredProgress"); it != object.end() && it->is_number_integer()) {
        entry.RequiredProgress = it->get<int>();
    }
    return entry;
}

}  // namespace

void LevelEndCelebrationsService::DeclareMembers(InjectionMembers& members) {
    members.Of<LevelEndCelebrationsService, VorelService>().Inject(_randomService).Inject(_playerStatisticsService);
}

void LevelEndCelebrationsService::Reset() { _celebrationTextDataList = {}; }

engine::Routine LevelEndCelebrationsService::LoadCelebrationTextData() {
    const std::string path = (engine::io::Files::AssetsDir() / CELEBRATION_TEXT_DATA_FILE_NAME).string();
    co_await VorelFileService::ReadText(path, [this](std::string json) { OnCelebrationTextDataLoaded(json); });
}

void LevelEndCelebrationsService::OnCelebrationTextDataLoaded(std::string_view json) {
    // The current list stays in place for an empty text.
    if (json.empty()) {
        TavrixLog::ErrorLog("Celebration text data JSON is null or empty.", LOG_TAG);
        return;
    }
    // Bad input comes back as a discarded value to be tested, so no exception handling is needed
    // here.
    const nlohmann::json parsed = engine::io::ParseJson(json, false);
    if (parsed.is_discarded()) {
        // A damaged file must not take away the texts we already have.
        TavrixLog::ErrorLog("Celebration text data JSON could not be parsed; the current texts stay.", LOG_TAG);
        return;
    }
    // Built aside and moved in whole. Valid JSON that is not an array still replaces the current
    // texts, with an empty list.
    std::vector<CelebrationTextData> list;
    if (parsed.is_array()) {
        for (const auto& item : parsed) list.push_back(ParseEntry(item));
    }
    _celebrationTextDataList = std::move(list);
}

std::optional<int> LevelEndCelebrationsService::GetFastPlayPercentile(int targetWordsCollected, int durationSeconds) {
    // Guards the division below against zero words.
    if (targetWordsCollected < 1) return std::nullopt;
    const float secondsPerWord = static_cast<float>(durationSeconds) / static_cast<float>(targetWordsCollected);
    // Only a pace strictly under the limit counts as fast, so the bonus below cannot be negative.
    if (secondsPerWord >= FAST_PLAY_MAX_SECONDS_PER_WORD) return std::nullopt;
    // The bonus grows in a straight line as the pace falls below the limit: at half the limit it
    // is 0.5 * 14 = 7, at zero seconds 14. The clamp below then holds the sum within the permitted
    // percentiles.
    const int bonus = static_cast<int>(std::nearbyint((1.0f - secondsPerWord / FAST_PLAY_MAX_SECONDS_PER_WORD) * 14.0f));
    return std::clamp(FAST_PLAY_MIN_PERCENTILE + bonus, FAST_PLAY_MIN_PERCENTILE, FAST_PLAY_MAX_PERCENTILE);
}

std::string LevelEndCelebrationsService::GetLocalizationKey(const std::optional<std::string>& localizationId) {
    // Searching backwards from position 0 tests the prefix only. "great" becomes "id_great",
    // "id_great" stays as it is, and a missing or empty id gives an empty key rather than a bare
    // "id_".
    if (!localizationId || localizationId->empty() || localizationId->rfind("id_", 0) == 0) {
        return localizationId.value_or(std::string());
    }
    return "id_" + *localizationId;
}

LevelEndCelebrationResult LevelEndCelebrationsService::GetCelebrationForLastCompletedLevel() {
    if (!IsLoaded()) {
        TavrixLog::WarningLog("Celebration text data is not loaded.", LOG_TAG);
        return {};
    }
    if (_playerStatisticsService == nullptr || _randomService == nullptr) return {};
    const LastLevelStatistics last = _playerStatisticsService->GetLastLevelStatistics();
    const DailyStatistics daily = _playerStatisticsService->GetDailyStatistics();
    const DataScope* data = GetDataScope();
    // With the current level at 12 the completed one is 11. The outer max gives 1 for a player
    // still on level 1, and also when there is no data scope.
    const int completedLevel = std::max((data != nullptr ? data->GetCurrentLevel() : 1) - 1, 1);
    const std::optional<int> percentile = GetFastPlayPercentile(last.TargetWordsCollected, last.DurationSeconds);

    for (CelebrationType type : _celebrationPriorityOrder) {
        // The pointers refer into the member list, so that list must not change until the result
        // is built.
        std::vector<const CelebrationTextData*> candidates;
        for (const CelebrationTextData& entry : _celebrationTextDataList) {
            if (entry.CelebrationType != type) continue;
            bool eligible = false;
            switch (type) {
                case CelebrationType::Generic: eligible = true; break;
                // Bonus words need at least the required number, whereas the daily counts and the
                // level must match exactly: a requirement of 10 fits at 10 but not at 11, so a
                // milestone line does not repeat afterwards.
                case CelebrationType::BonusWord: eligible = last.BonusWordsCollected >= entry.RequiredProgress; break;
                case CelebrationType::FastPlay: eligible = percentile.has_value(); break;
                case CelebrationType::PerfectWin: eligible = !last.HadInvalidSelection; break;
                case CelebrationType::DailyWordCount: eligible = daily.TargetWordsCollected == entry.RequiredProgress; break;
                case CelebrationType::DailyLevelCount: eligible = daily.LevelsPlayed == entry.RequiredProgress; break;
                case CelebrationType::LevelReached: eligible = completedLevel == entry.RequiredProgress; break;
                case CelebrationType::Undefined: break;
            }
            if (eligible) candidates.push_back(&entry);
        }
        // Moving on only when nothing fits keeps the draw within a single type.
        if (candidates.empty()) continue;
        // Relies on Next excluding its upper bound: 3 candidates give an index of 0 to 2. The list
        // is not empty here, so the range holds at least one value.
        const CelebrationTextData& chosen =
            *candidates[static_cast<size_t>(_randomService->Next(0, static_cast<int>(candidates.size())))];

        // The position in this list is the number in the text: the first argument fills {0}, the
        // second {1}.
        std::vector<int> arguments;
        switch (type) {
            case CelebrationType::BonusWord: arguments = {last.BonusWordsCollected}; break;
            // Has a value here, because a FastPlay entry becomes a candidate only when the
            // percentile exists.
            case CelebrationType::FastPlay: arguments = {*percentile}; break;
            case CelebrationType::DailyWordCount: arguments = {chosen.RequiredProgress}; break;
            case CelebrationType::LevelReached: arguments = {completedLevel}; break;
            case CelebrationType::DailyLevelCount: {
                const std::string id = chosen.LocalizationId.value_or(std::string());
                // This text carries no number, so the arguments stay empty and BuildResult leaves
                // it unformatted.
                if (id == "celebration_daily_level_count_first_win") break;
                if (id == "celebration_daily_level_count_better_than" ||
                    id == "celebration_daily_level_count_better_than_completed") {
                    // Drawn from a band that depends on the levels played, with the upper bound
                    // excluded: 8 levels give 65 to 80, 30 give 85 to 94, and 50 give 95 to 99.
                    // Other requirements keep 85.
                    int betterThan = 85;
                    if (chosen.RequiredProgress == 8)
                        betterThan = _randomService->Next(65, 81);
                    else if (chosen.RequiredProgress == 30)
                        betterThan = _randomService->Next(85, 95);
                    else if (chosen.RequiredProgress == 50)
                        betterThan = _randomService->Next(95, 100);
                    arguments = {chosen.RequiredProgress, betterThan};
                    break;
                }
                arguments = {chosen.RequiredProgress};
                break;
            }
            // Generic and PerfectWin texts take no numbers.
            default: break;
        }
        return BuildResult(chosen, arguments);
    }
    // No entry of any listed type fits; the default result stands for no celebration.
    return {};
}

namespace {

// Texts come from downloaded bundles, so only plain "{N}" and doubled braces are honoured: a
// width or precision in a translation ("{0:1999999999}") would otherwise let a damaged file
// allocate gigabytes.
std::optional<std::string> SubstitutePlaceholders(const std::string& text, const std::vector<int>& arguments,
                                                  std::string& error) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubled braces have to be tested before single ones, or "{{" would be taken for the
        // start of a placeholder.
        if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c == '}') {
            error = "unmatched '}'";
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        size_t j = i + 1;
        size_t index = 0;
        // Reads at most three digits, so the index stays below 1000 and cannot overflow. A fourth
        // digit ends the loop and then fails the test for the closing brace.
        while (j < text.size() && j - i <= 3 && text[j] >= '0' && text[j] <= '9') {
            index = index * 10 + static_cast<size_t>(text[j] - '0');
            ++j;
        }
        // Turns away "{}", "{x}", "{0:5}" and a brace left open at the end of the text.
        if (j == i + 1 || j >= text.size() || text[j] != '}') {
            error = "only plain {N} placeholders are allowed";
            return std::nullopt;
        }
        // Only a missing argument is an error; an argument that the text does not use is ignored.
        if (index >= arguments.size()) {
            error = fmt::format("placeholder {{{0}}} has no argument", index);
            return std::nullopt;
        }
        out += std::to_string(arguments[index]);
        // Jumps to the closing brace, and the loop's own step moves past it. For "Top {0}%" with
        // the argument 90, i goes from 4 to 6 and the output is "Top 90%".
        i = j;
    }
    return out;
}

}  // namespace

LevelEndCelebrationResult LevelEndCelebrationsService::BuildResult(const CelebrationTextData& entry,
                                                                   const std::vector<int>& arguments) {
    const std::string key = GetLocalizationKey(entry.LocalizationId);
    std::string message = _localizerForTests ? _localizerForTests(key) : LocalizationSystem::Localize(key);
    // A text without arguments is not scanned at all, so its braces, doubled ones included, appear
    // exactly as written.
    if (!arguments.empty()) {
        std::string error;
        if (auto formatted = SubstitutePlaceholders(message, arguments, error)) {
            message = std::move(*formatted);
        } else {
            // A translation with a stray brace is shown as it stands rather than not at all.
            TavrixLog::WarningLog(fmt::format("Celebration text {0} could not be formatted: {1}", key, error), LOG_TAG);
        }
    }
    LevelEndCelebrationResult result;
    // The key with its prefix is reported, not the id from the data. An entry without an id gives
    // an empty string here, not an absent value.
    result.LocalizationId = key;
    result.Message = std::move(message);
    result.CelebrationType = entry.CelebrationType;
    return result;
}
