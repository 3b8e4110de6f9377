#pragma once
#include <cstdint>
#include <memory>
#include <optional>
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
};
