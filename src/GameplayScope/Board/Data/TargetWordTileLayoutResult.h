#pragma once
#include <string>
#include <vector>

#include "engine/scene/Vector2.h"

// How the classic target-word list is arranged: the tile size and spacings and the words of each
// column. Read-only once built by TargetWordTileLayoutSolver.
class TargetWordTileLayoutResult {
public:
    TargetWordTileLayoutResult(float tileSize, float letterSpacing, float rowGap, float columnGap, int rowCount, int columnCount,
                               std::vector<std::vector<std::u16string>> columnWords);

    float TileSize() const { return _tileSize; }
    float LetterSpacing() const { return _letterSpacing; }
    float RowGap() const { return _rowGap; }
    float ColumnGap() const { return _columnGap; }
    int RowCount() const { return _rowCount; }
    int ColumnCount() const { return _columnCount; }
    const std::vector<std::vector<std::u16string>>& ColumnWords() const { return _columnWords; }

    float LetterStep() const { return _tileSize + _letterSpacing; }
    float RowStep() const { return _tileSize + _rowGap; }
    float BlockHeight() const { return _tileSize * static_cast<float>(_rowCount) + _rowGap * static_cast<float>(_rowCount - 1); }

    // Top-left corner of a word relative to the top centre of the whole block.
    engine::Vector2 GetWordTopLeft(int columnIndex, int rowIndex) const;
    // Longest word of a column in characters; 0 for an empty column.
    static int GetMaxWordLength(const std::vector<std::u16string>& words);

private:
    float ColumnWidth(const std::vector<std::u16string>& words) const;

    float _tileSize;
    float _letterSpacing;
    float _rowGap;
    float _columnGap;
    int _rowCount;
    int _columnCount;
    std::vector<std::vector<std::u16string>> _columnWords;
};
