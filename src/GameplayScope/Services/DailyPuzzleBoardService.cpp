/*
 * Chooses the board cell for the daily puzzle's gem and keeps one pooled gem object on it.
 * RefreshCurrency drives this: TryResolveGemWordLetter keeps the manager's stored cell while its
 * tile is live, and otherwise picks one by the current placement rule and writes it back. The gem
 * is then taken from the pool and attached to that cell. The manager's cell says where the gem
 * belongs, while _dailyPuzzleCurrencyCell says where it is shown; a refresh brings the two
 * together. The gem is held by a weak reference, because a board teardown can destroy it.
 */
#include "GameplayScope/Services/DailyPuzzleBoardService.h"

#include <algorithm>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"  // DailyPuzzleCurrency's inline accessor needs it
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/WordPathService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void DailyPuzzleBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyPuzzleBoardService, VorelService>()
        .Inject(_dailyPuzzleManager)
        .Inject(_wordPathService)
        .Inject(_randomService)
        .Inject(_gridManager)
        .InjectOptional(_soundManager);
}

void DailyPuzzleBoardService::Reset() {
    VorelService::Reset();
    // Only the shown gem goes; the cell chosen in the manager is left as it is, so a later refresh
    // can show the gem there again.
    ReturnCurrency();
    _dailyPuzzleGemPlacementRule = DailyPuzzleGemPlacementRule::Random;
}

ObjectPoolManager* DailyPuzzleBoardService::Pools() const {
    BaseScope* scope = Scope();
    // Looked up at each use instead of being injected. Asking HasDependency first lets a scope
    // without pools give null.
    if (scope == nullptr || !scope->GetDependencyInjector().HasDependency(typeid(ObjectPoolManager))) return nullptr;
    return scope->GetDependencyInjector().GetDependency<ObjectPoolManager>();
}

// ---- showing the gem ----

void DailyPuzzleBoardService::RefreshCurrency() {
    WordLetter* letter = nullptr;
    // The order matters: resolving may pick and store a new cell, so it runs only once a gem is
    // known to be due.
    if (_dailyPuzzleManager == nullptr || !_dailyPuzzleManager->HasActiveGemOpportunity() || !TryResolveGemWordLetter(letter)) {
        ReturnCurrency();
        return;
    }
    // Read after the resolve step, which may just have changed it.
    const Vorel2Int gemCell = _dailyPuzzleManager->CurrentGemCell();
    // The gem already sits in the right place, so it is not taken down and attached again. The
    // cell alone would not prove this, since a torn-down board destroys the gem but leaves the
    // recorded cell.
    if (HasCurrency() && _dailyPuzzleCurrencyCell == gemCell) return;
    ReturnCurrency();
    WordCell* wordCell = nullptr;
    engine::Transform* cellTransform =
        TryGetGemWordCell(wordCell) && wordCell != nullptr ? _gridManager->GetWordCellTransform(*wordCell) : nullptr;
    if (cellTransform == nullptr) return;  // no cell drawn there; the cell stays chosen for the next refresh
    // Asked only now that a drawn cell is certain; asking earlier would use up the appear
    // animation on a refresh that shows nothing.
    const bool playSpawn = _dailyPuzzleManager->TryConsumeGemAppearAnimation();
    DailyPuzzleCurrency& currency = BoardObjectPools::Take<DailyPuzzleCurrency>(Pools(), cellTransform->GetGameObject());
    _dailyPuzzleCurrency.Reset(&currency);
    _dailyPuzzleCurrencyCell = gemCell;
    currency.AttachTo(cellTransform, playSpawn, _soundManager);
}

bool DailyPuzzleBoardService::TryResolveGemWordLetter(WordLetter*& letter) {
    letter = nullptr;
    if (_dailyPuzzleManager == nullptr || _gridManager == nullptr) return false;
    // A live stored cell is kept, so repeated refreshes do not make the gem jump around the board.
    if (_dailyPuzzleManager->HasGemCell() && IsLiveTileAt(_dailyPuzzleManager->CurrentGemCell())) {
        return _gridManager->TryGetWordLetterAtCell(_dailyPuzzleManager->CurrentGemCell(), letter);
    }
    Vorel2Int picked = Vorel2Int::Empty;
    if (!TryPickGemCellForCurrentRule(picked)) {
        // The old cell is unset or its tile is spent, so it must not stay behind as the chosen
        // one.
        _dailyPuzzleManager->ClearCurrentGemCell();
        return false;
    }
    _dailyPuzzleManager->SetCurrentGemCell(picked);
    return _gridManager->TryGetWordLetterAtCell(picked, letter);
}

void DailyPuzzleBoardService::ReturnCurrency() {
    _dailyPuzzleCurrencyCell = Vorel2Int::Empty;
    // A board torn down under the gem destroyed it already; there is nothing to give back then.
    DailyPuzzleCurrency* currency = _dailyPuzzleCurrency.Get();
    // The pointer was read first because this empties the reference. A second call then finds null
    // and returns nothing to the pool twice.
    _dailyPuzzleCurrency.Reset();
    if (currency != nullptr) BoardObjectPools::Return<DailyPuzzleCurrency>(Pools(), *currency);
}

void DailyPuzzleBoardService::PlayCurrencyPressAnimation(WordLetter* letter) {
    DailyPuzzleCurrency* currency = LiveCurrency();
    if (currency == nullptr || letter == nullptr || letter->Cell() == nullptr) return;
    // Compares with the cell where the gem is shown, not the manager's choice, which can differ
    // until the next refresh.
    if (letter->Cell()->Index() != _dailyPuzzleCurrencyCell) return;
    currency->PlayPressAnimation();
}

void DailyPuzzleBoardService::PlayCurrencyReleaseAnimation() {
    if (DailyPuzzleCurrency* currency = LiveCurrency()) currency->PlayReleaseAnimation();
}

void DailyPuzzleBoardService::PlayCurrencyFadeAnimation(bool isFadeOut) {
    if (DailyPuzzleCurrency* currency = LiveCurrency()) currency->PlayFadeAnimation(isFadeOut);
}

// Call this while the gem is still on the board: the pose is copied once, and without a live gem
// there is nothing to copy.
bool DailyPuzzleBoardService::TryPrepareCurrencyCollectStart(engine::Transform*& start) {
    start = nullptr;
    DailyPuzzleCurrency* currency = LiveCurrency();
    if (currency == nullptr) return false;
    engine::GameObject* anchor = _dailyPuzzleCurrencyCollectStartAnchor.Get();
    // The anchor is created on first use and then reused. It is a child of the board when there is
    // one, so it can vanish with it and is then made anew.
    if (anchor == nullptr) {
        engine::Transform* board = _gridManager != nullptr ? _gridManager->BoardContext() : nullptr;
        anchor = &engine::GameObject::Create(COLLECT_START_ANCHOR_NAME, board != nullptr ? &board->GetGameObject() : nullptr);
        _dailyPuzzleCurrencyCollectStartAnchor.Reset(anchor);
    }
    const engine::Transform& from = currency->GetGameObject().GetTransform();
    engine::Transform& to = anchor->GetTransform();
    to.SetPosition(from.Position());
    to.SetRotationZ(from.RotationZ());
    to.SetLocalScale(from.LocalScale());
    start = &to;
    return true;
}

bool DailyPuzzleBoardService::TryGetCurrencyTransform(engine::Transform*& transform) const {
    DailyPuzzleCurrency* currency = LiveCurrency();
    transform = currency != nullptr ? &currency->GetGameObject().GetTransform() : nullptr;
    return transform != nullptr;
}

bool DailyPuzzleBoardService::HasCurrency() const { return _dailyPuzzleCurrency.IsAlive(); }

DailyPuzzleCurrency* DailyPuzzleBoardService::LiveCurrency() const { return _dailyPuzzleCurrency.Get(); }

// ---- choosing the cell ----

bool DailyPuzzleBoardService::IsLiveTileAt(Vorel2Int cell) const {
    WordLetter* letter = nullptr;
    // Finding a tile is not enough; it must have usage left, or the gem would sit on a letter no
    // word needs any more.
    return _gridManager != nullptr && _gridManager->TryGetWordLetterAtCell(cell, letter) && letter != nullptr &&
           letter->UsageCount() > 0;
}

bool DailyPuzzleBoardService::TryPickGemCellForCurrentRule(Vorel2Int& cell) {
    // When the tutorial word gives no live middle cell, the choice falls through to the eligible
    // cells of the whole board, without a bottom row preference.
    if (_dailyPuzzleGemPlacementRule == DailyPuzzleGemPlacementRule::TutorialWordMiddle &&
        TryGetTutorialWordMiddleGemCell(cell)) {
        return true;
    }
    return TryPickEligibleGemCell(_dailyPuzzleGemPlacementRule == DailyPuzzleGemPlacementRule::BottomRow, cell);
}

bool DailyPuzzleBoardService::TryGetTutorialWordMiddleGemCell(Vorel2Int& cell) const {
    cell = Vorel2Int::Empty;
    const std::u16string word = GetTutorialForcedWord();
    return !word.empty() && TryGetMiddlePathCellForWord(word, cell);
}

// Prefers the shortest target word with a horizontal path and falls back to the shortest of all.
// With lengths 5, 3 and 4 where only the first and last run horizontally, the 4-letter word wins;
// with none horizontal, the 3-letter one does. The strict comparison leaves ties to the word
// displayed first.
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
    // The pointers refer into the local list, so the word is copied out before that list is
    // destroyed.
    if (shortestHorizontal != nullptr) return *shortestHorizontal;
    return shortest != nullptr ? *shortest : std::u16string();
}

bool DailyPuzzleBoardService::TryGetMiddlePathCellForWord(const std::u16string& word, Vorel2Int& cell) const {
    cell = Vorel2Int::Empty;
    const WordPath* path = nullptr;
    if (_wordPathService == nullptr || !_wordPathService->TryGetTutorialPath(word, path) || path == nullptr || path->empty()) {
        return false;
    }
    // Three cells give index 1, four give index 2.
    cell = (*path)[path->size() / 2];  // of an even count, the later middle cell
    // On a spent tile the cell stays filled in although the result is false, so callers must go by
    // the result.
    return IsLiveTileAt(cell);
}

bool DailyPuzzleBoardService::TryPickEligibleGemCell(bool preferBottomRow, Vorel2Int& cell) {
    cell = Vorel2Int::Empty;
    // The buffers are members reused between calls, so leftovers from the last pick have to go
    // before anything is collected.
    _eligibleGemCellsBuffer.clear();
    _eligibleGemCellsSet.clear();
    _pathCellsInOrderBuffer.clear();
    _pendingGemWordsBuffer.clear();
    if (_dailyPuzzleManager == nullptr) return false;
    _dailyPuzzleManager->CollectPendingGemWords(_pendingGemWordsBuffer);
    const Vorel2Int lastCollectedGemCell = _dailyPuzzleManager->LastCollectedGemCell();

    // Cells in the order the paths first reach them, so a pinned random source picks the same cell.
    const WordPathSearchResult* result = _wordPathService != nullptr ? _wordPathService->CurrentResult() : nullptr;
    for (const std::u16string& word : _pendingGemWordsBuffer) {
        if (result == nullptr) break;
        for (const WordPath& path : result->GetPaths(word)) {
            for (const Vorel2Int& c : path) {
                // The insert succeeds only the first time, so a cell shared by several paths is
                // listed once and gets no extra chance in the draw.
                if (_eligibleGemCellsSet.insert(c).second) _pathCellsInOrderBuffer.push_back(c);
            }
        }
    }

    bool bottomOnly = preferBottomRow;
    bool anyOtherThanLast = false;
    // The second pass runs only if the bottom row was asked for and had no live cell. With path
    // cells (2,1) and (3,0), the first pass takes just (3,0); if that tile is spent, the second
    // takes (2,1). The buffer is still empty when the second pass begins, so nothing is added
    // twice.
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
    // The cell earned last is dropped only if another remains: from A and B with A last, B is
    // left, but A alone stays. The bottom row preference is stronger, so a lone bottom cell is
    // reused even when higher cells are free.
    if (anyOtherThanLast) {
        _eligibleGemCellsBuffer.erase(
            std::remove(_eligibleGemCellsBuffer.begin(), _eligibleGemCellsBuffer.end(), lastCollectedGemCell),
            _eligibleGemCellsBuffer.end());
    }
    if (_eligibleGemCellsBuffer.empty()) return false;
    const int count = static_cast<int>(_eligibleGemCellsBuffer.size());
    // Without a random source the first cell in path order is taken. The clamp below keeps the
    // index inside the buffer whatever number comes back.
    const int pick = _randomService != nullptr ? _randomService->Next(0, count) : 0;
    cell = _eligibleGemCellsBuffer[static_cast<size_t>(std::clamp(pick, 0, count - 1))];
    return true;
}

// A plain lookup that, unlike TryResolveGemWordLetter, never picks or stores a cell.
bool DailyPuzzleBoardService::TryGetGemWordCell(WordCell*& cell) const {
    cell = nullptr;
    return _dailyPuzzleManager != nullptr && _dailyPuzzleManager->HasGemCell() && _gridManager != nullptr &&
           _gridManager->Grid() != nullptr && _gridManager->TryGetWordCellAtCell(_dailyPuzzleManager->CurrentGemCell(), cell);
}

bool DailyPuzzleBoardService::TryGetGemWordLetter(WordLetter*& letter) const {
    letter = nullptr;
    // Usage is not checked here, so the tile returned may already be spent.
    return _dailyPuzzleManager != nullptr && _dailyPuzzleManager->HasGemCell() && _gridManager != nullptr &&
           _gridManager->Grid() != nullptr && _gridManager->TryGetWordLetterAtCell(_dailyPuzzleManager->CurrentGemCell(), letter);
}
