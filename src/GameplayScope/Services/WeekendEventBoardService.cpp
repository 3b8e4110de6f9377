#include "GameplayScope/Services/WeekendEventBoardService.h"

#include <algorithm>

#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "engine/io/TextUtf.h"

void WeekendEventBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<WeekendEventBoardService, VorelService>()
        .Inject(_gridManager)
        .Inject(_weekendEventService)
        .Inject(_objectiveService)
        .Inject(_randomService);
}

void WeekendEventBoardService::Reset() {
    VorelService::Reset();
    if (_weekendEventService != nullptr) _weekendEventService->EndLevelSession();
    _items.clear();
    _hasPlacedItems = false;
}

bool WeekendEventBoardService::IsCollecting() const {
    return _weekendEventService != nullptr && _weekendEventService->IsCollectingActive();
}

// ---- placement ----

void WeekendEventBoardService::PlaceItems(int itemCount) {
    static const std::vector<TargetWord*> none;
    PlaceItems(itemCount, _gridManager != nullptr ? _gridManager->TargetWordsInHintOrder() : none);
}

void WeekendEventBoardService::PlaceItems(int itemCount, const std::vector<TargetWord*>& words) {
    _hasPlacedItems = true;
    _items.clear();
    int n = itemCount;
    if (n <= 0) return;
    int candidates = PickLetterIndices(words, _pickedLetterIndicesBuffer);
    // Selection sampling: each candidate is taken with (items left) / (candidates left), so
    // min(n, candidates) distinct words get one item each, uniformly at random.
    for (size_t w = 0; w < words.size() && n > 0; ++w) {
        const int pick = _pickedLetterIndicesBuffer[w];
        if (pick < 0) continue;
        const int r = _randomService != nullptr ? _randomService->Next(0, candidates) : 0;
        --candidates;
        if (r >= n) continue;
        if (IsLetterAvailable(words[w], pick)) {
            n -= AddItem(words[w], pick, false) ? 1 : 0;
        } else if (int repick = -1; TryPickLetterIndex(words[w], repick)) {
            n -= AddItem(words[w], repick, false) ? 1 : 0;
        }
    }
}

int WeekendEventBoardService::PickLetterIndices(const std::vector<TargetWord*>& words, std::vector<int>& pickedLetterIndices) {
    pickedLetterIndices.assign(words.size(), -1);
    int count = 0;
    for (size_t w = 0; w < words.size(); ++w) {
        int pick = -1;
        if (IsEligibleWord(words[w]) && TryPickLetterIndex(words[w], pick)) {
            pickedLetterIndices[w] = pick;
            ++count;
        }
    }
    return count;
}

bool WeekendEventBoardService::IsEligibleWord(const TargetWord* word) const {
    if (word == nullptr) return false;
    if (_gridManager != nullptr && _gridManager->TargetWordBoard() != nullptr &&
        _gridManager->TargetWordBoard()->HasCoinCurrencyWord(word->Word())) {
        return false;
    }
    return _objectiveService == nullptr || !_objectiveService->IsCollected(word->Word());
}

bool WeekendEventBoardService::IsLetterAvailable(const TargetWord* word, int letterIndex) const {
    TargetWordLetter* letter = nullptr;
    if (word == nullptr || !word->TryGetLetterAtIndex(letterIndex, letter) || letter == nullptr) return false;
    return !letter->IsRevealed() && !letter->HasCoinCurrency() && !letter->HasWeekendEventItem() &&
           !HasItem(word->Word(), letterIndex);
}

bool WeekendEventBoardService::TryPickLetterIndex(const TargetWord* word, int& letterIndex) {
    letterIndex = -1;
    if (word == nullptr) return false;
    int seen = 0;
    const int length = static_cast<int>(word->Letters().size());
    for (int i = 0; i < length; ++i) {
        if (!IsLetterAvailable(word, i)) continue;
        ++seen;
        // Reservoir of one: every available letter ends up equally likely.
        if ((_randomService != nullptr ? _randomService->Next(0, seen) : 0) == 0) letterIndex = i;
    }
    return letterIndex >= 0;
}

bool WeekendEventBoardService::AddItem(const TargetWord* word, int letterIndex, bool showImmediately) {
    TargetWordLetter* letter = nullptr;
    if (word == nullptr || !word->TryGetLetterAtIndex(letterIndex, letter) || letter == nullptr) return false;
    _items.push_back({engine::text::Utf16ToUtf8(word->Word()), letterIndex});
    OnItemAttached.Invoke(word->Word(), letterIndex, showImmediately);
    return true;
}

void WeekendEventBoardService::RemoveItem(const std::u16string& word) {
    const std::string key = engine::text::Utf16ToUtf8(word);
    auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& item) { return item.Word == key; });
    if (it != _items.end()) _items.erase(it);
}

bool WeekendEventBoardService::HasItem(const std::u16string& word, int letterIndex) const {
    const std::string key = engine::text::Utf16ToUtf8(word);
    return std::any_of(_items.begin(), _items.end(),
                       [&](const auto& item) { return item.Word == key && item.LetterIndex == letterIndex; });
}

// ---- saves ----

void WeekendEventBoardService::ApplyItemProgress(const std::optional<std::vector<WeekendEventItemSaveData>>& weekendEventItems) {
    _hasPlacedItems = true;
    _items.clear();
    if (!weekendEventItems) return;
    for (const WeekendEventItemSaveData& saved : *weekendEventItems) {
        TargetWord* word = nullptr;
        if (_gridManager == nullptr || !_gridManager->TryGetTargetWord(engine::text::Utf8ToUtf16(saved.Word), word)) continue;
        if (IsLetterAvailable(word, saved.LetterIndex)) AddItem(word, saved.LetterIndex, true);
    }
}

std::optional<std::vector<WeekendEventItemSaveData>> WeekendEventBoardService::CaptureItemProgress() const {
    if (!_hasPlacedItems) return std::nullopt;
    return _items;
}

void WeekendEventBoardService::ReattachItems() {
    if (_hasPlacedItems) ApplyItemProgress(CaptureItemProgress());
}

// ---- collecting ----

bool WeekendEventBoardService::TryFindLetter(const TargetWordLetter* letter, TargetWord*& word, int& letterIndex) const {
    word = nullptr;
    letterIndex = -1;
    if (letter == nullptr || _gridManager == nullptr || _gridManager->TargetWordBoard() == nullptr) return false;
    if (!_gridManager->TargetWordBoard()->TryGetTargetWordForLetter(letter, word) || word == nullptr) return false;
    const auto& letters = word->Letters();
    auto it = std::find(letters.begin(), letters.end(), letter);
    if (it == letters.end()) return false;
    letterIndex = static_cast<int>(it - letters.begin());
    return HasItem(word->Word(), letterIndex);
}

bool WeekendEventBoardService::TryReserveItem(TargetWordLetter* letter) {
    TargetWord* word = nullptr;
    int index = -1;
    if (!TryFindLetter(letter, word, index) || !IsCollecting()) return false;
    letter->ReserveCollectible();
    return true;
}

bool WeekendEventBoardService::TryCollectItem(TargetWordLetter* letter) {
    TargetWord* word = nullptr;
    int index = -1;
    if (!TryFindLetter(letter, word, index) || !IsCollecting()) return false;
    // Counted as the letter shows, before any flight lands: the next save no longer has it.
    const std::u16string name = word->Word();
    RemoveItem(name);
    OnItemCollected.Invoke(name, index);
    return true;
}
