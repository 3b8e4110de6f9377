#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"

#include <set>
#include <utility>

std::optional<ObstacleCellData> CurtainObstacleData::FindUnsupportedShapeCell(const std::vector<ObstacleCellData>& cells) {
    std::set<std::pair<int64_t, int64_t>> covered;
    for (const auto& cell : cells) covered.emplace(cell.X, cell.Y);
    auto has = [&](int64_t x, int64_t y) { return covered.count({x, y}) != 0; };
    for (const auto& cell : cells) {
        const int64_t x = cell.X;
        const int64_t y = cell.Y;
        const int neighbours = (has(x, y + 1) ? 1 : 0) + (has(x + 1, y) ? 1 : 0) + (has(x, y - 1) ? 1 : 0) +
                               (has(x - 1, y) ? 1 : 0);
        if (neighbours >= 3) return cell;
    }
    return std::nullopt;
}
