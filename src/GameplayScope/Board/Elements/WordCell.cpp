#include "GameplayScope/Board/Elements/WordCell.h"

void WordCell::Initialize(WordCellData& wordCellData) {
    _wordCellData = &wordCellData;
    _index = wordCellData.Index;
    _isActive = true;
}
