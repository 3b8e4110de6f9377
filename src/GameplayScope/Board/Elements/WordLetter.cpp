#include "GameplayScope/Board/Elements/WordLetter.h"

#include "GameplayScope/Board/Elements/WordCell.h"

void WordLetter::Initialize(WordCell& cell, WordLetterData& wordLetterData, GridManager* gridManager) {
    _cell = &cell;
    _wordLetterData = &wordLetterData;
    _gridManager = gridManager;
    _state = WordLetterState::Default;
    _hasLink = false;
    _visualsActive = true;
}

void WordLetter::Reset() {
    _state = WordLetterState::Default;
    _hasLink = false;
    _visualsActive = true;
}

void WordLetter::SetUsageCount(int32_t usageCount, bool isInstant) {
    (void)isInstant;  // only the drawing animates
    if (_wordLetterData) _wordLetterData->UsageCount = usageCount;
}

void WordLetter::LinkTo(const WordLetter& nextLetter) {
    if (_cell == nullptr || nextLetter._cell == nullptr) return;
    _linkDirection = _cell->Index().Distance(nextLetter._cell->Index());
    _hasLink = true;
}
