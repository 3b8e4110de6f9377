#include "GameplayScope/Services/DailyPuzzleBoardService.h"

#include <algorithm>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/WordPathService.h"

void DailyPuzzleBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyPuzzleBoardService, VorelService>()
        .Inject(_dailyPuzzleManager)
        .Inject(_wordPathService)
        .Inject(_randomService)
        .Inject(_gridManager);
}

void DailyPuzzleBoardService::Reset() {
    VorelService::Reset();
    ReturnCurrency();
    _dailyPuzzleGemPlacementRule = DailyPuzzleGemPlacementRule::Random;
}

// ---- showing the gem ----

void DailyPuzzleBoardService::RefreshCurrency(bool hasGemWord, Vorel2Int& gemCell,
                                              const std::vector<std::u16string>& pendingGemWords,
                                              Vorel2Int lastCollectedGemCell,
                                              const std::function<bool()>& consumeAppearAnimation) {
    WordLetter* letter = nullptr;
    if (!hasGemWord || !TryResolveGemWordLetter(gemCell, pendingGemWords, lastCollectedGemCell, letter)) {
        ReturnCurrency();
        return;
    }
    if (HasCurrency() && _dailyPuzzleCurrencyCell == gemCell) return;
    ReturnCurrency();
    const bool playSpawn = consumeAppearAnimation ? consumeAppearAnimation() : false;
    _dailyPuzzleCurrencyCell = gemCell;
    OnCurrencyAttached.Invoke(gemCell, playSpawn);
}

bool DailyPuzzleBoardService::TryResolveGemWordLetter(Vorel2Int& gemCell, const std::vector<std::u16string>& pendingGemWords,
                                                      Vorel2Int lastCollectedGemCell, WordLetter*& letter) {
    letter = nullptr;
    if (gemCell != Vorel2Int::Empty && IsLiveTileAt(gemCell)) {
        return _gridManager->TryGetWordLetterAtCell(gemCell, letter);
    }
    Vorel2Int picked = Vorel2Int::Empty;
    if (!TryPickGemCellForCurrentRule(pendingGemWords, lastCollectedGemCell, picked)) {
        gemCell = Vorel2Int::Empty;
        return false;
    }
    gemCell = picked;
    return _gridManager != nullptr && _gridManager->TryGetWordLetterAtCell(gemCell, letter);
}

void DailyPuzzleBoardService::ReturnCurrency() {
    const bool had = HasCurrency();
    _dailyPuzzleCurrencyCell = Vorel2Int::Empty;
    if (had) OnCurrencyReturned.Invoke();
}

// ---- choosing the cell ----

bool DailyPuzzleBoardService::IsLiveTileAt(Vorel2Int cell) const {
    WordLetter* letter = nullptr;
    return _gridManager != nullptr && _gridManager->TryGetWordLetterAtCell(cell, letter) && letter != nullptr &&
           letter->UsageCount() > 0;
}

bool DailyPuzzleBoardService::TryPickGemCellForCurrentRule(const std::vector<std::u16string>& pendingGemWords,
                                                           Vorel2Int lastCollectedGemCell, Vorel2Int& cell) {
    if (_dailyPuzzleGemPlacementRule == DailyPuzzleGemPlacementRule::TutorialWordMiddle &&
        TryGetTutorialWordMiddleGemCell(cell)) {
        return true;
    }
    return TryPickEligibleGemCell(_dailyPuzzleGemPlacementRule == DailyPuzzleGemPlacementRule::BottomRow, pendingGemWords,
                                  lastCollectedGemCell, cell);
}

bool DailyPuzzleBoardService::TryGetTutorialWordMiddleGemCell(Vorel2Int& cell) const {
    cell = Vorel2Int::Empty;
    const std::u16string word = GetTutorialForcedWord();
    return !word.empty() && TryGetMiddlePathCellForWord(word, cell);
}

std::u16string DailyPuzzleBoardService::GetTutorialForcedWord() const {
    if (_gridManager == nullptr) return {};
    const std::vector<std::u16string> words = _gridManager->GetTargetWordsInDisplayOrder();
    const std::u16string* shortestHorizontal = nullptr;
    const std::u16string* shortest = nullptr;
    for (const std::u16string& word : words) {
        if (shortest == nullptr || word.size() < shortest->size()) shortest = &word;
        if (_wordPathService != nullptr && _wordPathService->HasHorizontalPath(word) &&
            (shortestHorizontal == nullptr || word.size() < shortestHorizontal->size())) {
            shortestHorizontal = &word;
        }
    }
    if (shortestHorizontal != nullptr) return *shortestHorizontal;
    return shortest != nullptr ? *shortest : std::u16string();
}

bool DailyPuzzleBoardService::TryGetMiddlePathCellForWord(const std::u16string& word, Vorel2Int& cell) const {
    cell = Vorel2Int::Empty;
    const WordPath* path = nullptr;
    if (_wordPathService == nullptr || !_wordPathService->TryGetTutorialPath(word, path) || path == nullptr || path->empty()) {
        return false;
    }
    cell = (*path)[path->size() / 2];  // of an even count, the later middle cell
    return IsLiveTileAt(cell);
}

bool DailyPuzzleBoardService::TryPickEligibleGemCell(bool preferBottomRow, const std::vector<std::u16string>& pendingGemWords,
                                                     Vorel2Int lastCollectedGemCell, Vorel2Int& cell) {
    cell = Vorel2Int::Empty;
    _eligibleGemCellsBuffer.clear();
    _eligibleGemCellsSet.clear();
    _pathCellsInOrderBuffer.clear();
    _pendingGemWordsBuffer = pendingGemWords;

    // Cells in the order the paths first reach them, so a pinned random source picks the same cell.
    const WordPathSearchResult* result = _wordPathService != nullptr ? _wordPathService->CurrentResult() : nullptr;
    for (const std::u16string& word : _pendingGemWordsBuffer) {
        if (result == nullptr) break;
        for (const WordPath& path : result->GetPaths(word)) {
            for (const Vorel2Int& c : path) {
                if (_eligibleGemCellsSet.insert(c).second) _pathCellsInOrderBuffer.push_back(c);
            }
        }
    }

    bool bottomOnly = preferBottomRow;
    bool anyOtherThanLast = false;
    for (int pass = 0; pass < 2; ++pass) {
        anyOtherThanLast = false;
        for (const Vorel2Int& c : _pathCellsInOrderBuffer) {
            if (!IsLiveTileAt(c) || (bottomOnly && c.Y != BOTTOM_ROW_Y)) continue;
            _eligibleGemCellsBuffer.push_back(c);
            if (c != lastCollectedGemCell) anyOtherThanLast = true;
        }
        if (!_eligibleGemCellsBuffer.empty() || !bottomOnly) break;
        bottomOnly = false;  // nothing on the bottom row: anywhere will do
    }
    if (anyOtherThanLast) {
        _eligibleGemCellsBuffer.erase(
            std::remove(_eligibleGemCellsBuffer.begin(), _eligibleGemCellsBuffer.end(), lastCollectedGemCell),
            _eligibleGemCellsBuffer.end());
    }
    if (_eligibleGemCellsBuffer.empty()) return false;
    const int count = static_cast<int>(_eligibleGemCellsBuffer.size());
    const int pick = _randomService != nullptr ? _randomService->Next(0, count) : 0;
    cell = _eligibleGemCellsBuffer[static_cast<size_t>(std::clamp(pick, 0, count - 1))];
    return true;
}

bool DailyPuzzleBoardService::TryGetGemWordCell(Vorel2Int gemCell, WordCell*& cell) const {
    cell = nullptr;
    return gemCell != Vorel2Int::Empty && _gridManager != nullptr && _gridManager->Grid() != nullptr &&
           _gridManager->TryGetWordCellAtCell(gemCell, cell);
}

bool DailyPuzzleBoardService::TryGetGemWordLetter(Vorel2Int gemCell, WordLetter*& letter) const {
    letter = nullptr;
    return gemCell != Vorel2Int::Empty && _gridManager != nullptr && _gridManager->Grid() != nullptr &&
           _gridManager->TryGetWordLetterAtCell(gemCell, letter);
}
