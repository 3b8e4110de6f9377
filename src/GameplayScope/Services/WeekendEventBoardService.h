#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/Data/WeekendEventItemSaveData.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"

class GridManager;
class ObjectiveService;
class RandomService;
class TargetWord;
class TargetWordLetter;
class UIManager;
class VisualFXManager;
class WeekendEventService;

// While the weekend event collects, a campaign level carries a few event items on letters of
// its target words: at most one per word, on a letter that is hidden and has no coin. An item
// is collected when its letter is revealed, and the placement rides in the level's save so a
// resumed level shows the same items. Main thread only.
class WeekendEventBoardService final : public VorelService {
public:
    static constexpr const char* LOG_TAG = "WeekendEventBoardService";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override { VorelService::Initialize(); }
    void Reset() override;

    // ---- placement ----
    // A new placement of the event's per-level item count over the board's target words in
    // hint order; the overloads take a given count (and words).
    void PlaceItems();
    void PlaceItems(int itemCount);
    void PlaceItems(int itemCount, const std::vector<TargetWord*>& words);
    void ApplyItemProgress(const std::optional<std::vector<WeekendEventItemSaveData>>& weekendEventItems);
    // None when nothing was placed in this level; empty when the placement found no letter.
    std::optional<std::vector<WeekendEventItemSaveData>> CaptureItemProgress() const;
    void ReattachItems();

    bool IsEligibleWord(const TargetWord* word) const;
    bool IsLetterAvailable(const TargetWord* word, int letterIndex) const;
    bool TryPickLetterIndex(const TargetWord* word, int& letterIndex);
    int PickLetterIndices(const std::vector<TargetWord*>& words, std::vector<int>& pickedLetterIndices);
    bool AddItem(const TargetWord* word, int letterIndex, bool showImmediately);
    void RemoveItem(const std::u16string& word);

    // ---- collecting ----
    // Reserving (a word collected, a booster spent on the letter) counts the item for the event;
    // collecting (the letter shown) counts it unless reserved and flies it to the in-game indicator.
    bool TryReserveItem(TargetWordLetter* letter);
    bool TryCollectItem(TargetWordLetter* letter);

    bool HasItem(const std::u16string& word, int letterIndex) const;
    const std::vector<WeekendEventItemSaveData>& Items() const { return _items; }
    bool HasPlacedItems() const { return _hasPlacedItems; }

    // An item went onto a letter (word, letter index, shown at once) and an item was collected
    // from one; the letter views and the event's stage counter listen.
    engine::Event<const std::u16string&, int, bool> OnItemAttached;
    engine::Event<const std::u16string&, int> OnItemCollected;

private:
    bool IsCollecting() const;
    bool TryFindCarrier(const TargetWordLetter* letter, TargetWord*& word, int& index) const;  // the word and place of the letter
    void CountItem(const std::u16string& word, int index);
    void DetachItems(const std::function<TargetWord*(const std::u16string&)>& findWord);
    std::optional<std::string> GetItemSprite(int itemId) const;  // the item list's sprite of the id
    template <class T>
    T* FindDependency(T*& cache);  // the scope's registered T, remembered; none when absent

    GridManager* _gridManager = nullptr;                  // injected
    WeekendEventService* _weekendEventService = nullptr;  // injected
    ObjectiveService* _objectiveService = nullptr;        // injected
    RandomService* _randomService = nullptr;              // injected
    // Looked up in the scope at the first flight: scopes without the in-game panel (tools, board
    // tests) still place and count items.
    VisualFXManager* _visualFXManager = nullptr;
    UIManager* _uiManager = nullptr;

    std::vector<WeekendEventItemSaveData> _items;  // in placement order
    std::vector<int> _pickedLetterIndicesBuffer;
    bool _hasPlacedItems = false;
};
