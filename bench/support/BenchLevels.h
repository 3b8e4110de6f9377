// Levels for the benchmarks: every level file the game ships (the packaged campaign, daily and
// saga folders of every language, and the remote campaign levels the content hosts serve),
// named by where it came from, and boards built to the shapes the level reader still accepts.
#pragma once
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LetterbreakPaths.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/Files.h"

namespace benchlevels {

enum class Kind { Campaign, Daily, Saga };

struct ShippedLevel {
    LevelData level;
    Kind kind = Kind::Campaign;
    std::string name;  // e.g. "remote russian campaign 150"
};

inline const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Campaign: return "campaign";
        case Kind::Daily: return "daily";
        case Kind::Saga: return "saga";
    }
    return "?";
}

// Daily puzzles share the campaign folder and number from 1001.
inline bool IsDailyId(int id) { return id > 1000 && id < 2000; }

inline void ReadFolder(const std::filesystem::path& root, bool remote, bool saga, std::vector<ShippedLevel>& out) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        if (it->path().extension() == ".level") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        auto bytes = engine::io::Files::ReadAllBytes(path);
        if (!bytes) continue;
        auto level = LevelCompressionUtility::ReadLevelFile(*bytes);
        if (!level) continue;
        ShippedLevel entry;
        entry.level = std::move(*level);
        // The file name is the level's number in its list.
        const int number = std::atoi(path.stem().string().c_str());
        entry.level.Id = number;
        entry.kind = saga ? Kind::Saga : (IsDailyId(number) ? Kind::Daily : Kind::Campaign);
        entry.name = std::string(remote ? "remote " : "") + path.parent_path().filename().string() + " " + KindName(entry.kind) +
                     " " + std::to_string(number);
        out.push_back(std::move(entry));
    }
}

// Every shipped level file once: data/Levels, data/SagaJourneyLevels and the release content
// hosts' remote levels (the development hosts serve the same files).
inline const std::vector<ShippedLevel>& AllShipped() {
    static const std::vector<ShippedLevel> levels = [] {
        std::vector<ShippedLevel> out;
        const std::filesystem::path source(LETTERBREAK_SOURCE_DIR);
        ReadFolder(source / "data" / "Levels", false, false, out);
        ReadFolder(source / "data" / "SagaJourneyLevels", false, true, out);
        ReadFolder(source / "content" / "remote" / "release", true, false, out);
        return out;
    }();
    return levels;
}

inline size_t WordCount(const LevelData& l) { return l.TargetWords ? l.TargetWords->size() : 0; }

// The heaviest shipped level of a kind: most cells, then most target words, then first found.
inline const ShippedLevel* Heaviest(Kind kind) {
    const ShippedLevel* best = nullptr;
    for (const ShippedLevel& e : AllShipped()) {
        if (e.kind != kind) continue;
        if (best == nullptr || std::pair(e.level.Width * e.level.Height, WordCount(e.level)) >
                                   std::pair(best->level.Width * best->level.Height, WordCount(best->level))) {
            best = &e;
        }
    }
    return best;
}

// A board of random letters from `alphabet` with `wordCount` distinct target words that the
// board surely holds (each a random self-avoiding walk).
inline LevelData BuildBoard(int width, int height, int wordCount, int minLength, int maxLength, uint32_t seed,
                            const std::u16string& alphabet) {
    std::mt19937 rng(seed);
    std::vector<std::u16string> rows(static_cast<size_t>(height));
    for (auto& row : rows) {
        for (int x = 0; x < width; ++x) row.push_back(alphabet[rng() % alphabet.size()]);
    }
    LevelData level;
    level.Id = static_cast<int>(seed);
    level.Width = width;
    level.Height = height;
    for (int y = 0; y < height; ++y) {
        if (y > 0) level.Letters += u',';
        level.Letters += rows[static_cast<size_t>(y)];
    }
    level.TargetWords.emplace();
    std::set<std::u16string> used;
    int attempts = 0;
    while (static_cast<int>(level.TargetWords->size()) < wordCount && attempts++ < 100000) {
        const int length = minLength + static_cast<int>(rng() % static_cast<uint32_t>(maxLength - minLength + 1));
        int x = static_cast<int>(rng() % static_cast<uint32_t>(width)),
            y = static_cast<int>(rng() % static_cast<uint32_t>(height));
        std::set<std::pair<int, int>> visited{{x, y}};
        std::u16string word(1, rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        while (static_cast<int>(word.size()) < length) {
            std::vector<std::pair<int, int>> next;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && !visited.count({nx, ny})) next.push_back({nx, ny});
            }
            if (next.empty()) break;
            std::tie(x, y) = next[rng() % next.size()];
            visited.insert({x, y});
            word.push_back(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        }
        if (static_cast<int>(word.size()) == length && used.insert(word).second) {
            level.TargetWords->push_back({word, WordType::Normal});
        }
    }
    return level;
}

}  // namespace benchlevels
