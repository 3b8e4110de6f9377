/*
 * Holds the settings of a layout group with cells of one size and routes both layout calls to one
 * routine. The horizontal call sets the children's sizes and the vertical call their positions, so
 * the horizontal one comes first.
 */
#pragma once
#include <cstdint>

#include "engine/scene/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a grid of fixed-size cells.
class GridLayoutGroup : public LayoutGroup {
public:
    // The layout code takes value % 2 as the x flip and value / 2 as the y flip, so renumbering
    // these would move the corners.
    enum class Corner : uint8_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };  // the direction cells fill first
    enum class Constraint : uint8_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { SetProperty(_cellSize, size); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { SetProperty(_spacing, spacing); }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner c) { SetProperty(_startCorner, c); }
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis a) { SetProperty(_startAxis, a); }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint c) { SetProperty(_constraint, c); }
    int ConstraintCount() const { return _constraintCount; }
    // Kept at 1 or more because the row and column counts are found by dividing by it.
    void SetConstraintCount(int n) { SetProperty(_constraintCount, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    // Read in the two fixed modes; Flexible ignores it.
    int _constraintCount = 2;
};

}  // namespace engine::ui
