#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameplayScope/Board/Obstacles/ObstacleData.h"
#include "ResourcesScope/Data/WordEntry.h"

// One level as stored in its file. Null arrays stay distinct from empty ones: a file without
// "obstacles" (or with null) has no obstacle list at all.
struct LevelData {
    int32_t Id = 0;      // informative only: the level's owner overwrites it with the list's id
    int32_t Width = 0;   // columns, x = 0 .. Width-1
    int32_t Height = 0;  // rows, y = 0 .. Height-1; row 0 is the first row of Letters
    std::optional<std::vector<WordEntry>> TargetWords;
    std::optional<std::vector<WordEntry>> ExtraWords;
    std::u16string Letters;  // rows joined by ','; '-' marks a position without a cell
    // Entries may be null (a JSON null element); obstacle set-up refuses those.
    std::optional<std::vector<std::unique_ptr<ObstacleData>>> Obstacles;

    LevelData() = default;
    LevelData(const LevelData& other);
    LevelData& operator=(const LevelData& other);
    LevelData(LevelData&&) noexcept = default;
    LevelData& operator=(LevelData&&) noexcept = default;
    ~LevelData() = default;
};
