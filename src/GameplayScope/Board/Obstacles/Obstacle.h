#pragma once
#include <memory>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Obstacles/ObstacleData.h"

class ObstacleVisualController;
class WordGrid;

// An obstacle on the board: the cells it covers and its record. The drawing is attached by the
// board view (SetVisualController); without one the obstacle is model only.
class Obstacle {
public:
    virtual ~Obstacle() = default;

    // ---- lifecycle ----
    // Keeps a copy of the record and the grid, takes the id and the covered cells in file order.
    virtual void Initialize(const ObstacleData& obstacleData, WordGrid* grid);
    virtual void Reset();

    // ---- queries ----
    virtual bool IsBlocking() const { return true; }
    int Id() const { return _id; }
    const std::vector<Vorel2Int>& CoveredCells() const { return _coveredCells; }
    const ObstacleData* GetObstacleData() const { return _obstacleData.get(); }
    WordGrid* Grid() const { return _grid; }

    void SetVisualController(ObstacleVisualController* visualController) { _visualController = visualController; }

protected:
    ObstacleVisualController* _visualController = nullptr;

private:
    int _id = 0;
    std::vector<Vorel2Int> _coveredCells;
    std::unique_ptr<ObstacleData> _obstacleData;
    WordGrid* _grid = nullptr;
};
