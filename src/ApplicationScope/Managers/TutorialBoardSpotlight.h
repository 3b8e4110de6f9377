#pragma once
#include <string>
#include <vector>

#include "Core/ScopeSystem/ScopeHandle.h"
#include "engine/scene/WeakRef.h"

class CurtainObstacle;
class ITutorialBoard;
class TutorialHand;
class WordCell;
class WordLetter;

// What a tutorial step lifts on the board above the tutorial overlay (single tiles, the whole
// play area, the usage-count tile, a curtain, the gem cell) and the looping hand it shows there.
// Each raise remembers what it moved so its restore puts exactly that back on "Board". Holds the
// level's board only while the tutorial manager hands it one. Main thread only.
class TutorialBoardSpotlight {
public:
    static constexpr const char* BOARD_SORTING_LAYER = "Board";
    static constexpr const char* RAISED_SORTING_LAYER = "UpperOverlay";

    // The board is borrowed from its scope: it reads null once that scope resets.
    void SetBoard(ITutorialBoard* board);
    ITutorialBoard* Board() const { return _board.Get(); }

    // ---- tiles of a forced word (with the word preview) ----
    // Restores any raised tiles first; an empty path raises nothing.
    void RaiseLetters(const std::vector<WordLetter*>& letters);
    void RestoreLetters();
    bool AreLettersRaised() const { return _areForcedWordLettersRaised; }
    const std::vector<WordLetter*>& RaisedLetters() const { return _raisedTutorialLetters; }
    // True for every tile unless forced-word tiles are raised; then only for those.
    bool CanSelect(const WordLetter* letter) const;

    // ---- other raised elements ----
    void RaisePlayArea();
    void RestorePlayArea();
    void RaiseUsageCountLetter();  // the visible tile with the highest usage count, with its circle
    void RestoreUsageCountLetter();
    WordLetter* UsageCountLetter() const { return _raisedUsageCountLetter; }
    // The curtain's drawing follows the board's layer; only the model is remembered.
    void RaiseCurtain(CurtainObstacle* curtain);
    // Hides the curtain's tutorial circle and puts it back on the board layer.
    void RestoreCurtain();
    CurtainObstacle* RaisedCurtain() const { return _raisedCurtainObstacle; }
    void RaiseGemCell();
    void RestoreGemCell();
    // Everything above back on "Board".
    void RestoreAll();

    // ---- the hand ----
    // Plays the hand on the tiles (taking one from the pool when none is shown).
    void PlayHand(const std::vector<WordLetter*>& letters);
    void ReturnHand();
    TutorialHand* Hand() const;  // null while no hand is shown
    // Tiles the board's tutorial highlight painted go back to Default.
    void ClearHighlight();

private:
    ScopeHandle<ITutorialBoard> _board;
    std::vector<WordLetter*> _raisedTutorialLetters;
    bool _areForcedWordLettersRaised = false;
    bool _areDailyPuzzlePlayAreaElementsRaised = false;
    WordLetter* _raisedUsageCountLetter = nullptr;
    CurtainObstacle* _raisedCurtainObstacle = nullptr;
    WordCell* _raisedDailyPuzzleGemCell = nullptr;
    engine::WeakRef<TutorialHand> _tutorialHand;  // pooled; ours while shown
};
