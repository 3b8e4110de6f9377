#pragma once
#include <string>
#include <vector>

#include "GameplayScope/Board/Data/DailyPuzzleGemPlacementRule.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"

class BaseScope;
class CurtainObstacle;
class TargetWord;
class TargetWordLetter;
class WordCell;
class WordLetter;
namespace engine {
class Transform;
}

// What the tutorials ask of the level's board: its words and paths, the elements they lift above
// the tutorial overlay, and the daily gem's placement. The gameplay scope's grid manager is the
// board; the tutorial manager borrows it only while a step needs it. Main thread only.
class ITutorialBoard {
public:
    virtual ~ITutorialBoard() = default;

    virtual BaseScope* TutorialBoardScope() const = 0;  // the scope the board belongs to

    // ---- words and paths ----
    virtual std::vector<std::u16string> GetTargetWordsInDisplayOrder() const = 0;
    virtual bool IsTargetWordCollected(const std::u16string& word) const = 0;
    virtual std::u16string GetDailyPuzzleTutorialForcedWord() const = 0;
    virtual bool TryGetNearestCollectableTutorialWord(const CurtainObstacle* curtain, std::u16string& word) = 0;
    virtual bool TryGetHighestUsageWordLetter(WordLetter*& letter) const = 0;
    virtual int GetMiddleGridRow() const = 0;
    virtual bool TryGetRightToLeftTutorialWordPathLetters(const std::u16string& word,
                                                          std::vector<WordLetter*>& letters) const = 0;
    virtual bool TryGetTutorialWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const = 0;
    virtual bool TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const = 0;
    virtual bool HasHorizontalTutorialPath(const std::u16string& word) const = 0;
    virtual bool HasRightToLeftTutorialPath(const std::u16string& word) const = 0;
    virtual bool HasRightToLeftTutorialPathOnRow(const std::u16string& word, int rowY) const = 0;
    virtual bool TryGetTopmostUnrevealedTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) const = 0;

    // ---- presentation ----
    virtual WordLetterColor GetSelectionColor() const = 0;
    virtual engine::Transform* BoardContext() const = 0;
    virtual engine::Transform* GetWordPreviewTransform() const = 0;
    virtual void SetTutorialPlayAreaSortingLayer(const std::string& layer) = 0;
    virtual void SetTutorialLetterSortingLayer(WordLetter* letter, const std::string& layer) = 0;
    virtual void SetTutorialWordCellSortingLayer(WordCell* cell, const std::string& layer) = 0;
    virtual void SetTutorialWordPreviewSortingLayer(const std::string& layer) = 0;
    virtual void ClearTutorialWordHighlight() = 0;

    // ---- daily gem ----
    virtual void SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule rule) = 0;
    virtual void RefreshDailyPuzzleCurrency() = 0;
    virtual bool TryGetDailyPuzzleGemWordCell(WordCell*& cell) const = 0;
};
