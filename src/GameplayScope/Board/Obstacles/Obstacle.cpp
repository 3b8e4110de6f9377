/*
 * Fills an obstacle from its level record and empties it again, passing both steps on to the
 * drawing when one is attached.
 */
#include "GameplayScope/Board/Obstacles/Obstacle.h"

#include "GameplayScope/Board/Obstacles/ObstacleVisualController.h"

void Obstacle::Initialize(const ObstacleData& obstacleData, WordGrid* grid) {
    _obstacleData = obstacleData.Clone();
    _grid = grid;
    _id = obstacleData.Id;
    _coveredCells.clear();
    if (obstacleData.Cells) {
        _coveredCells.reserve(obstacleData.Cells->size());
        for (const auto& cell : *obstacleData.Cells) _coveredCells.push_back(cell.ToIndex());
    }
    // Comes last, so the drawing sees a filled obstacle and the owned copy of the record.
    if (_visualController) _visualController->Initialize(*this, *_obstacleData);
}

void Obstacle::Reset() {
    if (_visualController) _visualController->Reset();
    _id = 0;
    _coveredCells.clear();
    _obstacleData.reset();
    _grid = nullptr;
}
