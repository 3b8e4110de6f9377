#pragma once
#include <array>

#include "ApplicationScope/UI/Quellan/RecyclingSystem.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector3.h"

// Recycling top to bottom: cells in one column (or `Segments` columns for a grid), from the
// content's top down. Main thread only.
class VerticalRecyclingSystem final : public RecyclingSystem {
public:
    explicit VerticalRecyclingSystem(const Settings& settings);

    std::vector<ICell*> VisibleCells() const override { return _cachedCells; }
    engine::Routine InitRoutine(std::function<void()> onInitialized, int startIndex) override;
    engine::Vector2 OnValueChangedListener(engine::Vector2 direction) override;
    int GetFirstVisibleIndex() const override;
    float GetFirstVisibleCellHiddenFraction() const override;

    float CellHeight() const { return _cellHeight; }
    float CellStrideY() const { return _cellStrideY; }
    int CurrentItemCount() const { return currentItemCount; }

private:
    void SetRecyclingBounds();
    void CreateCellPool(int startIndex);
    engine::Vector2 RecycleTopToBottom();
    engine::Vector2 RecycleBottomToTop();
    // The first pooled cell (from the top) that reaches into the viewport, and its step.
    engine::ui::RectTransform* FirstVisibleCell(int& step) const;

    int _coloumns = 1;
    float _cellWidth = 0.0f;
    float _cellHeight = 0.0f;
    float _cellStrideY = 0.0f;
    float _cellStrideX = 0.0f;
    engine::Rect _recyclableViewBounds;  // world space
    std::array<engine::Vector3, 4> _corners{};
    int currentItemCount = 0;  // data index just after the last pooled item
    int topMostCellIndex = 0;
    int bottomMostCellIndex = 0;
    int _topMostCellColoumn = 0;
    int _bottomMostCellColoumn = 0;
};
