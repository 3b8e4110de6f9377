/*
 * Turns the word-path engine's view of a level into ordered JSON, either as it stands before play
 * or step by step while a given list of words is collected. Both reports search the paths first
 * and read tile counts from the same service afterwards. The step report also wires objectives,
 * curtains and service together, so that a collected word updates the curtains before its tiles
 * are consumed and each step shows the state after both.
 */
#include "PathReport.h"

#include <algorithm>
#include <set>

#include "CurtainTracker.h"
#include "GameplayScope/Services/CollectResult.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "LevelValidator.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/core/Random.h"
#include "engine/io/TextUtf.h"

namespace {

using Json = nlohmann::ordered_json;

Json CellJson(const Vorel2Int& cell) { return Json{{"x", cell.X}, {"y", cell.Y}}; }

const char* ResultName(CollectResult result) {
    switch (result) {
        case CollectResult::Collected: return "collected";
        case CollectResult::ExtraWordCollected: return "extra_word";
        case CollectResult::AlreadyFound: return "already_found";
        // Invalid leaves the switch and shares the final return, which also covers a value outside
        // the enumeration.
        case CollectResult::Invalid: break;
    }
    return "invalid";
}

Json Counts(const WordPathService& service, const std::vector<Vorel2Int>& cells) {
    Json counts = Json::array();
    for (const Vorel2Int& cell : cells) {
        Json entry = CellJson(cell);
        entry["count"] = service.GetUsageCount(cell);
        counts.push_back(std::move(entry));
    }
    return counts;
}

}  // namespace

nlohmann::ordered_json PathReport::Paths(const LevelData& level) {
    WordPathService service;
    const WordPathSearchResult& result = service.FindWordPaths(level);
    Json words = Json::array();
    std::set<std::u16string> seen;
    if (level.TargetWords) {
        for (const WordEntry& entry : *level.TargetWords) {
            // A repeated target word is reported once, at its first place in the list. A word
            // without paths still appears, with an empty array.
            if (!seen.insert(entry.Word).second) {
                continue;
            }
            Json paths = Json::array();
            for (const WordPath& path : result.GetPaths(entry.Word)) {
                Json cells = Json::array();
                for (const Vorel2Int& cell : path) {
                    cells.push_back(CellJson(cell));
                }
                paths.push_back(std::move(cells));
            }
            words.push_back(Json{{"word", engine::text::Utf16ToUtf8(entry.Word)}, {"paths", std::move(paths)}});
        }
    }
    return Json{
        {"id", level.Id}, {"words", std::move(words)}, {"usage_counts", Counts(service, LevelValidator::BoardCells(level))}};
}

nlohmann::ordered_json PathReport::Collect(const LevelData& level, uint32_t seed, const std::vector<std::u16string>& words) {
    // Must precede the search and the collecting, so that the same seed, level and words give the
    // same report.
    engine::Random::InitState(seed);
    WordPathService service;
    service.FindWordPaths(level);
    CurtainTracker curtains(level);
    // Sets the curtains closed at the start; later changes reach the service through the
    // subscription below.
    service.SetBlockedCells(curtains.BlockedCells());
    const std::vector<Vorel2Int> cells = LevelValidator::BoardCells(level);

    // The game's judgement: curtains count each newly collected target word before its tiles
    // are consumed, as the obstacle rules listen to the objectives.
    ObjectiveService objectives;
    objectives.SetObjectives(level.TargetWords, level.ExtraWords);
    auto counting = objectives.OnTargetWordCollected.Subscribe([&](const std::u16string&) {
        curtains.RegisterTargetWordCollected();
        service.SetBlockedCells(curtains.BlockedCells());
    });
    Json steps = Json::array();
    for (const std::u16string& word : words) {
        Json step{{"word", engine::text::Utf16ToUtf8(word)}};
        Json changed = Json::array();
        const CollectResult judged = objectives.TryCollect(word);
        step["result"] = ResultName(judged);
        // Only a newly collected target word consumes tiles. Any other verdict still produces a
        // step, with no changed cells and the counts as they stood.
        if (judged == CollectResult::Collected) {
            std::vector<Vorel2Int> affected = service.ConsumeTargetWordUsage(word, objectives.PendingTargetWords());
            // Sorting gives the changed cells a fixed order, whatever order the service returns
            // them in.
            std::sort(affected.begin(), affected.end());
            for (const Vorel2Int& cell : affected) {
                changed.push_back(CellJson(cell));
            }
        }
        step["changed_cells"] = std::move(changed);
        step["usage_counts"] = Counts(service, cells);
        Json broken = Json::array();
        for (const Vorel2Int& cell : cells) {
            if (service.GetUsageCount(cell) <= 0) {
                broken.push_back(CellJson(cell));
            }
        }
        step["broken_cells"] = std::move(broken);
        Json closed = Json::array();
        // Read after the word was judged, so a curtain that needs one word is already missing from
        // the step that collects the first target word.
        for (const auto& curtain : curtains.Curtains()) {
            if (!curtain.IsOpen()) {
                closed.push_back(curtain.Id);
            }
        }
        step["closed_curtains"] = std::move(closed);
        steps.push_back(std::move(step));
    }
    return Json{{"id", level.Id}, {"seed", seed}, {"steps", std::move(steps)}};
}
