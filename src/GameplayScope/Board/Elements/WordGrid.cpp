/*
 * Owns a level's cells, tiles and records, finds them by column and row, and passes background
 * effects to one of two visual controllers. SetVisualControllers must come before Initialize,
 * which picks the controller by game mode and sizes an empty lookup table. BuildCells then parses
 * the letter rows, creates the objects and fills the table. ApplyUsageCounts later copies new
 * counts into the tiles and reports which cells broke.
 */
#include "GameplayScope/Board/Elements/WordGrid.h"

#include <algorithm>

#include <fmt/format.h>

#include "GameplayScope/Board/Elements/BoardVisualController.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"

void WordGrid::Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset, GridManager* gridManager, GameMode mode) {
    _width = levelData.Width;
    _height = levelData.Height;
    _ruleset = ruleset;
    _cellStep = ruleset.CellStep;
    _cellScale = ruleset.CellScale;
    _gridManager = gridManager;
    _usesSagaBackground = mode == GameMode::SagaJourney;
    _activeVisualController = _usesSagaBackground ? _sagaVisualController : _visualController;
    BoardVisualController* inactive = _usesSagaBackground ? _visualController : _sagaVisualController;
    if (inactive != nullptr) inactive->GetGameObject().SetActive(false);
    if (_activeVisualController != nullptr) {
        _activeVisualController->GetGameObject().SetActive(true);
        _activeVisualController->Initialize(levelData, ruleset);
    }
    // Emptied before the size check, so a refused board leaves no positions and BuildCells then
    // creates nothing.
    _cells.clear();
    // Allocate only what the letter rows can fill, so a damaged size cannot claim the world.
    size_t rowCount = 0;
    // Measures the comma-separated rows: "AB,CDE" gives 2 rows with a longest row of 3. A trailing
    // comma counts as one more, empty row.
    size_t longestRow = 0;
    if (!levelData.Letters.empty()) {
        size_t start = 0;
        while (true) {
            size_t end = levelData.Letters.find(u',', start);
            if (end == std::u16string::npos) end = levelData.Letters.size();
            longestRow = std::max(longestRow, end - start);
            ++rowCount;
            if (end == levelData.Letters.size()) break;
            start = end + 1;
        }
    }
    // A negative size counts as 0. A level that claims 1000 x 1000 but has the letters "AB,CDE"
    // gets 3 x 2 positions.
    const size_t columns = std::min(static_cast<size_t>(std::max(0, _width)), longestRow);
    const size_t rows = std::min(static_cast<size_t>(std::max(0, _height)), rowCount);
    // Dividing the limit avoids the overflow that columns * rows could have, and testing rows
    // first keeps the divisor above 0.
    if (columns > 0 && rows > 0 && columns > MAX_CELLS / rows) {
        TavrixLog::ErrorLog(
            fmt::format("Level {0} has a board of {1} x {2} positions; it is not built.", levelData.Id, columns, rows), LOG_TAG);
        return;
    }
    // Indexed column first, as _cells[x][y], with every column equally high. GetCells relies on
    // that when it takes the row count from the first column.
    if (columns > 0 && rows > 0) _cells.assign(columns, std::vector<WordCell*>(rows, nullptr));
}

void WordGrid::SetVisualControllers(BoardVisualController* visualController, BoardVisualController* sagaVisualController) {
    _visualController = visualController;
    _sagaVisualController = sagaVisualController;
}

float WordGrid::GetBackgroundTopWorldY() const {
    return _activeVisualController != nullptr ? _activeVisualController->GetBackgroundTopWorldY() : 0.0f;
}

void WordGrid::PlayStreakEffect() {
    if (_activeVisualController != nullptr) _activeVisualController->PlayStreakEffect();
}

void WordGrid::PlayFadeAnimation(bool isFadeOut) {
    if (_activeVisualController != nullptr) _activeVisualController->PlayFadeAnimation(isFadeOut);
}

void WordGrid::PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete) {
    if (_activeVisualController != nullptr) {
        _activeVisualController->PlayLevelWinAnimation(std::move(onBackgroundFadeComplete), std::move(onComplete));
        return;
    }
    // With no background to animate, both callbacks run at once and in their usual order, so a
    // caller waiting for them still continues.
    if (onBackgroundFadeComplete) onBackgroundFadeComplete();
    if (onComplete) onComplete();
}

void WordGrid::PlayBackgroundGlowEffect() {
    if (_activeVisualController != nullptr) _activeVisualController->PlayBackgroundGlowEffect();
}

void WordGrid::Reset() {
    // Both controllers are reset, not just the active one, so the next level may use either.
    if (_visualController != nullptr) _visualController->Reset();
    if (_sagaVisualController != nullptr) _sagaVisualController->Reset();
    _activeVisualController = nullptr;
    // The table goes before the cells it points to, and the cells go before the records they point
    // to.
    _cells.clear();
    _ownedLetters.clear();
    _ownedCells.clear();
    _ownedCellData.clear();
    _gridManager = nullptr;
    _usesSagaBackground = false;
}

// Gives null outside the table and also for a position without a letter, so the result must be
// checked before use.
WordCell* WordGrid::operator()(int x, int y) const {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= _cells.size()) return nullptr;
    const auto& column = _cells[static_cast<size_t>(x)];
    if (static_cast<size_t>(y) >= column.size()) return nullptr;
    return column[static_cast<size_t>(y)];
}

void WordGrid::SetCell(int x, int y, WordCell* cell) {
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= _cells.size()) return;
    auto& column = _cells[static_cast<size_t>(x)];
    if (static_cast<size_t>(y) >= column.size()) return;
    column[static_cast<size_t>(y)] = cell;
}

// Walks row by row and left to right, so the result is ordered by Y, then X. An empty
// searchStatement accepts every cell, and earlier contents of `cells` are dropped.
void WordGrid::GetCells(const std::function<bool(const WordCell&)>& searchStatement, std::vector<WordCell*>& cells) const {
    cells.clear();
    const int rows = _cells.empty() ? 0 : static_cast<int>(_cells.front().size());
    const int columns = static_cast<int>(_cells.size());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            WordCell* cell = _cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (cell != nullptr && (!searchStatement || searchStatement(*cell))) cells.push_back(cell);
        }
    }
}

void WordGrid::UpdateCellActiveState(WordCell* cell) {
    if (cell == nullptr || cell->GetWordLetter() == nullptr) return;
    cell->SetActive(cell->GetWordLetter()->UsageCount() > 0);
}

// Cell (0, 0) is the origin and no centring is added: index (2, 3) with a step of (1.5, 1.5) gives
// (3, 4.5). The sign of the step decides which way the rows run.
engine::Vector2 WordGrid::GetCellLocalPosition(Vorel2Int index) const {
    return {static_cast<float>(index.X) * _cellStep.x, static_cast<float>(index.Y) * _cellStep.y};
}

// Needs Initialize first, for the table, size and scale, and takes the usage counts as the path
// service holds them at the time of the call.
void WordGrid::BuildCells(const LevelData& levelData, const WordPathService& wordPathService) {
    // Static, so the serial differs between builds of all grids, not just of this one. It advances
    // even when no cells result.
    static uint64_t builds = 0;
    _cellsSerial = ++builds;
    _ownedLetters.clear();
    _ownedCells.clear();
    _ownedCellData.clear();
    // The table keeps its size; its pointers must be cleared because the cells they named are
    // gone.
    for (auto& column : _cells) std::fill(column.begin(), column.end(), nullptr);
    if (_cells.empty()) return;

    const std::u16string& text = levelData.Letters;
    size_t start = 0;
    int y = 0;
    bool anyLive = false;
    while (y < _height && start <= text.size()) {
        size_t end = text.find(u',', start);
        if (end == std::u16string::npos) end = text.size();
        // Letters past the width are ignored, and a short row leaves its remaining positions null:
        // with a width of 5, a row of 7 letters is read up to the fifth.
        const int rowLength = static_cast<int>(std::min<size_t>(end - start, static_cast<size_t>(std::max(0, _width))));
        for (int x = 0; x < rowLength; ++x) {
            const char16_t letter = text[start + static_cast<size_t>(x)];
            // The column still advances, so an empty position leaves a gap and the letters after
            // it keep their places.
            if (letter == LevelDataExtensions::EMPTY_CELL_CHARACTER) continue;
            // The cell keeps the address of this record, and the table and tile link to the cell,
            // so the owning containers must not move their elements while they grow.
            WordCellData& data = _ownedCellData.emplace_back();
            data.Index = Vorel2Int(x, y);
            data.LetterData.Letter = letter;
            data.LetterData.UsageCount = wordPathService.GetUsageCount(data.Index);
            anyLive = anyLive || data.LetterData.UsageCount > 0;
            WordCell& cell = _ownedCells.emplace_back();
            cell.Initialize(data);
            cell.SetCellScale(_cellScale);
            WordLetter& tile = _ownedLetters.emplace_back();
            tile.Initialize(cell, data.LetterData, _gridManager);
            cell.SetWordLetter(&tile);
            SetCell(x, y, &cell);
        }
        if (end == text.size()) break;
        start = end + 1;
        ++y;
    }
    // A second pass, because anyLive is known only after the last letter. If no count is above 0,
    // every cell is shown; otherwise the cells with a count of 0 or less are hidden.
    for (WordCell& cell : _ownedCells) {
        cell.SetActive(!anyLive || cell.GetWordLetter()->UsageCount() > 0);
    }
}

std::vector<Vorel2Int> WordGrid::ApplyUsageCounts(const std::vector<Vorel2Int>& cells, const WordPathService& wordPathService) {
    std::vector<Vorel2Int> broken;
    for (const Vorel2Int& index : cells) {
        WordCell* cell = (*this)[index];
        if (cell == nullptr || cell->GetWordLetter() == nullptr) continue;
        // Read before UpdateCellActiveState can hide the cell. A cell already hidden is thus not
        // reported as broken again.
        const bool wasShown = cell->IsActive();
        const int count = wordPathService.GetUsageCount(index);
        cell->GetWordLetter()->SetUsageCount(count, false);
        if (count <= 0 && wasShown) broken.push_back(index);
        UpdateCellActiveState(cell);
    }
    return broken;
}
