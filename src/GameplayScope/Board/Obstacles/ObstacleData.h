#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "GameplayScope/Board/Obstacles/ObstacleCellData.h"
#include "GameplayScope/Board/Obstacles/ObstacleType.h"

// An entry of the level's "obstacles" list. The reader picks the concrete record by "type".
class ObstacleData {
public:
    int32_t Id = 0;
    ObstacleType Type = ObstacleType::Curtain;
    std::optional<std::vector<ObstacleCellData>> Cells;  // null when the file has none

    virtual ~ObstacleData() = default;
    virtual std::unique_ptr<ObstacleData> Clone() const = 0;

protected:
    ObstacleData() = default;
    ObstacleData(const ObstacleData&) = default;
    ObstacleData& operator=(const ObstacleData&) = default;
};
