#pragma once
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Board/Data/DailyPuzzleGemPlacementRule.h"
#include "engine/scene/WeakRef.h"

class DailyPuzzleCurrency;
class DailyPuzzleManager;
class GridManager;
class ObjectPoolManager;
class RandomService;
class WordCell;
class WordLetter;
class WordPathService;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Places the daily puzzle's gem on the board: picks its cell on a path of a word that can
// still earn a gem, keeps it off the cell just earned when it has anywhere else to go, follows
// the tutorial's rules while the daily tutorial runs, and shows the pooled gem object there.
// The daily-puzzle manager owns the session (which words are pending, the chosen and the last
// earned cell); this service answers where and writes the chosen cell back. Main thread only.
class DailyPuzzleBoardService final : public VorelService {
public:
    static constexpr const char* COLLECT_START_ANCHOR_NAME = "DailyPuzzleCurrencyCollectStartAnchor";
    static constexpr int BOTTOM_ROW_Y = 0;
    static constexpr const char* LOG_TAG = "DailyPuzzleBoardService";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override { VorelService::Initialize(); }
    void Reset() override;  // gem back to its pool, rule back to Random

    void SetGemPlacementRule(DailyPuzzleGemPlacementRule rule) { _dailyPuzzleGemPlacementRule = rule; }
    DailyPuzzleGemPlacementRule GemPlacementRule() const { return _dailyPuzzleGemPlacementRule; }

    // ---- showing the gem ----
    // Shows the gem on the manager's current gem cell, picking a new cell when that one is
    // unset or its tile has no usage left; takes it off the board when there is no gem word or
    // no place. The appear animation plays only for a cell that never showed it.
    void RefreshCurrency();
    // The tile under the manager's gem cell, picking (and storing) a new cell when needed.
    bool TryResolveGemWordLetter(WordLetter*& letter);
    void ReturnCurrency();  // the gem object, when there is one, goes back to its pool
    bool HasCurrency() const;
    Vorel2Int CurrencyCell() const { return _dailyPuzzleCurrencyCell; }  // Empty without a gem

    void PlayCurrencyPressAnimation(WordLetter* letter);  // only when the gem sits on that tile
    void PlayCurrencyReleaseAnimation();
    void PlayCurrencyFadeAnimation(bool isFadeOut);
    // The anchor (a board object) takes the gem's world pose so its flight can start there
    // after the gem itself went back to its pool. False without a gem.
    bool TryPrepareCurrencyCollectStart(engine::Transform*& start);
    bool TryGetCurrencyTransform(engine::Transform*& transform) const;

    // ---- choosing the cell ----
    bool TryPickGemCellForCurrentRule(Vorel2Int& cell);
    bool TryGetTutorialWordMiddleGemCell(Vorel2Int& cell) const;
    bool TryGetMiddlePathCellForWord(const std::u16string& word, Vorel2Int& cell) const;
    bool TryPickEligibleGemCell(bool preferBottomRow, Vorel2Int& cell);
    std::u16string GetTutorialForcedWord() const;

    // The cell or tile under the manager's gem cell, when it has one and a grid exists.
    bool TryGetGemWordCell(WordCell*& cell) const;
    bool TryGetGemWordLetter(WordLetter*& letter) const;

private:
    bool IsLiveTileAt(Vorel2Int cell) const;
    ObjectPoolManager* Pools() const;
    DailyPuzzleCurrency* LiveCurrency() const;

    DailyPuzzleManager* _dailyPuzzleManager = nullptr;  // injected
    WordPathService* _wordPathService = nullptr;        // injected
    RandomService* _randomService = nullptr;            // injected
    GridManager* _gridManager = nullptr;                // injected

    std::vector<std::u16string> _pendingGemWordsBuffer;
    std::vector<Vorel2Int> _eligibleGemCellsBuffer;
    std::vector<Vorel2Int> _pathCellsInOrderBuffer;  // the set's cells in the order they were first met
    std::unordered_set<Vorel2Int> _eligibleGemCellsSet;
    engine::WeakRef<DailyPuzzleCurrency> _dailyPuzzleCurrency;  // pooled; reads null if the board was torn down
    Vorel2Int _dailyPuzzleCurrencyCell = Vorel2Int::Empty;
    engine::WeakRef<engine::GameObject> _dailyPuzzleCurrencyCollectStartAnchor;
    DailyPuzzleGemPlacementRule _dailyPuzzleGemPlacementRule = DailyPuzzleGemPlacementRule::Random;
};
