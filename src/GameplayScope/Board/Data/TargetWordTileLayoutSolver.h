#pragma once
#include <optional>
#include <string>
#include <vector>

#include "GameplayScope/Board/Data/TargetWordTileLayoutResult.h"

// Arranges the classic target-word list in one column, or two when it is long, and finds the
// largest tile that fits the area.
class TargetWordTileLayoutSolver {
public:
    static inline int MaxSingleColumnWordCount = 9;

    // No result for an empty list.
    static std::optional<TargetWordTileLayoutResult> Solve(const std::vector<std::u16string>& words, float areaWidth,
                                                           float areaHeight, float letterSpacing, float rowGap, float columnGap,
                                                           float maxTileSize, float padding);
};
