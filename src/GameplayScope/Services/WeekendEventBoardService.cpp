/*
 * Puts weekend event items on hidden letters of a level's target words, restores them from a save
 * and counts them for the event as they are collected. A placement or a restore first takes the
 * old items off their letters, then rebuilds _items, the record that a save captures. Reserving
 * and collecting both look up the letter's word and place and count through CountItem; the
 * letter's reserved flag keeps one item from being counted twice. The effects and interface
 * managers are looked up at the first flight and matter only to the animation, not to the count.
 */
#include "GameplayScope/Services/WeekendEventBoardService.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/DependencyInjectionSystem/DependencyInjector.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Board/Data/WeekendEventItemList.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/io/TextUtf.h"
#include "engine/ui/RectTransform.h"

namespace {
// The rectangle's width times its own and its grandparent's absolute x scales: the width the
// flight lands at on the indicator, whatever scale the indicator's direct parent animates.
float WorldWidthAtUnitParentScale(const engine::Transform* transform) {
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(transform);
    // A null indicator ends here too, since dynamic_cast of null gives null; the flight is then
    // told a width of 0.
    if (rect == nullptr) return 0.0f;
    const engine::Transform* parent = rect->Parent();
    const engine::Transform* grandparent = parent != nullptr ? parent->Parent() : nullptr;
    // The direct parent's scale is left out on purpose: a rectangle 100 wide with local scale 0.5
    // under a grandparent at scale 2 gives 100, even while the parent between them pulses at 1.2.
    const float outer = grandparent != nullptr ? std::abs(grandparent->LossyScale().x) : 1.0f;
    return rect->Width() * outer * std::abs(rect->LocalScale().x);
}
}  // namespace

void WeekendEventBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<WeekendEventBoardService, VorelService>()
        .Inject(_gridManager)
        .Inject(_weekendEventService)
        .Inject(_objectiveService)
        .Inject(_randomService);
}

// A miss is not remembered, so a manager registered in the scope later is still found on the next
// call. A hit stays cached until Reset clears the pointer.
template <class T>
T* WeekendEventBoardService::FindDependency(T*& cache) {
    if (cache != nullptr || Scope() == nullptr) return cache;
    DependencyInjector& injector = Scope()->GetDependencyInjector();
    if (injector.HasDependency(typeid(T))) cache = injector.GetDependency<T>();
    return cache;
}

void WeekendEventBoardService::Reset() {
    VorelService::Reset();
    _visualFXManager = nullptr;
    _uiManager = nullptr;
    if (_weekendEventService != nullptr) _weekendEventService->EndLevelSession();
    _items.clear();
    // From here CaptureItemProgress returns none, not an empty list, until a placement or a
    // restore runs.
    _hasPlacedItems = false;
}

bool WeekendEventBoardService::IsCollecting() const {
    return _weekendEventService != nullptr && _weekendEventService->IsCollectingActive();
}

// ---- placement ----

void WeekendEventBoardService::PlaceItems() {
    // The count is drawn even when it ends up unused, so the draws match a fresh placement.
    const int itemCount = _weekendEventService != nullptr ? _weekendEventService->GetLevelItemCount() : 0;
    PlaceItems(itemCount);
}

void WeekendEventBoardService::PlaceItems(int itemCount) {
    // Without a grid manager the placement runs over no words: it records no item but still marks
    // the level as placed.
    static const std::vector<TargetWord*> none;
    PlaceItems(itemCount, _gridManager != nullptr ? _gridManager->TargetWordsInHintOrder() : none);
}

void WeekendEventBoardService::PlaceItems(int itemCount, const std::vector<TargetWord*>& words) {
    // Must come before _items is cleared below, because the old record is what tells which letters
    // still carry an item.
    DetachItems([&words](const std::u16string& name) -> TargetWord* {
        auto it =
            std::find_if(words.begin(), words.end(), [&](const TargetWord* w) { return w != nullptr && w->Word() == name; });
        return it != words.end() ? *it : nullptr;
    });
    // Set ahead of the early return for a count of 0, so a level that was given no items saves an
    // empty list and not none.
    _hasPlacedItems = true;
    _items.clear();
    int n = itemCount;
    if (n <= 0) return;
    // Equals the number of picks that are 0 or more. The loop lowers it once for each of them, so
    // every draw below has at least one value to choose from.
    int candidates = PickLetterIndices(words, _pickedLetterIndicesBuffer);
    // Selection sampling: each candidate is taken with (items left) / (candidates left), so
    // min(n, candidates) distinct words get one item each, uniformly at random.
    for (size_t w = 0; w < words.size() && n > 0; ++w) {
        const int pick = _pickedLetterIndicesBuffer[w];
        if (pick < 0) continue;
        // With 2 items and 3 candidates the first word draws from 0 to 2 and is taken on 0 or 1;
        // if taken, the second draws from 0 to 1 and is taken on 0 alone. Without a random service
        // r is 0, so the earliest candidates get the items.
        const int r = _randomService != nullptr ? _randomService->Next(0, candidates) : 0;
        --candidates;
        if (r >= n) continue;
        // The pick dates from before this placement attached anything, so it is checked again; if
        // that letter has gone, another available letter of the word is tried.
        if (IsLetterAvailable(words[w], pick)) {
            // The remaining count falls only when the item really went on. A failed attach leaves
            // it as it was, which raises the chance of the words that follow.
            n -= AddItem(words[w], pick, false) ? 1 : 0;
        } else if (int repick = -1; TryPickLetterIndex(words[w], repick)) {
            n -= AddItem(words[w], repick, false) ? 1 : 0;
        }
    }
}

// The result runs parallel to words, with -1 for a word that is not eligible or has no available
// letter. Three words of which the middle one has a coin may give 4, -1, 0 and return 2.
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

// Words with a coin and words already collected are refused. Where a manager is absent, its check
// is skipped and the word passes.
bool WeekendEventBoardService::IsEligibleWord(const TargetWord* word) const {
    if (word == nullptr) return false;
    if (_gridManager != nullptr && _gridManager->TargetWordBoard() != nullptr &&
        _gridManager->TargetWordBoard()->HasCoinCurrencyWord(word->Word())) {
        return false;
    }
    return _objectiveService == nullptr || !_objectiveService->IsCollected(word->Word());
}

// Both the letter and the record are asked: a place listed in _items is refused even if its letter
// reports no item. An index the word does not have counts as not available.
bool WeekendEventBoardService::IsLetterAvailable(const TargetWord* word, int letterIndex) const {
    TargetWordLetter* letter = nullptr;
    if (word == nullptr || !word->TryGetLetterAtIndex(letterIndex, letter) || letter == nullptr) return false;
    return !letter->IsRevealed() && !letter->HasCoinCurrency() && !letter->HasWeekendEventItem() &&
           !HasItem(word->Word(), letterIndex);
}

// With letters 1, 3 and 4 available, 1 is chosen first, 3 replaces it on one draw in two and 4 on
// one in three, so 1 stays with 1/2 * 2/3 = 1/3. Without a random service the last available
// letter wins. False leaves letterIndex at -1.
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

// The letter is given the item first and recorded only once it confirms it, so _items lists no
// item that a letter refused. The event is raised last, when the record is already up to date for
// its listeners.
bool WeekendEventBoardService::AddItem(const TargetWord* word, int letterIndex, bool showImmediately) {
    TargetWordLetter* letter = nullptr;
    if (word == nullptr || !word->TryGetLetterAtIndex(letterIndex, letter) || letter == nullptr) return false;
    const int itemId =
        _weekendEventService != nullptr ? _weekendEventService->CurrentItemId() : WeekendEventService::INVALID_ITEM_ID;
    letter->AttachWeekendEventItem(itemId, showImmediately);
    // Without a sprite for the id the letter logs it and stays without an item.
    if (!letter->HasWeekendEventItem()) return false;
    _items.push_back({engine::text::Utf16ToUtf8(word->Word()), letterIndex});
    // The argument is the item's place in _items: 0 for the first one of a placement, 1 for the
    // second. Restored items come with showImmediately and skip the animation.
    if (!showImmediately) letter->PlayCollectibleRevealAnimation(static_cast<int>(_items.size()) - 1);
    OnItemAttached.Invoke(word->Word(), letterIndex, showImmediately);
    return true;
}

// The record holds UTF-8 as in the save, so the word is converted before comparing. The first
// match goes and a word without an item changes nothing.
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

// A new placement replaces the old one: items still on letters of the listed words leave them,
// so placing or re-attaching twice never leaves a stray item behind.
void WeekendEventBoardService::DetachItems(const std::function<TargetWord*(const std::u16string&)>& findWord) {
    // Words that are not found and letters that no longer show an item are passed over. The list
    // itself is left alone here; both callers clear it right after.
    for (const WeekendEventItemSaveData& item : _items) {
        TargetWord* word = findWord(engine::text::Utf8ToUtf16(item.Word));
        TargetWordLetter* letter = nullptr;
        if (word != nullptr && word->TryGetLetterAtIndex(item.LetterIndex, letter) && letter != nullptr &&
            letter->HasWeekendEventItem()) {
            letter->HideCollectible();
        }
    }
}

// ---- saves ----

void WeekendEventBoardService::ApplyItemProgress(const std::optional<std::vector<WeekendEventItemSaveData>>& weekendEventItems) {
    DetachItems([this](const std::u16string& name) -> TargetWord* {
        TargetWord* word = nullptr;
        return _gridManager != nullptr && _gridManager->TryGetTargetWord(name, word) ? word : nullptr;
    });
    // Set also when the argument is none, so a later capture gives an empty list.
    _hasPlacedItems = true;
    _items.clear();
    if (!weekendEventItems) return;
    for (const WeekendEventItemSaveData& saved : *weekendEventItems) {
        TargetWord* word = nullptr;
        if (_gridManager == nullptr || !_gridManager->TryGetTargetWord(engine::text::Utf8ToUtf16(saved.Word), word)) continue;
        // A saved item is dropped when its letter has been revealed or has a coin by now; the
        // others go back on at once, without the reveal animation.
        if (IsLetterAvailable(word, saved.LetterIndex)) AddItem(word, saved.LetterIndex, true);
    }
}

std::optional<std::vector<WeekendEventItemSaveData>> WeekendEventBoardService::CaptureItemProgress() const {
    if (!_hasPlacedItems) return std::nullopt;
    return _items;
}

// The capture returns a copy, which is what lets ApplyItemProgress clear _items and still read the
// same items back.
void WeekendEventBoardService::ReattachItems() {
    if (_hasPlacedItems) ApplyItemProgress(CaptureItemProgress());
}

// ---- collecting ----

bool WeekendEventBoardService::TryReserveItem(TargetWordLetter* letter) {
    if (letter == nullptr || !letter->HasWeekendEventItem() || !IsCollecting()) return false;
    // Already counted: a second promise on the same letter succeeds without adding to the event
    // again.
    if (letter->IsCollectibleReserved()) return true;
    TargetWord* word = nullptr;
    int index = -1;
    // Looked up before the letter is marked. A letter marked as reserved without a count would
    // later be collected as if it had been counted.
    if (!TryFindCarrier(letter, word, index)) return false;
    letter->ReserveCollectible();
    // Counted as the word or the booster is spent on the letter, not as it lands: from the next
    // commit on the record shows the letter, and a letter restored as shown carries no item.
    CountItem(word->Word(), index);
    return true;
}

bool WeekendEventBoardService::TryCollectItem(TargetWordLetter* letter) {
    if (letter == nullptr || !letter->HasWeekendEventItem()) return false;
    const bool counted = letter->IsCollectibleReserved();
    // A reserved item is still collected after the event has stopped collecting, as it was counted
    // when promised; an unreserved one needs the event to be active now.
    if (!counted && !IsCollecting()) return false;
    TargetWord* word = nullptr;
    int index = -1;
    if (!TryFindCarrier(letter, word, index)) return false;
    engine::Transform* start = nullptr;
    float sourceWorldWidth = 0.0f;
    // Counting waits until the letter has given its item up, so a refusal leaves the record and
    // the event's count unchanged.
    if (!letter->TryCollect(start, sourceWorldWidth)) return false;
    if (!counted) CountItem(word->Word(), index);
    const int itemId = _weekendEventService->CurrentItemId();
    const std::string itemSprite = GetItemSprite(itemId).value_or(std::string{});
    // The count is settled by this point. Without an effects manager only the flight is left out
    // and the call still returns true.
    if (VisualFXManager* visualFXManager = FindDependency(_visualFXManager)) {
        UIManager* uiManager = FindDependency(_uiManager);
        engine::Transform* indicator = uiManager != nullptr ? uiManager->GetWeekendEventIndicatorTransform() : nullptr;
        visualFXManager->PlayWeekendEventItemCollectAnimation(indicator, start, itemSprite, sourceWorldWidth,
                                                              WorldWidthAtUnitParentScale(indicator), [uiManager] {
                                                                  if (uiManager != nullptr) {
                                                                      uiManager->RefreshWeekendEventIndicatorView(false);
                                                                  }
                                                              });
    }
    return true;
}

bool WeekendEventBoardService::TryFindCarrier(const TargetWordLetter* letter, TargetWord*& word, int& index) const {
    word = nullptr;
    if (_gridManager == nullptr || _gridManager->TargetWordBoard() == nullptr ||
        !_gridManager->TargetWordBoard()->TryGetTargetWordForLetter(letter, word) || word == nullptr) {
        return false;
    }
    const auto& letters = word->Letters();
    // Relies on the board having returned the word that holds this letter, so the search finds it
    // and the distance is its index.
    index = static_cast<int>(std::find(letters.begin(), letters.end(), letter) - letters.begin());
    return true;
}

// Both callers arrive here only after IsCollecting() was true, which proves the event service is
// set. The record is updated before the event is raised, so listeners already see the item gone.
void WeekendEventBoardService::CountItem(const std::u16string& word, int index) {
    // Counted before the flight lands: the next save no longer has it.
    RemoveItem(word);
    _weekendEventService->CollectItem();
    OnItemCollected.Invoke(word, index);
}

std::optional<std::string> WeekendEventBoardService::GetItemSprite(int itemId) const {
    const ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) return std::nullopt;
    return resources->GetWeekendEventItemSprite(itemId);
}
