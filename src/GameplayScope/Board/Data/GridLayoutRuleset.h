#pragma once
#include "engine/scene/Vector2.h"

// Cell size, cell spacing and background paddings of the letter grid, in world units of the
// board camera. A plain value; the classic sets are fixed, saga boards get one fitted to the
// area reserved for them.
struct GridLayoutRuleset {
    float CellScale = 1.0f;      // uniform scale of a cell, which is also its size
    engine::Vector2 CellStep;    // distance between neighbouring cell centres (x, y)
    float BoardPaddingX = 0.0f;  // background room left and right of the cells
    float BoardPaddingTop = 0.0f;
    float BoardPaddingBottom = 0.0f;

    constexpr GridLayoutRuleset() = default;
    constexpr GridLayoutRuleset(float cellScale, float cellStepX, float cellStepY, float boardPaddingX, float boardPaddingTop,
                                float boardPaddingBottom)
        : CellScale(cellScale),
          CellStep(cellStepX, cellStepY),
          BoardPaddingX(boardPaddingX),
          BoardPaddingTop(boardPaddingTop),
          BoardPaddingBottom(boardPaddingBottom) {}

    static const GridLayoutRuleset SHORT;
    static const GridLayoutRuleset TALL;
    static const GridLayoutRuleset SAGA;  // per unit of scale

    static constexpr float SAGA_BOARD_SCALE = 0.85f;
    static constexpr float SAGA_MIN_FIT_SCALE = 0.4f;
    static constexpr float SagaGridAreaHeight = 7.1f;
    static constexpr float SagaTargetWordsAreaHeight = 2.2f;
    static constexpr float SagaTargetWordsGridGap = 0.18f;

    // Classic boards: two rows or fewer get the larger cells. The width plays no part.
    static GridLayoutRuleset GetRuleset(int width, int height);
    // Saga boards: scaled down until the board fits availableWidth and the saga grid height, but
    // never below the minimum fit (a huge board may then overflow its area).
    static GridLayoutRuleset GetSagaRuleset(int width, int height, float availableWidth);

    // Extent of the cells, outer edge of the first to outer edge of the last.
    float GetContentWidth(int width) const { return CellStep.x * static_cast<float>(width - 1) + CellScale; }
    float GetContentHeight(int height) const { return CellStep.y * static_cast<float>(height - 1) + CellScale; }
    // How far the background's centre lies above the cells' centre.
    float GetBackgroundCenterYOffset() const { return (BoardPaddingTop - BoardPaddingBottom) * 0.5f; }
    // The board's drawn plate: the cells with the background's room around them.
    float GetPlateWidth(int width) const { return GetContentWidth(width) + BoardPaddingX; }
    float GetPlateHeight(int height) const { return GetContentHeight(height) + BoardPaddingTop + BoardPaddingBottom; }
    // Every length times `factor`: the same board drawn smaller.
    constexpr GridLayoutRuleset Scaled(float factor) const {
        return {CellScale * factor,     CellStep.x * factor,      CellStep.y * factor,
                BoardPaddingX * factor, BoardPaddingTop * factor, BoardPaddingBottom * factor};
    }

    constexpr bool operator==(const GridLayoutRuleset&) const = default;
};

inline constexpr GridLayoutRuleset GridLayoutRuleset::SHORT{1.1f, 1.0686f, 1.1f, 0.3f, 0.145f, 0.19f};
inline constexpr GridLayoutRuleset GridLayoutRuleset::TALL{1.0f, 0.96f, 1.0f, 0.27f, 0.1305f, 0.1845f};
inline constexpr GridLayoutRuleset GridLayoutRuleset::SAGA{1.0f, 0.96f, 1.0f, 0.0f, 0.0f, 0.0f};
