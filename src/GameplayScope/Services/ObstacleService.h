#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"

class CurtainObstacleVisualController;
class GridManager;
class ObjectiveService;
class ObjectPoolManager;
class SoundManager;
class VisualFXManager;
class WordGrid;
class WordPathService;
struct LevelData;

// Builds the obstacles of a level, keeps the set of blocked cells (the closed curtains' cells)
// in step with the word-path rules and counts collected target words for the curtains.
// Main thread only.
class ObstacleService final : public VorelService {
public:
    static constexpr const char* LOG_TAG = "ObstacleService";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // listens to the objective service's collected target words
    void Reset() override;
    // Tools and tests without a scope hand the services in here; the scope's injector fills them
    // otherwise. Re-subscribes when an objective service is given.
    void Bind(ObjectiveService* objectiveService, WordPathService* wordPathService);
    void SetWordGrid(WordGrid* grid) { _grid = grid; }
    // The board view hands each new curtain its drawing here (before the curtain initialises).
    using CurtainViewProvider = std::function<CurtainObstacle::View*(CurtainObstacle& curtain)>;
    void SetCurtainViewProvider(CurtainViewProvider provider) { _curtainViewProvider = std::move(provider); }
    // The real board: each curtain gets a pooled drawing under the grid object (on the board's
    // layer), given back when the obstacles are cleared; an opening curtain plays the open effect
    // at its counter, then the break sound and a disappear effect on each of its cells. Any of
    // the collaborators may be null (no effect, no sound, no pool: built and destroyed instead).
    void UseCurtainVisuals(GridManager* gridManager, VisualFXManager* visualFXManager, ObjectPoolManager* pools,
                           SoundManager* soundManager);

    // Builds the level's obstacles in file order. Invalid entries (null, a repeated id, no cells,
    // a curtain needing no words, a shape the curtain cannot be drawn in) log the error, leave the
    // level without obstacles and give false.
    bool Setup(const LevelData& levelData);
    // A restored save: every curtain takes the saved number of collected target words.
    void RestoreTargetWordProgress(int collectedTargetWordCount);

    // ---- queries ----
    bool IsCellCovered(Vorel2Int cell) const { return _blockedCells.count(cell) != 0; }
    bool TryGetObstacle(int id, Obstacle*& obstacle) const;
    bool TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const;
    void PlayFadeAnimation(bool isFadeOut);  // every curtain
    const std::vector<Obstacle*>& Obstacles() const { return _obstacles; }
    const std::vector<CurtainObstacle*>& CurtainObstacles() const { return _curtainObstacles; }
    const std::unordered_set<Vorel2Int>& BlockedCells() const { return _blockedCells; }

    // ---- events for the board view ----
    // A curtain finished opening: play the curtain-break sound and a disappear effect on each of
    // its cells. Its letters are shown again right after the listeners ran.
    engine::Event<const CurtainObstacle&> OnCurtainDisappear;
    // A curtain's open effect at its counter panel.
    engine::Event<const CurtainObstacle&> OnCurtainOpenEffect;

private:
    void OnTargetWordCollected(const std::u16string& word);
    void ClearObstacles();
    void RefreshBlockedCells();
    void RefreshLetterVisibility();
    void Subscribe();

    ObjectiveService* _objectiveService = nullptr;  // injected
    WordPathService* _wordPathService = nullptr;    // injected
    WordGrid* _grid = nullptr;                      // the grid manager's board
    CurtainViewProvider _curtainViewProvider;
    ObjectPoolManager* _curtainViewPools = nullptr;
    // Drawings taken for the current level; weak, as the board may go before the level is cleared.
    std::vector<std::pair<CurtainObstacle*, engine::WeakRef<CurtainObstacleVisualController>>> _curtainViews;
    std::vector<std::unique_ptr<CurtainObstacle>> _ownedCurtains;  // stand-in for the pool
    std::vector<Obstacle*> _obstacles;
    std::vector<CurtainObstacle*> _curtainObstacles;
    std::unordered_map<int, Obstacle*> _obstaclesById;
    std::unordered_set<Vorel2Int> _blockedCells;
    engine::Event<const std::u16string&>::Connection _targetWordCollectedConnection;
};
