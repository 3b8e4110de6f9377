/*
 * Moves chosen board elements to the raised sorting layer and back, and keeps one pooled hand for
 * showing a path. Each raise goes through the board or the element itself and records what it
 * lifted; the matching restore reads that record, lowers the element and clears the record. While
 * forced-word tiles are raised, the same record also limits which tiles may be selected. Restores
 * work on the board held at that moment, so call them before SetBoard replaces or clears it.
 */
#include "ApplicationScope/Managers/TutorialBoardSpotlight.h"

#include <algorithm>

#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/ScopeLookup.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// ---- tiles of a forced word ----

void TutorialBoardSpotlight::SetBoard(ITutorialBoard* board) {
    // A board that reports no scope is treated like no board, because the handle needs a scope to
    // tie its lifetime to.
    BaseScope* scope = board != nullptr ? board->TutorialBoardScope() : nullptr;
    _board = scope != nullptr ? ScopeHandle<ITutorialBoard>(*scope, board) : ScopeHandle<ITutorialBoard>();
}

void TutorialBoardSpotlight::RaiseLetters(const std::vector<WordLetter*>& letters) {
    // Done before the checks, so a call with an empty path still lowers the previous tiles.
    RestoreLetters();
    if (Board() == nullptr || letters.empty()) return;
    _raisedTutorialLetters = letters;
    for (WordLetter* letter : _raisedTutorialLetters) Board()->SetTutorialLetterSortingLayer(letter, RAISED_SORTING_LAYER);
    // The preview moves together with the tiles; RestoreLetters lowers both under the same flag.
    Board()->SetTutorialWordPreviewSortingLayer(RAISED_SORTING_LAYER);
    _areForcedWordLettersRaised = true;
}

void TutorialBoardSpotlight::RestoreLetters() {
    if (Board() != nullptr && _areForcedWordLettersRaised) {
        for (WordLetter* letter : _raisedTutorialLetters) Board()->SetTutorialLetterSortingLayer(letter, BOARD_SORTING_LAYER);
        Board()->SetTutorialWordPreviewSortingLayer(BOARD_SORTING_LAYER);
    }
    // Cleared even when the board is gone, so no stale tile pointers remain and CanSelect stops
    // filtering.
    _raisedTutorialLetters.clear();
    _areForcedWordLettersRaised = false;
}

// Compares pointers, not letter values. With tiles A and B raised, C and null are refused; with
// nothing raised, even null gives true.
bool TutorialBoardSpotlight::CanSelect(const WordLetter* letter) const {
    if (!_areForcedWordLettersRaised) return true;
    return letter != nullptr &&
           std::find(_raisedTutorialLetters.begin(), _raisedTutorialLetters.end(), letter) != _raisedTutorialLetters.end();
}

// ---- other raised elements ----

void TutorialBoardSpotlight::RaisePlayArea() {
    if (Board() == nullptr || _areDailyPuzzlePlayAreaElementsRaised) return;
    Board()->SetTutorialPlayAreaSortingLayer(RAISED_SORTING_LAYER);
    _areDailyPuzzlePlayAreaElementsRaised = true;
}

void TutorialBoardSpotlight::RestorePlayArea() {
    if (!_areDailyPuzzlePlayAreaElementsRaised) return;
    if (Board() != nullptr) Board()->SetTutorialPlayAreaSortingLayer(BOARD_SORTING_LAYER);
    // Dropped even without a board, or RaisePlayArea would return early on the next one.
    _areDailyPuzzlePlayAreaElementsRaised = false;
}

void TutorialBoardSpotlight::RaiseUsageCountLetter() {
    // The tile with the highest count may be a different one by now, so the old one goes down
    // before the board is asked again.
    RestoreUsageCountLetter();
    if (Board() == nullptr) return;
    WordLetter* letter = nullptr;
    if (!Board()->TryGetHighestUsageWordLetter(letter) || letter == nullptr) return;
    _raisedUsageCountLetter = letter;
    Board()->SetTutorialLetterSortingLayer(letter, RAISED_SORTING_LAYER);
    letter->SetTutorialCircleVisible(true);
}

void TutorialBoardSpotlight::RestoreUsageCountLetter() {
    if (_raisedUsageCountLetter == nullptr) return;
    // The circle is switched on the tile itself, so the tile must still exist here even if the
    // board is already gone.
    _raisedUsageCountLetter->SetTutorialCircleVisible(false);
    if (Board() != nullptr) Board()->SetTutorialLetterSortingLayer(_raisedUsageCountLetter, BOARD_SORTING_LAYER);
    _raisedUsageCountLetter = nullptr;
}

void TutorialBoardSpotlight::RaiseCurtain(CurtainObstacle* curtain) {
    // Raising the same curtain again skips the restore, so its circle is not hidden in between.
    // Another curtain, or null, first puts the old one back; this has to come before the
    // assignment, which overwrites the record.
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
    if (Board() == nullptr) return;
    WordCell* cell = nullptr;
    // Without a gem cell nothing is recorded, and the later restore returns at once.
    if (!Board()->TryGetDailyPuzzleGemWordCell(cell) || cell == nullptr) return;
    _raisedDailyPuzzleGemCell = cell;
    Board()->SetTutorialWordCellSortingLayer(cell, RAISED_SORTING_LAYER);
}

void TutorialBoardSpotlight::RestoreGemCell() {
    if (_raisedDailyPuzzleGemCell == nullptr) return;
    if (Board() != nullptr) Board()->SetTutorialWordCellSortingLayer(_raisedDailyPuzzleGemCell, BOARD_SORTING_LAYER);
    _raisedDailyPuzzleGemCell = nullptr;
}

// Can be called at any point, as a restore with nothing raised changes no layer. The hand and the
// word highlight are not included; they need ReturnHand and ClearHighlight.
void TutorialBoardSpotlight::RestoreAll() {
    RestoreUsageCountLetter();
    RestoreCurtain();
    RestoreGemCell();
    RestorePlayArea();
    RestoreLetters();
}

// ---- the hand ----

void TutorialBoardSpotlight::PlayHand(const std::vector<WordLetter*>& letters) {
    if (Board() == nullptr || letters.empty()) return;
    engine::Transform* context = Board()->BoardContext();
    if (context == nullptr) return;
    TutorialHand* hand = Hand();
    // A hand already shown is reused and just gets the new path, so repeated calls don't take more
    // from the pool.
    if (hand == nullptr) {
        hand = &BoardObjectPools::Take<TutorialHand>(FindOptional<ObjectPoolManager>(Board()->TutorialBoardScope()),
                                                     context->GetGameObject());
        _tutorialHand = hand;
    }
    hand->GetGameObject().SetActive(true);
    hand->PlayPath(letters);
}

void TutorialBoardSpotlight::ReturnHand() {
    // Read before the reset, since Hand() gives null afterwards.
    TutorialHand* hand = Hand();
    _tutorialHand.Reset();
    // The weak reference reads null if the hand was destroyed meanwhile, and then there is nothing
    // to give back.
    if (hand == nullptr) return;
    ObjectPoolManager* pools = Board() != nullptr ? FindOptional<ObjectPoolManager>(Board()->TutorialBoardScope()) : nullptr;
    BoardObjectPools::Return(pools, *hand);
}

void TutorialBoardSpotlight::ClearHighlight() {
    if (Board() != nullptr) Board()->ClearTutorialWordHighlight();
}

TutorialHand* TutorialBoardSpotlight::Hand() const { return _tutorialHand.Get(); }
