#include "PathReport.h"

#include <algorithm>
#include <set>

#include "CurtainTracker.h"
#include "LevelValidator.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/core/Random.h"
#include "engine/io/TextUtf.h"

namespace {

using Json = nlohmann::ordered_json;

Json CellJson(const Vorel2Int& cell) { return Json{{"x", cell.X}, {"y", cell.Y}}; }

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
    return Json{{"id", level.Id}, {"words", std::move(words)}, {"usage_counts", Counts(service, LevelValidator::BoardCells(level))}};
}

nlohmann::ordered_json PathReport::Collect(const LevelData& level, uint32_t seed, const std::vector<std::u16string>& words) {
    engine::Random::InitState(seed);
    WordPathService service;
    service.FindWordPaths(level);
    CurtainTracker curtains(level);
    service.SetBlockedCells(curtains.BlockedCells());
    const std::vector<Vorel2Int> cells = LevelValidator::BoardCells(level);

    std::vector<std::u16string> pending;
    std::set<std::u16string> targets;
    if (level.TargetWords) {
        for (const WordEntry& entry : *level.TargetWords) {
            if (targets.insert(entry.Word).second) {
                pending.push_back(entry.Word);
            }
        }
    }
    std::set<std::u16string> collected;
    Json steps = Json::array();
    for (const std::u16string& word : words) {
        Json step{{"word", engine::text::Utf16ToUtf8(word)}};
        Json changed = Json::array();
        if (!targets.contains(word)) {
            step["result"] = "not_target";
        } else if (collected.contains(word)) {
            step["result"] = "already_found";
        } else {
            step["result"] = "collected";
            collected.insert(word);
            pending.erase(std::remove(pending.begin(), pending.end(), word), pending.end());
            // Curtains count the word before its tiles are consumed, as in play.
            curtains.RegisterTargetWordCollected();
            service.SetBlockedCells(curtains.BlockedCells());
            std::vector<Vorel2Int> affected = service.ConsumeTargetWordUsage(word, pending);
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
