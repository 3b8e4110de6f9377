/*
 * Finds the paths that spell each target word on a letter board, counts how many words use each
 * cell, and updates those counts as words are solved. FindWordPaths comes first, since it rebuilds
 * the board, paths and counts and clears the blocked cells; SetBlockedCells and RestoreUsageCounts
 * then adjust that state. ConsumeTargetWordUsage lowers the counts for a solved word, switches off
 * cells the remaining words can spare and clears cells they can no longer reach. A count above
 * zero means that a cell is still in use, and a path is active while all its cells are.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/core/Random.h"

// The word-path rules written as plainly as they read: maps and sets, a recursive search and a
// solvability check that walks every path of every remaining word. Tests and the benchmark
// compare the service against it; it has no search bounds but the path limits below, so keep
// its boards small.
class ReferenceWordPathService {
public:
    using Path = std::vector<Vorel2Int>;

    // A word keeps its first paths in discovery order, at most perWord, and the level's words
    // together (each listed word once) at most perLevel. None by default.
    void LimitPaths(size_t perWord, size_t perLevel) {
        _pathsPerWord = perWord;
        _pathsPerLevel = perLevel;
    }

    // Limits set by LimitPaths survive this call, but blocked cells and restored counts do not, so
    // set those afterwards. Without target words the board is still built, and the paths and
    // counts stay empty.
    void FindWordPaths(const LevelData& level) {
        _boardOrder.clear();
        _board.clear();
        _paths.clear();
        _counts.clear();
        _blocked.clear();
        if (!level.Letters.empty()) {
            std::vector<std::u16string> rows;
            std::u16string row;
            for (char16_t c : level.Letters) {
                if (c == u',') {
                    rows.push_back(row);
                    row.clear();
                } else {
                    row.push_back(c);
                }
            }
            // No comma follows the last row, so it is added here. "CAT,-O-" gives CAT as row 0 and
            // -O- as row 1, which puts the O at (1, 1).
            rows.push_back(row);
            for (int y = 0; y < level.Height; ++y) {
                for (int x = 0; x < level.Width; ++x) {
                    // Rows may be missing or shorter than the level's size; such cells are left
                    // off the board, just like those marked with a dash.
                    if (y >= static_cast<int>(rows.size()) || x >= static_cast<int>(rows[y].size())) continue;
                    if (rows[y][x] == u'-') continue;
                    _boardOrder.push_back(Vorel2Int(x, y));
                    _board[Vorel2Int(x, y)] = rows[y][x];
                }
            }
        }
        if (!level.TargetWords) return;
        size_t levelPaths = 0;
        for (const auto& entry : *level.TargetWords) {
            std::vector<Path> found;
            if (auto again = _paths.find(entry.Word); again != _paths.end()) {
                found = again->second;  // listed twice: the same paths, counted again
            } else if (!entry.Word.empty()) {
                // The word gets its own limit or what the level has left, whichever is less. With
                // 5 per word and 8 per level, a first word that finds 5 paths leaves 3 for the
                // second. The inner min keeps the unsigned subtraction from wrapping.
                _pathLimit = std::min(_pathsPerWord, _pathsPerLevel - std::min(_pathsPerLevel, levelPaths));
                for (const Vorel2Int& start : _boardOrder) {
                    if (_board[start] != entry.Word[0]) continue;
                    Path buffer;
                    std::set<Vorel2Int> visited;
                    Search(entry.Word, start, 0, buffer, visited, found);
                }
            }
            // Must come before the word is stored below, as that is how a repeated word is told
            // apart; its paths count once towards the level's limit.
            if (!_paths.count(entry.Word)) levelPaths += found.size();
            _paths[entry.Word] = found;
            // A cell counts once per listed word, however many of that word's paths cross it. A
            // word listed twice adds 2 to each of its cells.
            std::set<Vorel2Int> unionCells;
            for (const Path& p : found) unionCells.insert(p.begin(), p.end());
            for (const Vorel2Int& c : unionCells) ++_counts[c];
        }
    }

    void SetBlockedCells(const std::unordered_set<Vorel2Int>& cells) { _blocked = {cells.begin(), cells.end()}; }
    void RestoreUsageCounts(const std::unordered_map<Vorel2Int, int>& counts) { _counts = {counts.begin(), counts.end()}; }

    // Returns the cells whose counts it touched, without duplicates and in the order of the set. A
    // word that was never searched changes nothing and returns an empty list; with no remaining
    // words, only the solved word's own use is taken away.
    std::vector<Vorel2Int> ConsumeTargetWordUsage(const std::u16string& word, const std::vector<std::u16string>& remaining) {
        std::set<Vorel2Int> affected;
        auto it = _paths.find(word);
        if (it == _paths.end()) return {};
        std::set<Vorel2Int> unionCells;
        for (const Path& p : it->second) unionCells.insert(p.begin(), p.end());
        for (const Vorel2Int& c : unionCells) {
            auto count = _counts.find(c);
            // Restored counts may lack a cell of the path; it is skipped rather than created.
            if (count == _counts.end()) continue;
            --count->second;
            affected.insert(c);
        }
        if (!remaining.empty()) {
            BreakRedundant(remaining, affected);
            // Unreachable cells.
            std::set<Vorel2Int> reachable;
            // Collected after the redundant cells are gone and before any count is cleared below,
            // so each remaining word keeps its active paths.
            for (const auto& w : remaining) {
                for (const Path& p : PathsOf(w)) {
                    if (IsActive(p)) reachable.insert(p.begin(), p.end());
                }
            }
            for (auto& [cell, count] : _counts) {
                if (count > 0 && reachable.count(cell) == 0) {
                    count = 0;
                    affected.insert(cell);
                }
            }
        }
        return {affected.begin(), affected.end()};
    }

    int GetUsageCount(Vorel2Int cell) const {
        auto it = _counts.find(cell);
        return it == _counts.end() ? 0 : it->second;
    }
    const std::map<Vorel2Int, int>& Counts() const { return _counts; }
    const std::map<std::u16string, std::vector<Path>>& Paths() const { return _paths; }

private:
    // Extends the path by one letter at cell c and recurses to the four neighbours, never using a
    // cell twice. Starts are tried row by row and neighbours in the order of the offsets; this
    // order matters because a limit keeps the first paths found.
    void Search(const std::u16string& word, Vorel2Int c, size_t i, Path& buffer, std::set<Vorel2Int>& visited,
                std::vector<Path>& found) {
        if (found.size() >= _pathLimit) return;
        auto letter = _board.find(c);
        // Ends the branch for cells off the board, empty cells and wrong letters alike, since the
        // first two are not in the map.
        if (letter == _board.end() || letter->second != word[i]) return;
        buffer.push_back(c);
        visited.insert(c);
        if (i + 1 == word.size()) {
            found.push_back(buffer);
        } else {
            static const Vorel2Int offsets[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const Vorel2Int& o : offsets) {
                const Vorel2Int next(c.X + o.X, c.Y + o.Y);
                if (visited.count(next) == 0) Search(word, next, i + 1, buffer, visited, found);
            }
        }
        // Undoes this step so that other branches may use the cell.
        buffer.pop_back();
        visited.erase(c);
    }

    const std::vector<Path>& PathsOf(const std::u16string& word) const {
        static const std::vector<Path> none;
        auto it = _paths.find(word);
        return it == _paths.end() ? none : it->second;
    }
    // Cells on trial read as 0 while their real count stays untouched, so a failed trial is undone
    // by erasing the cell from the set.
    int Effective(Vorel2Int c) const { return _tentative.count(c) ? 0 : GetUsageCount(c); }
    bool IsActive(const Path& p) const {
        return std::all_of(p.begin(), p.end(), [&](const Vorel2Int& c) { return Effective(c) > 0; });
    }
    bool IsBlocked(const Path& p) const {
        return std::any_of(p.begin(), p.end(), [&](const Vorel2Int& c) { return _blocked.count(c) != 0; });
    }
    // Each remaining word that has paths needs an active one, and a word in q also needs one free
    // of blocked cells. Words without paths are skipped, as they would otherwise make each check
    // fail.
    bool Solvable(const std::vector<std::u16string>& remaining, const std::set<std::u16string>& q) const {
        for (const auto& w : remaining) {
            const auto& paths = PathsOf(w);
            if (paths.empty()) continue;
            if (std::none_of(paths.begin(), paths.end(), [&](const Path& p) { return IsActive(p); })) return false;
            if (q.count(w) &&
                std::none_of(paths.begin(), paths.end(), [&](const Path& p) { return IsActive(p) && !IsBlocked(p); })) {
                return false;
            }
        }
        return true;
    }
    // Tries to switch off each cell that is one of several choices for a letter, keeping the
    // removal only if the remaining words stay solvable. If some word has paths but none active at
    // the start, no trial can succeed and nothing is removed.
    void BreakRedundant(const std::vector<std::u16string>& remaining, std::set<Vorel2Int>& affected) {
        _tentative.clear();
        // Words that have an active path clear of blocked cells before any removal. Only these are
        // held to keeping one.
        std::set<std::u16string> q;
        if (!_blocked.empty()) {
            for (const auto& w : remaining) {
                for (const Path& p : PathsOf(w)) {
                    if (IsActive(p) && !IsBlocked(p)) q.insert(w);
                }
            }
        }
        for (const auto& w : remaining) {
            const auto& paths = PathsOf(w);
            if (paths.empty()) continue;
            for (size_t i = 0; i < w.size(); ++i) {
                std::vector<Vorel2Int> alternatives;
                std::set<Vorel2Int> seen;
                for (const Path& p : paths) {
                    if (!IsActive(p)) continue;
                    const Vorel2Int c = p[i];
                    // Several paths may share the cell for this letter, so each cell is listed
                    // once. A single choice is left alone below, without a random draw.
                    if (seen.insert(c).second && Effective(c) > 0) alternatives.push_back(c);
                }
                if (alternatives.size() <= 1) continue;
                const int n = static_cast<int>(alternatives.size());
                // Shuffles with n - 1 draws; three cells draw from 3, then from 2. The order
                // decides which cells go, so a comparison from the same seed needs the same draws
                // in the same sequence.
                for (int k = 0; k <= n - 2; ++k) {
                    const int r = engine::Random::Range(0, n - k);
                    std::swap(alternatives[k], alternatives[k + r]);
                }
                for (const Vorel2Int& c : alternatives) {
                    if (_tentative.count(c)) continue;
                    _tentative.insert(c);
                    // If a word's two paths differ only in this cell, the first choice tried can
                    // go, while removing the second would leave no path, so it is put back.
                    if (!Solvable(remaining, q)) _tentative.erase(c);
                }
            }
        }
        // Only now do the surviving trials reach the real counts.
        for (const Vorel2Int& c : _tentative) {
            auto it = _counts.find(c);
            if (it == _counts.end()) continue;
            it->second = 0;
            affected.insert(c);
        }
        _tentative.clear();
    }

    size_t _pathsPerWord = SIZE_MAX;
    size_t _pathsPerLevel = SIZE_MAX;
    size_t _pathLimit = SIZE_MAX;
    // Keeps the cells row by row for the search, independent of the map's own sorting.
    std::vector<Vorel2Int> _boardOrder;
    std::map<Vorel2Int, char16_t> _board;
    std::map<std::u16string, std::vector<Path>> _paths;
    std::map<Vorel2Int, int> _counts;
    std::set<Vorel2Int> _blocked;
    // Filled only while BreakRedundant runs; left-over cells would read as unused in later checks.
    std::set<Vorel2Int> _tentative;
};
