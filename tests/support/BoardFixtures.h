#pragma once
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "ResourcesScope/Data/LevelData.h"

// Levels for the board tests: rows given bottom row first, as the file stores them.
inline LevelData MakeLevel(std::vector<std::u16string> rows, std::vector<std::u16string> targets,
                           std::vector<std::u16string> extras = {}, int id = 1) {
    LevelData level;
    level.Id = id;
    level.Height = static_cast<int>(rows.size());
    level.Width = 0;
    for (const auto& row : rows) level.Width = std::max(level.Width, static_cast<int>(row.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) level.Letters += u',';
        level.Letters += rows[i];
    }
    level.TargetWords.emplace();
    for (auto& w : targets) level.TargetWords->push_back({w, WordType::Normal});
    level.ExtraWords.emplace();
    for (auto& w : extras) level.ExtraWords->push_back({w, WordType::Normal});
    return level;
}

// Twelve by eleven with a hole and a short row: more tiles than one share of the board's views.
inline LevelData LargeLevelWithHole() {
    std::vector<std::u16string> rows;
    for (int y = 0; y < 11; ++y) {
        std::u16string row;
        for (int x = 0; x < 12; ++x) row += static_cast<char16_t>(u'A' + (x * 7 + y * 3) % 26);
        rows.push_back(row);
    }
    rows[4][5] = u'-';
    rows[9].resize(7);
    return MakeLevel(rows, {rows[0].substr(0, 4), rows[1].substr(2, 5), rows[10].substr(3, 6)});
}

inline std::set<Vorel2Int> AsSet(const std::vector<Vorel2Int>& cells) { return {cells.begin(), cells.end()}; }
