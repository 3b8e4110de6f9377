/*
 * Checks obstacle lists without changing them and reports the first problem found. The list check
 * walks the entries in order and hands each curtain's cells to the shape check, which counts the
 * covered side neighbours of every cell.
 */
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"

#include <set>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

std::optional<ObstacleCellData> CurtainObstacleData::FindUnsupportedShapeCell(const std::vector<ObstacleCellData>& cells) {
    // 64-bit keys let the lookups below add or take 1 at the edge of the 32-bit range without
    // overflow. A repeated cell is stored once, so it does not raise a count.
    std::set<std::pair<int64_t, int64_t>> covered;
    for (const auto& cell : cells) covered.emplace(cell.X, cell.Y);
    auto has = [&](int64_t x, int64_t y) { return covered.count({x, y}) != 0; };
    for (const auto& cell : cells) {
        const int64_t x = cell.X;
        const int64_t y = cell.Y;
        const int neighbours =
            (has(x, y + 1) ? 1 : 0) + (has(x + 1, y) ? 1 : 0) + (has(x, y - 1) ? 1 : 0) + (has(x - 1, y) ? 1 : 0);
        // Cells (0,0), (1,0), (2,0) and (1,1) give (1,0) three neighbours, so it is returned;
        // diagonals do not count.
        if (neighbours >= 3) return cell;
    }
    return std::nullopt;
}

std::optional<std::string> CurtainObstacleData::FindObstacleListError(
    const std::vector<std::unique_ptr<ObstacleData>>& obstacles) {
    std::unordered_set<int32_t> ids;
    for (const auto& entry : obstacles) {
        // This has to come first, as the checks below read through the pointer.
        if (entry == nullptr) return std::string("Level contains null obstacle data.");
        if (!ids.insert(entry->Id).second) return fmt::format("Obstacle id {0} is not unique in the level.", entry->Id);
        if (!entry->Cells || entry->Cells->empty()) return fmt::format("Obstacle {0} does not contain any cells.", entry->Id);
        const auto* curtain = dynamic_cast<const CurtainObstacleData*>(entry.get());
        if (entry->Type != ObstacleType::Curtain || curtain == nullptr) {
            return std::string("Unsupported obstacle type. (Parameter 'Type')");
        }
        if (curtain->RequiredWords <= 0) {
            return fmt::format("Curtain obstacle {0} required_words must be greater than zero.", entry->Id);
        }
        if (auto cell = FindUnsupportedShapeCell(*entry->Cells)) {
            return fmt::format("Curtain obstacle {0} contains an unsupported cell shape at ({1}, {2}).", entry->Id, cell->X,
                               cell->Y);
        }
    }
    return std::nullopt;
}
