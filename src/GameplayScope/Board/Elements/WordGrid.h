#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/Board/Data/WordCellData.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "engine/scene/Vector2.h"

class BoardVisualController;
class GridManager;
class WordPathService;
struct LevelData;

// The board of one level: Width x Height positions, a cell wherever the letter rows hold a
// letter. Cells[x][y] is indexed by column, then row; row 0 is the first letter row and is
// drawn at the bottom.
//
// This is the board's model. The scene side (placement under "Board", pooled cell and tile
// objects, their drawing) is attached by the grid manager; the grid builds and owns its cells
// and tiles itself (BuildCells) and forwards the background calls to the active background.
class WordGrid {
public:
    // Boards are a few dozen cells; a damaged file claiming more positions than this is not built.
    static constexpr size_t MAX_CELLS = 1u << 20;
    static constexpr const char* LOG_TAG = "WordGrid";

    // ---- lifecycle ----
    // Takes the size from the level and the spacing from the layout set; picks the saga
    // background for SagaJourney levels and the classic one otherwise. Allocates empty columns.
    void Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset, GridManager* gridManager, GameMode mode);
    void Reset();
    // The two background forms (scene objects the caller owns; either may be null). Set before
    // Initialize, which activates the one of the mode and deactivates the other.
    void SetVisualControllers(BoardVisualController* visualController, BoardVisualController* sagaVisualController);

    // Creates a cell and its tile for every letter of the rows (rows outer, columns inner), each
    // with the usage count the word-path rules give, then sets the first visibility: when some
    // tile is live, a cell is shown exactly while its tile is live; when none is, all are shown.
    void BuildCells(const LevelData& levelData, const WordPathService& wordPathService);
    // Takes the new counts of the listed cells from the rules and hides the cells that broke.
    // The listed cells without a tile are skipped. Returns the cells that were shown and broke now.
    std::vector<Vorel2Int> ApplyUsageCounts(const std::vector<Vorel2Int>& cells, const WordPathService& wordPathService);

    // ---- queries ----
    int Width() const { return _width; }
    int Height() const { return _height; }
    engine::Vector2 CellStep() const { return _cellStep; }
    float CellScale() const { return _cellScale; }
    // The layout set of this level; the backgrounds size themselves from it.
    const GridLayoutRuleset& LayoutRuleset() const { return _ruleset; }
    bool UsesSagaBackground() const { return _usesSagaBackground; }
    bool HasCells() const { return !_cells.empty(); }
    // Extent of the cell array: Width and Height clipped to what the letter rows can fill.
    int CellColumns() const { return static_cast<int>(_cells.size()); }
    int CellRows() const { return _cells.empty() ? 0 : static_cast<int>(_cells.front().size()); }
    GridManager* GetGridManager() const { return _gridManager; }

    // The cell at column x, row y; null where the level has no letter (or outside the grid).
    WordCell* operator()(int x, int y) const;
    WordCell* operator[](Vorel2Int index) const { return (*this)(index.X, index.Y); }

    // Clears `cells` and appends every present cell the predicate accepts, rows outer
    // (y = 0 .. Height-1), columns inner. Allocates nothing beyond the caller's list.
    void GetCells(const std::function<bool(const WordCell&)>& searchStatement, std::vector<WordCell*>& cells) const;

    // The background in use for this level; null without one.
    BoardVisualController* ActiveVisualController() const { return _activeVisualController; }

    // ---- background (nothing without an active background; callbacks then run at once) ----
    float GetBackgroundTopWorldY() const;
    void PlayStreakEffect();
    void PlayFadeAnimation(bool isFadeOut);
    void PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete);
    void PlayBackgroundGlowEffect();

    // ---- commands ----
    // Shows the cell exactly while its tile is live.
    void UpdateCellActiveState(WordCell* cell);
    // Grid-local centre of a position: (x * CellStep.x, y * CellStep.y).
    engine::Vector2 GetCellLocalPosition(Vorel2Int index) const;

    void SetCell(int x, int y, WordCell* cell);
    // Changes with every build of the cells, so work held for one board never lands on the next.
    uint64_t CellsSerial() const { return _cellsSerial; }

private:
    uint64_t _cellsSerial = 0;
    BoardVisualController* _visualController = nullptr;      // classic background
    BoardVisualController* _sagaVisualController = nullptr;  // saga background
    int _width = 0;
    int _height = 0;
    engine::Vector2 _cellStep;
    float _cellScale = 1.0f;
    GridLayoutRuleset _ruleset;
    std::vector<std::vector<WordCell*>> _cells;  // [x][y]
    GridManager* _gridManager = nullptr;
    BoardVisualController* _activeVisualController = nullptr;
    bool _usesSagaBackground = false;

    // Stand-in for the pools while the grid builds its own pieces. Deques keep every piece where
    // it was made (cells and tiles point at each other) in a few blocks, not one allocation each.
    std::deque<WordCellData> _ownedCellData;
    std::deque<WordCell> _ownedCells;
    std::deque<WordLetter> _ownedLetters;
};
