#pragma once
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Data/WordCellData.h"
#include "engine/scene/WeakRef.h"

class WordCellVisualController;
class WordLetter;

// One letter position of the board. Holds the cell record and the tile standing on it, and the
// shown/hidden state, which its scene object (when the board view attached one) follows.
class WordCell {
public:
    void Initialize(WordCellData& wordCellData);  // keeps the record (owned by the board builder)
    void Reset() {}

    Vorel2Int Index() const { return _index; }
    WordLetter* GetWordLetter() const { return _wordLetter; }
    void SetWordLetter(WordLetter* wordLetter) { _wordLetter = wordLetter; }
    WordCellData* GetWordCellData() const { return _wordCellData; }

    // Shows or hides the cell together with its tile.
    void SetActive(bool isActive);
    // Only the state: the scene object follows on SyncView (a collect hides scores of tiles,
    // their views a frame later).
    void SetActiveState(bool isActive) { _isActive = isActive; }
    void SyncView() { SetActive(_isActive); }
    bool IsActive() const { return _isActive; }
    void SetCellScale(float scale);
    float CellScale() const { return _cellScale; }

    // ---- drawing ----
    // The cell's scene object; it takes the cell's shown state and scale at once.
    void SetVisualController(WordCellVisualController* visualController);
    // Null once the scene object is gone.
    WordCellVisualController* GetVisualController() const;

private:
    Vorel2Int _index;
    WordLetter* _wordLetter = nullptr;
    WordCellData* _wordCellData = nullptr;
    bool _isActive = true;
    float _cellScale = 1.0f;
    engine::WeakRef<WordCellVisualController> _visualController;  // a pooled scene object
};
