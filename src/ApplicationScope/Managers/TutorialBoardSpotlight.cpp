#include "ApplicationScope/Managers/TutorialBoardSpotlight.h"

#include <algorithm>

#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "GameplayScope/Animations/BoardObjectPools.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/ScopeLookup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// ---- tiles of a forced word ----

void TutorialBoardSpotlight::RaiseLetters(const std::vector<WordLetter*>& letters) {
    RestoreLetters();
    if (_board == nullptr || letters.empty()) return;
    _raisedTutorialLetters = letters;
    for (WordLetter* letter : _raisedTutorialLetters) _board->SetTutorialLetterSortingLayer(letter, RAISED_SORTING_LAYER);
    _board->SetTutorialWordPreviewSortingLayer(RAISED_SORTING_LAYER);
    _areForcedWordLettersRaised = true;
}

void TutorialBoardSpotlight::RestoreLetters() {
    if (_board != nullptr && _areForcedWordLettersRaised) {
        for (WordLetter* letter : _raisedTutorialLetters) _board->SetTutorialLetterSortingLayer(letter, BOARD_SORTING_LAYER);
        _board->SetTutorialWordPreviewSortingLayer(BOARD_SORTING_LAYER);
    }
    _raisedTutorialLetters.clear();
    _areForcedWordLettersRaised = false;
}

bool TutorialBoardSpotlight::CanSelect(const WordLetter* letter) const {
    if (!_areForcedWordLettersRaised) return true;
    return letter != nullptr &&
           std::find(_raisedTutorialLetters.begin(), _raisedTutorialLetters.end(), letter) != _raisedTutorialLetters.end();
}

// ---- other raised elements ----

void TutorialBoardSpotlight::RaisePlayArea() {
    if (_board == nullptr || _areDailyPuzzlePlayAreaElementsRaised) return;
    _board->SetTutorialPlayAreaSortingLayer(RAISED_SORTING_LAYER);
    _areDailyPuzzlePlayAreaElementsRaised = true;
}

void TutorialBoardSpotlight::RestorePlayArea() {
    if (!_areDailyPuzzlePlayAreaElementsRaised) return;
    if (_board != nullptr) _board->SetTutorialPlayAreaSortingLayer(BOARD_SORTING_LAYER);
    _areDailyPuzzlePlayAreaElementsRaised = false;
}

void TutorialBoardSpotlight::RaiseUsageCountLetter() {
    RestoreUsageCountLetter();
    if (_board == nullptr) return;
    WordLetter* letter = nullptr;
    if (!_board->TryGetHighestUsageWordLetter(letter) || letter == nullptr) return;
    _raisedUsageCountLetter = letter;
    _board->SetTutorialLetterSortingLayer(letter, RAISED_SORTING_LAYER);
    letter->SetTutorialCircleVisible(true);
}

void TutorialBoardSpotlight::RestoreUsageCountLetter() {
    if (_raisedUsageCountLetter == nullptr) return;
    _raisedUsageCountLetter->SetTutorialCircleVisible(false);
    if (_board != nullptr) _board->SetTutorialLetterSortingLayer(_raisedUsageCountLetter, BOARD_SORTING_LAYER);
    _raisedUsageCountLetter = nullptr;
}

void TutorialBoardSpotlight::RaiseCurtain(CurtainObstacle* curtain) {
    if (curtain != _raisedCurtainObstacle) RestoreCurtain();
    _raisedCurtainObstacle = curtain;
    if (curtain != nullptr) curtain->SetTutorialSortingLayer(RAISED_SORTING_LAYER);
}

void TutorialBoardSpotlight::RestoreCurtain() {
    if (_raisedCurtainObstacle != nullptr) {
        _raisedCurtainObstacle->SetTutorialCircleVisible(false, engine::ui::Color::White());
        _raisedCurtainObstacle->SetTutorialSortingLayer(BOARD_SORTING_LAYER);
    }
    _raisedCurtainObstacle = nullptr;
}

void TutorialBoardSpotlight::RaiseGemCell() {
    RestoreGemCell();
    if (_board == nullptr) return;
    WordCell* cell = nullptr;
    if (!_board->TryGetDailyPuzzleGemWordCell(cell) || cell == nullptr) return;
    _raisedDailyPuzzleGemCell = cell;
    _board->SetTutorialWordCellSortingLayer(cell, RAISED_SORTING_LAYER);
}

void TutorialBoardSpotlight::RestoreGemCell() {
    if (_raisedDailyPuzzleGemCell == nullptr) return;
    if (_board != nullptr) _board->SetTutorialWordCellSortingLayer(_raisedDailyPuzzleGemCell, BOARD_SORTING_LAYER);
    _raisedDailyPuzzleGemCell = nullptr;
}

void TutorialBoardSpotlight::RestoreAll() {
    RestoreUsageCountLetter();
    RestoreCurtain();
    RestoreGemCell();
    RestorePlayArea();
    RestoreLetters();
}

// ---- the hand ----

void TutorialBoardSpotlight::PlayHand(const std::vector<WordLetter*>& letters) {
    if (_board == nullptr || letters.empty()) return;
    engine::Transform* context = _board->BoardContext();
    if (context == nullptr) return;
    TutorialHand* hand = Hand();
    if (hand == nullptr) {
        hand = &BoardObjectPools::Take<TutorialHand>(FindOptional<ObjectPoolManager>(_board->Scope()), context->GetGameObject());
        _tutorialHand = hand;
    }
    hand->GetGameObject().SetActive(true);
    hand->PlayPath(letters);
}

void TutorialBoardSpotlight::ReturnHand() {
    TutorialHand* hand = Hand();
    _tutorialHand.Reset();
    if (hand == nullptr) return;
    ObjectPoolManager* pools = _board != nullptr ? FindOptional<ObjectPoolManager>(_board->Scope()) : nullptr;
    BoardObjectPools::Return(pools, *hand);
}

void TutorialBoardSpotlight::ClearHighlight() {
    if (_board != nullptr) _board->ClearTutorialWordHighlight();
}

TutorialHand* TutorialBoardSpotlight::Hand() const { return _tutorialHand.Get(); }
