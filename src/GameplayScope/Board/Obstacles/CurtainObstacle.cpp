/*
 * Holds the progress of one curtain as a word count and an open flag, and passes changes on to an
 * optional view. Initialize and Reset put both back to the closed start;
 * RegisterTargetWordCollected then moves them forward a word at a time, while
 * RestoreTargetWordProgress sets them in one step. The required count is read from the obstacle
 * data when needed, so no copy of it is kept here. The cell queries build on one another, from
 * grid rectangle to local centre to world position.
 */
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "GameplayScope/Board/Elements/WordGrid.h"

void CurtainObstacle::Initialize(const ObstacleData& obstacleData, WordGrid* grid) {
    _collectedTargetWordCount = 0;
    _isOpen = false;
    Obstacle::Initialize(obstacleData, grid);
    if (_view) {
        _view->SetRemainingTargetWordCount(RemainingTargetWordCount(), true);
        _view->SetOpen(false, true);
    }
}

void CurtainObstacle::Reset() {
    Obstacle::Reset();
    _collectedTargetWordCount = 0;
    _isOpen = false;
}

const CurtainObstacleData* CurtainObstacle::GetCurtainObstacleData() const {
    return dynamic_cast<const CurtainObstacleData*>(GetObstacleData());
}

int CurtainObstacle::GetRequiredWords() const {
    const CurtainObstacleData* data = GetCurtainObstacleData();
    // Data of another kind, or none, gives 0 required words; the next registered word then opens
    // the curtain.
    return data ? data->RequiredWords : 0;
}

int CurtainObstacle::RemainingTargetWordCount() const { return std::max(0, GetRequiredWords() - _collectedTargetWordCount); }

bool CurtainObstacle::CoversCell(Vorel2Int cell) const {
    const auto& cells = CoveredCells();
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

engine::Rect CurtainObstacle::GetCoveredCellBounds(Vorel2Int cellIndex) const {
    if (!CoversCell(cellIndex)) {
        throw std::invalid_argument(
            fmt::format("Curtain obstacle {0} does not cover cell {1}. (Parameter 'cellIndex')", Id(), cellIndex.ToString()));
    }
    const WordGrid* grid = Grid();
    // A cell's centre is its index times the step: with step 1.2 and scale 1.1, X index 2 has its
    // centre at 2.4 and its left edge at 2.4 - 0.55 = 1.85. Without a grid, cells are unit squares
    // one unit apart.
    const engine::Vector2 step = grid ? grid->CellStep() : engine::Vector2(1.0f, 1.0f);
    const float scale = grid ? grid->CellScale() : 1.0f;
    return engine::Rect(static_cast<float>(cellIndex.X) * step.x - scale / 2,
                        static_cast<float>(cellIndex.Y) * step.y - scale / 2, scale, scale);
}

engine::Vector2 CurtainObstacle::GetCoveredCellLocalCenter(Vorel2Int cellIndex) const {
    const engine::Rect bounds = GetCoveredCellBounds(cellIndex);
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
}

engine::Vector3 CurtainObstacle::GetCoveredCellWorldPosition(Vorel2Int cellIndex) const {
    const engine::Vector2 local = GetCoveredCellLocalCenter(cellIndex);
    return _view ? _view->LocalToWorld(local) : engine::Vector3{local.x, local.y, 0.0f};
}

engine::Vector3 CurtainObstacle::GetWorldCenter() const {
    const auto& cells = CoveredCells();
    if (cells.empty()) return _view ? _view->LocalToWorld({}) : engine::Vector3{};
    engine::Vector3 sum{};
    for (const Vorel2Int& cell : cells) sum = sum + GetCoveredCellWorldPosition(cell);
    return sum * (1.0f / static_cast<float>(cells.size()));
}

engine::Vector3 CurtainObstacle::GetAmountPanelWorldPosition() const {
    return _view ? _view->GetAmountPanelWorldPosition() : GetWorldCenter();
}

bool CurtainObstacle::RegisterTargetWordCollected(std::function<void()> onOpened, std::function<void()> onOpenEffect) {
    if (_isOpen) return false;
    ++_collectedTargetWordCount;
    if (_collectedTargetWordCount < GetRequiredWords()) {
        if (_view) _view->SetRemainingTargetWordCount(RemainingTargetWordCount(), false);
        return false;
    }
    // Set before the callbacks run, so the cells no longer block by then and a word registered
    // from a callback returns false. With 3 required, words one and two return false and leave 2
    // and 1.
    _isOpen = true;
    if (_view) {
        _view->PlayOpenAnimation(std::move(onOpened), std::move(onOpenEffect));
    } else {
        if (onOpenEffect) onOpenEffect();
        if (onOpened) onOpened();
    }
    return true;
}

void CurtainObstacle::RestoreTargetWordProgress(int collectedTargetWordCount) {
    // The inner max keeps the upper bound at 0 or more, as std::clamp needs. With 0 required words
    // the curtain comes back open.
    _collectedTargetWordCount = std::clamp(collectedTargetWordCount, 0, std::max(0, GetRequiredWords()));
    _isOpen = _collectedTargetWordCount >= GetRequiredWords();
    if (_view) {
        _view->SetRemainingTargetWordCount(RemainingTargetWordCount(), true);
        _view->SetOpen(_isOpen, true);
    }
}
