/*
 * Supplies the cell measures of a board, either a fixed set chosen by row count or a saga set
 * shrunk to fit its area.
 */
#include "GameplayScope/Board/Data/GridLayoutRuleset.h"

#include <algorithm>

GridLayoutRuleset GridLayoutRuleset::GetRuleset(int width, int height) {
    (void)width;
    return height <= 2 ? SHORT : TALL;
}

GridLayoutRuleset GridLayoutRuleset::GetSagaRuleset(int width, int height, float availableWidth) {
    // Content size at the saga board scale.
    const float w = (static_cast<float>(width - 1) * SAGA.CellStep.x + SAGA.CellScale) * SAGA_BOARD_SCALE;
    const float h = (static_cast<float>(height - 1) * SAGA.CellStep.y + SAGA.CellScale) * SAGA_BOARD_SCALE;
    const float fitW = (w > 0.0f && w > availableWidth) ? availableWidth / w : 1.0f;
    const float fitH = (h > 0.0f && h > SagaGridAreaHeight) ? SagaGridAreaHeight / h : 1.0f;
    const float fit = std::min(fitW, fitH);
    // Ten columns measure (9 * 0.96 + 1) * 0.85 = 8.194; with 4.097 available and a height that
    // fits, fit is 0.5 and the scale 0.425.
    const float scale =
        fit >= SAGA_MIN_FIT_SCALE ? std::min(fit, 1.0f) * SAGA_BOARD_SCALE : SAGA_MIN_FIT_SCALE * SAGA_BOARD_SCALE;
    return {scale, scale * SAGA.CellStep.x, scale * SAGA.CellStep.y, 0.0f, 0.0f, 0.0f};
}
