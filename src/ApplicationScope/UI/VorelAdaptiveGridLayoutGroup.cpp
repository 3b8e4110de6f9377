/*
 * Splits the children into short rows and places every cell itself. RowCount feeds the height
 * reported by CalculateLayoutInputVertical, while SetLayoutHorizontal walks RowSizes and sets both
 * axes in one go, so the vertical pass has nothing left to do. RowCount and RowSizes hold the same
 * thresholds and must change together, or the reported height no longer matches the rows placed.
 */
#include "ApplicationScope/UI/VorelAdaptiveGridLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

int VorelAdaptiveGridLayoutGroup::RowCount(int childCount) {
    if (childCount <= 0) return 0;
    if (childCount == 5 || childCount == 6) return 2;
    // Both divisions round up: 7 children give (7 + 2) / 3 = 3 rows, and 3 children give (3 + 1) /
    // 2 = 2.
    if (childCount >= 7) return (childCount + TERNARY_COLUMNS - 1) / TERNARY_COLUMNS;
    return (childCount + DUAL_COLUMNS - 1) / DUAL_COLUMNS;
}

std::vector<int> VorelAdaptiveGridLayoutGroup::RowSizes(int childCount) {
    std::vector<int> rows;
    if (childCount <= 0) return rows;
    // 5 children become 3 + 2 and 6 become 3 + 3, two rows where pairs would need three.
    if (childCount == 5 || childCount == 6) return {TERNARY_COLUMNS, childCount - TERNARY_COLUMNS};
    const int perRow = childCount >= 7 ? TERNARY_COLUMNS : DUAL_COLUMNS;
    // The last row takes what is left: 7 children give 3, 3, 1 and 3 children give 2, 1.
    for (int left = childCount; left > 0; left -= perRow) rows.push_back(std::min(perRow, left));
    return rows;
}

void VorelAdaptiveGridLayoutGroup::CalculateLayoutInputVertical() {
    const int rows = RowCount(static_cast<int>(LayoutChildren().size()));
    if (rows == 0) return;
    // Spacing counts only between rows: 3 rows of 200 with a spacing of 10 need 620 plus the
    // padding.
    const float height = static_cast<float>(rows) * CellSize.y + static_cast<float>(rows - 1) * Spacing.y + _padding.Vertical();
    SetTotal(1, height, height, -1.0f);
}

// Share of the spare width to the left of a row (x) and of the spare height below the block (y);
// the default covers the centre.
engine::Vector2 VorelAdaptiveGridLayoutGroup::AlignmentPivot() const {
    using engine::ui::TextAnchor;
    switch (_childAlignment) {
        case TextAnchor::UpperLeft: return {0.0f, 1.0f};
        case TextAnchor::UpperCenter: return {0.5f, 1.0f};
        case TextAnchor::UpperRight: return {1.0f, 1.0f};
        case TextAnchor::MiddleLeft: return {0.0f, 0.5f};
        case TextAnchor::MiddleRight: return {1.0f, 0.5f};
        case TextAnchor::LowerLeft: return {0.0f, 0.0f};
        case TextAnchor::LowerCenter: return {0.5f, 0.0f};
        case TextAnchor::LowerRight: return {1.0f, 0.0f};
        default: return {0.5f, 0.5f};
    }
}

void VorelAdaptiveGridLayoutGroup::SetLayoutHorizontal() {
    const std::vector<engine::ui::RectTransform*> children = LayoutChildren();
    const std::vector<int> rows = RowSizes(static_cast<int>(children.size()));
    if (rows.empty()) return;
    const engine::Vector2 size = Rect().Size();
    const engine::Vector2 pivot = AlignmentPivot();
    const int rowCount = static_cast<int>(rows.size());
    const float blockHeight = static_cast<float>(rowCount) * CellSize.y + static_cast<float>(rowCount - 1) * Spacing.y;
    size_t child = 0;
    for (int r = 0; r < rowCount; ++r) {
        const int k = rows[static_cast<size_t>(r)];
        // y grows downwards from the top edge, hence 1 - pivot.y. With a height of 500, two rows
        // of 200, no spacing or padding and a centred pivot, the rows start at 50 and 250.
        const float y = (1.0f - pivot.y) * (size.y - blockHeight - _padding.Vertical()) + _padding.top +
                        static_cast<float>(r) * (CellSize.y + Spacing.y);
        const float rowWidth = static_cast<float>(k) * CellSize.x + static_cast<float>(k - 1) * Spacing.x;
        // Uses this row's own width, so in a width of 600 with cells of 200 a centred row of three
        // starts at 0 and a row of two at 100.
        float x = (size.x - rowWidth - _padding.Horizontal()) * pivot.x + _padding.left;
        for (int i = 0; i < k && child < children.size(); ++i, ++child) {
            SetChildAlongAxis(*children[child], 0, x, CellSize.x, true);
            SetChildAlongAxis(*children[child], 1, y, CellSize.y, true);
            x += CellSize.x + Spacing.x;
        }
    }
}
