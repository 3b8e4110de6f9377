#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameplayScope/Board/Obstacles/ObstacleData.h"

// A curtain: covers its cells until RequiredWords target words have been collected.
class CurtainObstacleData final : public ObstacleData {
public:
    int32_t RequiredWords = 0;

    CurtainObstacleData() { Type = ObstacleType::Curtain; }
    std::unique_ptr<ObstacleData> Clone() const override { return std::make_unique<CurtainObstacleData>(*this); }

    // The curtain is drawn from end, corner and straight pieces only, so a covered cell with
    // three or four covered neighbours (a T junction or a cross) cannot be shown. Returns the
    // first such cell in list order, none when every cell can be drawn.
    static std::optional<ObstacleCellData> FindUnsupportedShapeCell(const std::vector<ObstacleCellData>& cells);

    // Why a level's obstacle list cannot be set up (a null entry, a repeated id, an entry
    // without cells, an unknown kind, required words of 0 or less, a shape that cannot be
    // drawn), or none when every entry can. The level reader refuses such a level and obstacle
    // set-up refuses the list, so both follow the one rule.
    static std::optional<std::string> FindObstacleListError(const std::vector<std::unique_ptr<ObstacleData>>& obstacles);
};
