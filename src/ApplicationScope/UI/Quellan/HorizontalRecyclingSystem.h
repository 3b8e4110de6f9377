/*
 * Declares the horizontal strategy behind a recycling list, whose state is a ring of pooled cells
 * plus a grid row for each end of it. The ring indices, rows and item count have to change
 * together, or cells are placed and bound wrongly.
 */
#pragma once
#include <array>

#include "ApplicationScope/UI/Quellan/RecyclingSystem.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector3.h"

// Recycling left to right: cells in one row (or `Segments` rows for a grid), from the content's
// left edge rightwards. Main thread only.
class HorizontalRecyclingSystem final : public RecyclingSystem {
public:
    explicit HorizontalRecyclingSystem(const Settings& settings);

    // Returns the whole pool in storage order, including cells outside the viewport and null
    // entries, so it is not sorted by item.
    std::vector<ICell*> VisibleCells() const override { return _cachedCells; }
    engine::Routine InitRoutine(std::function<void()> onInitialized, int startIndex) override;
    engine::Vector2 OnValueChangedListener(engine::Vector2 direction) override;
    int GetFirstVisibleIndex() const override;
    float GetFirstVisibleCellHiddenFraction() const override;

    float CellWidth() const { return _cellWidth; }
    float CellStrideX() const { return _cellStrideX; }
    int CurrentItemCount() const { return currentItemCount; }

private:
    void SetRecyclingBounds();
    void CreateCellPool(int startIndex);
    engine::Vector2 RecycleLeftToRight();
    engine::Vector2 RecycleRightToleft();
    engine::ui::RectTransform* FirstVisibleCell(int& step) const;

    int _rows = 1;
    float _cellWidth = 0.0f;
    float _cellHeight = 0.0f;
    float _cellStrideX = 0.0f;
    float _cellStrideY = 0.0f;
    engine::Rect _recyclableViewBounds;  // world space
    std::array<engine::Vector3, 4> _corners{};
    // One past the last bound item; the first is this minus the pool size.
    int currentItemCount = 0;
    int leftMostCellIndex = 0;
    int rightMostCellIndex = 0;
    int _leftMostCellRow = 0;
    int _RightMostCellRow = 0;
};
