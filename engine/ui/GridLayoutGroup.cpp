/*
 * Lays children out in equal cells. The two input passes report the group's size along each axis,
 * and SetCellsAlongAxis then sizes and places the children. Its horizontal call only sets cell
 * sizes, while its vertical call works out both x and y, because the number of columns and rows
 * can depend on the final width and height. In flexible mode the vertical input reads the current
 * width, so widths must be set before it runs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    const int count = static_cast<int>(LayoutChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        // Rounds up so that a part-filled column counts: 7 children in 3 rows need (7 + 3 - 1) / 3
        // = 3 columns.
        minColumns = preferredColumns = (count + _constraintCount - 1) / _constraintCount;
    } else {
        // Flexible prefers a nearly square grid while its minimum stays one column: 7 children
        // give ceil(2.65) = 3.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each cell brings one spacing and the last is taken off: 3 columns of 100 with spacing 10 and
    // padding 20 come to 20 + 330 - 10 = 340.
    SetTotal(0, _padding.Horizontal() + (_cellSize.x + _spacing.x) * minColumns - _spacing.x,
             _padding.Horizontal() + (_cellSize.x + _spacing.x) * preferredColumns - _spacing.x, -1.0f);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(LayoutChildren().size());
    int minRows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minRows = (count + _constraintCount - 1) / _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minRows = _constraintCount;
    } else {
        const float width = Rect().Size().x;
        // One spacing is added to the room because n cells have n - 1 gaps; the 0.001 keeps an
        // exact fit from losing a column to rounding.
        const int columns = std::max(
            1, static_cast<int>(std::floor((width - _padding.Horizontal() + _spacing.x + 0.001f) / (_cellSize.x + _spacing.x))));
        minRows = (count + columns - 1) / columns;
    }
    const float space = _padding.Vertical() + (_cellSize.y + _spacing.y) * minRows - _spacing.y;
    SetTotal(1, space, space, -1.0f);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto children = LayoutChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first, so what the children lay out inside them is right in the vertical pass.
        for (RectTransform* child : children) {
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(_cellSize);
        }
        return;
    }
    // The clamps below need an upper bound of at least 1, which an empty group would not give.
    if (count == 0) return;
    const Vector2 size = Rect().Size();
    int cellsX = 1, cellsY = 1;
    auto fitCount = [](float space, float cell, float spacing) {
        if (cell + spacing <= 0.0f) return INT_MAX;
        return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
    };
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        if (count > cellsX) cellsY = (count + cellsX - 1) / cellsX;
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        if (count > cellsY) cellsX = (count + cellsY - 1) / cellsY;
    } else {
        cellsX = fitCount(size.x - _padding.Horizontal(), _cellSize.x, _spacing.x);
        cellsY = fitCount(size.y - _padding.Vertical(), _cellSize.y, _spacing.y);
    }
    // The corner's number holds two flips: LowerLeft is 2, which gives x 0 and y 1.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis = 0, actualX = 0, actualY = 0;
    if (_startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Limits the block to cells in use, so it is aligned by what it holds: 2 children in 3
        // fixed columns make a block 2 wide.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, (count + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMainAxis - 1) / perMainAxis);
    }
    const Vector2 required{actualX * _cellSize.x + (actualX - 1) * _spacing.x,
                           actualY * _cellSize.y + (actualY - 1) * _spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        if (_startAxis == Axis::Horizontal) {
            x = i % perMainAxis, y = i / perMainAxis;
        } else {
            x = i / perMainAxis, y = i % perMainAxis;
        }
        // Mirrors inside the used block: with 3 columns, x 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (_cellSize.x + _spacing.x) * x, _cellSize.x, true);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (_cellSize.y + _spacing.y) * y, _cellSize.y, true);
    }
}

}  // namespace engine::ui
