#pragma once
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Data/WordCellData.h"

class WordLetter;

// One letter position of the board. Holds the cell record and the tile standing on it.
// The scene object (placement, scale, the cell's visual controller) comes with the board view;
// here the cell keeps the model and its shown/hidden state.
class WordCell {
public:
    void Initialize(WordCellData& wordCellData);  // keeps the record (owned by the board builder)
    void Reset() {}

    Vorel2Int Index() const { return _index; }
    WordLetter* GetWordLetter() const { return _wordLetter; }
    void SetWordLetter(WordLetter* wordLetter) { _wordLetter = wordLetter; }
    WordCellData* GetWordCellData() const { return _wordCellData; }

    // Shows or hides the cell together with its tile.
    void SetActive(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
    void SetCellScale(float scale) { _cellScale = scale; }
    float CellScale() const { return _cellScale; }

private:
    Vorel2Int _index;
    WordLetter* _wordLetter = nullptr;
    WordCellData* _wordCellData = nullptr;
    bool _isActive = true;
    float _cellScale = 1.0f;
};
