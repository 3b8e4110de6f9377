#pragma once
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Services/DailyPuzzleGemPlacementRule.h"
#include "engine/core/Event.h"

class DailyPuzzleManager;
class GridManager;
class RandomService;
class WordCell;
class WordLetter;
class WordPathService;

// Places the daily puzzle's gem on the board: picks its cell on a path of a word that can
// still earn a gem, keeps it off the cell just earned when it has anywhere else to go, and
// follows the tutorial's rules while the daily tutorial runs. The daily-puzzle manager owns
// the session (which words are pending, the chosen and the last earned cell); this service
// answers where, and shows the gem there. Main thread only.
class DailyPuzzleBoardService final : public VorelService {
public:
    static constexpr const char* COLLECT_START_ANCHOR_NAME = "DailyPuzzleCurrencyCollectStartAnchor";
    static constexpr int BOTTOM_ROW_Y = 0;
    static constexpr const char* LOG_TAG = "DailyPuzzleBoardService";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override { VorelService::Initialize(); }
    void Reset() override;

    void SetGemPlacementRule(DailyPuzzleGemPlacementRule rule) { _dailyPuzzleGemPlacementRule = rule; }
    DailyPuzzleGemPlacementRule GemPlacementRule() const { return _dailyPuzzleGemPlacementRule; }

    // ---- showing the gem ----
    // Shows the gem for the session's state: hasGemWord (a session with a current gem word),
    // gemCell (the manager's current cell; updated, Empty when no place is left), the pending
    // gem words and the last earned cell. playSpawn is asked only for a new cell.
    void RefreshCurrency(bool hasGemWord, Vorel2Int& gemCell, const std::vector<std::u16string>& pendingGemWords,
                         Vorel2Int lastCollectedGemCell, const std::function<bool()>& consumeAppearAnimation);
    bool TryResolveGemWordLetter(Vorel2Int& gemCell, const std::vector<std::u16string>& pendingGemWords,
                                 Vorel2Int lastCollectedGemCell, WordLetter*& letter);
    void ReturnCurrency();
    bool HasCurrency() const { return _dailyPuzzleCurrencyCell != Vorel2Int::Empty; }
    Vorel2Int CurrencyCell() const { return _dailyPuzzleCurrencyCell; }

    // ---- choosing the cell ----
    bool TryPickGemCellForCurrentRule(const std::vector<std::u16string>& pendingGemWords, Vorel2Int lastCollectedGemCell,
                                      Vorel2Int& cell);
    bool TryGetTutorialWordMiddleGemCell(Vorel2Int& cell) const;
    bool TryGetMiddlePathCellForWord(const std::u16string& word, Vorel2Int& cell) const;
    bool TryPickEligibleGemCell(bool preferBottomRow, const std::vector<std::u16string>& pendingGemWords,
                                Vorel2Int lastCollectedGemCell, Vorel2Int& cell);
    std::u16string GetTutorialForcedWord() const;

    bool TryGetGemWordCell(Vorel2Int gemCell, WordCell*& cell) const;
    bool TryGetGemWordLetter(Vorel2Int gemCell, WordLetter*& letter) const;

    // The gem went onto a cell (with or without its appear animation) or left the board; the
    // gem view follows these.
    engine::Event<Vorel2Int, bool> OnCurrencyAttached;
    engine::Event<> OnCurrencyReturned;

private:
    bool IsLiveTileAt(Vorel2Int cell) const;

    DailyPuzzleManager* _dailyPuzzleManager = nullptr;  // injected
    WordPathService* _wordPathService = nullptr;        // injected
    RandomService* _randomService = nullptr;            // injected
    GridManager* _gridManager = nullptr;                // injected

    std::vector<std::u16string> _pendingGemWordsBuffer;
    std::vector<Vorel2Int> _eligibleGemCellsBuffer;
    std::vector<Vorel2Int> _pathCellsInOrderBuffer;
    std::unordered_set<Vorel2Int> _eligibleGemCellsSet;
    Vorel2Int _dailyPuzzleCurrencyCell = Vorel2Int::Empty;
    DailyPuzzleGemPlacementRule _dailyPuzzleGemPlacementRule = DailyPuzzleGemPlacementRule::Random;
};
