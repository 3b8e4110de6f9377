#pragma once
#include <vector>

#include "engine/scene/Vector2.h"
#include "engine/ui/LayoutGroup.h"

// Arranges a handful of children in rows of two or three: up to 4 children in rows of 2, 5 or 6
// in a row of 3 over the rest, 7 or more in rows of 3. A short row is aligned on its own by the
// child alignment. Main thread only.
class VorelAdaptiveGridLayoutGroup final : public engine::ui::LayoutGroup {
public:
    static constexpr int DUAL_COLUMNS = 2;
    static constexpr int TERNARY_COLUMNS = 3;

    engine::Vector2 CellSize{200.0f, 200.0f};
    engine::Vector2 Spacing{0.0f, 0.0f};

    // Rows for n children, and how many sit in each row.
    static int RowCount(int childCount);
    static std::vector<int> RowSizes(int childCount);

    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override {}

private:
    engine::Vector2 AlignmentPivot() const;
};
