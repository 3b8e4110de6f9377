/*
 * Splits the words into columns and derives the biggest tile, up to the given maximum, that
 * satisfies both the padded width and the padded height.
 */
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"

#include <algorithm>

std::optional<TargetWordTileLayoutResult> TargetWordTileLayoutSolver::Solve(const std::vector<std::u16string>& words,
                                                                            float areaWidth, float areaHeight,
                                                                            float letterSpacing, float rowGap, float columnGap,
                                                                            float maxTileSize, float padding) {
    if (words.empty()) return std::nullopt;

    std::vector<std::vector<std::u16string>> columns;
    if (static_cast<int>(words.size()) > MaxSingleColumnWordCount) {
        // Rounds up so the first column takes the odd word, and the order of the list is kept: 11
        // words become 6 and 5.
        const auto firstCount = static_cast<std::ptrdiff_t>((words.size() + 1) / 2);
        columns.emplace_back(words.begin(), words.begin() + firstCount);
        columns.emplace_back(words.begin() + firstCount, words.end());
    } else {
        columns.push_back(words);
    }

    const int cols = static_cast<int>(columns.size());
    int rows = 0;
    int lengthSum = 0;
    for (const auto& column : columns) {
        rows = std::max(rows, static_cast<int>(column.size()));
        lengthSum += TargetWordTileLayoutResult::GetMaxWordLength(column);
    }

    float tileSize = maxTileSize;
    // Words of no letters leave the width unconstrained rather than dividing by zero.
    if (lengthSum > 0) {
        // The block width solved for the tile. Each column has one letter gap fewer than its
        // longest word has letters, hence lengthSum - cols gaps: longest words of 5 and 7 give 12
        // tiles, 10 letter gaps and one column gap.
        const float widthFit = (areaWidth - 2.0f * padding - static_cast<float>(lengthSum - cols) * letterSpacing -
                                static_cast<float>(cols - 1) * columnGap) /
                               static_cast<float>(lengthSum);
        tileSize = std::min(tileSize, widthFit);
    }
    // The early return for an empty list guarantees at least one row, so this division is defined.
    const float heightFit = (areaHeight - 2.0f * padding - static_cast<float>(rows - 1) * rowGap) / static_cast<float>(rows);
    tileSize = std::min(tileSize, heightFit);

    return TargetWordTileLayoutResult(tileSize, letterSpacing, rowGap, columnGap, rows, cols, std::move(columns));
}
