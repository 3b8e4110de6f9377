/*
 * Keeps a solved word-list arrangement and turns a column and row into a position, sizing each
 * column by its longest word.
 */
#include "GameplayScope/Board/Data/TargetWordTileLayoutResult.h"

#include <algorithm>

TargetWordTileLayoutResult::TargetWordTileLayoutResult(float tileSize, float letterSpacing, float rowGap, float columnGap,
                                                       int rowCount, int columnCount,
                                                       std::vector<std::vector<std::u16string>> columnWords)
    : _tileSize(tileSize),
      _letterSpacing(letterSpacing),
      _rowGap(rowGap),
      _columnGap(columnGap),
      _rowCount(rowCount),
      _columnCount(columnCount),
      _columnWords(std::move(columnWords)) {}

int TargetWordTileLayoutResult::GetMaxWordLength(const std::vector<std::u16string>& words) {
    size_t longest = 0;
    for (const auto& word : words) longest = std::max(longest, word.size());
    return static_cast<int>(longest);
}

// A word has one gap fewer than it has letters: five letters with tile 1 and spacing 0.1 take 5.4.
float TargetWordTileLayoutResult::ColumnWidth(const std::vector<std::u16string>& words) const {
    const int longest = GetMaxWordLength(words);
    return static_cast<float>(longest) * _tileSize + static_cast<float>(longest - 1) * _letterSpacing;
}

engine::Vector2 TargetWordTileLayoutResult::GetWordTopLeft(int columnIndex, int rowIndex) const {
    float blockWidth = 0.0f;
    for (const auto& column : _columnWords) blockWidth += ColumnWidth(column);
    blockWidth += static_cast<float>(std::max(0, static_cast<int>(_columnWords.size()) - 1)) * _columnGap;

    // The block is centred on x = 0: columns 4 and 6 wide with a gap of 1 span 11, so they start
    // at -5.5 and -0.5.
    float x = -blockWidth * 0.5f;
    // The clamp keeps the loop inside the column list; the row index is not limited.
    const int left = std::clamp(columnIndex, 0, static_cast<int>(_columnWords.size()));
    for (int c = 0; c < left; ++c) x += ColumnWidth(_columnWords[static_cast<size_t>(c)]) + _columnGap;
    const float y = -static_cast<float>(rowIndex) * (_tileSize + _rowGap);
    return {x, y};
}
