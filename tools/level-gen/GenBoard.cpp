/*
 * Holds the letters of a board under construction and finds where a word can be read on it.
 * FindPaths starts a depth-first Search at each cell with the word's first letter; the path and
 * visited marks are shared by the whole search, so each call must undo its own step.
 */
#include "GenBoard.h"

namespace {
constexpr int NEIGHBOR_X[4] = {1, -1, 0, 0};
constexpr int NEIGHBOR_Y[4] = {0, 0, 1, -1};
}  // namespace

GenBoard::GenBoard(int width, int height) : _width(width), _height(height), _letters(static_cast<size_t>(width * height), 0) {}

int GenBoard::CellCount() const {
    int count = 0;
    for (char16_t c : _letters) {
        count += c != 0 ? 1 : 0;
    }
    return count;
}

// A word that reads the same both ways gives two paths over the same cells: ANNA in a row is found
// from either end.
std::vector<GenPath> GenBoard::FindPaths(const std::u16string& word) const {
    std::vector<GenPath> out;
    if (word.empty()) {
        return out;
    }
    GenPath path;
    std::vector<bool> visited(_letters.size(), false);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            if (At(x, y) == word[0]) {
                Search(word, 0, x, y, path, visited, out);
            }
        }
    }
    return out;
}

void GenBoard::Search(const std::u16string& word, size_t index, int x, int y, GenPath& path, std::vector<bool>& visited,
                      std::vector<GenPath>& out) const {
    // An empty cell stops the walk here, since the caller checks only bounds and visited marks.
    if (!HasCell(x, y) || At(x, y) != word[index]) {
        return;
    }
    const size_t slot = static_cast<size_t>(y * _width + x);
    path.push_back({x, y});
    visited[slot] = true;
    if (index + 1 == word.size()) {
        out.push_back(path);
    } else {
        for (int n = 0; n < 4; ++n) {
            const int nx = x + NEIGHBOR_X[n];
            const int ny = y + NEIGHBOR_Y[n];
            // Inside has to come first: a column of -1 would otherwise index a cell of another
            // row.
            if (Inside(nx, ny) && !visited[static_cast<size_t>(ny * _width + nx)]) {
                Search(word, index + 1, nx, ny, path, visited, out);
            }
        }
    }
    path.pop_back();
    visited[slot] = false;
}

std::u16string GenBoard::LetterRows() const {
    std::u16string text;
    // Row 0 is written first, so the text begins with the bottom row.
    for (int y = 0; y < _height; ++y) {
        if (y > 0) {
            text.push_back(u',');
        }
        for (int x = 0; x < _width; ++x) {
            text.push_back(HasCell(x, y) ? At(x, y) : u'-');
        }
    }
    return text;
}

bool GenBoard::IsHorizontal(const GenPath& path) {
    if (path.empty()) {
        return false;
    }
    for (const GenCell& cell : path) {
        if (cell.Y != path.front().Y) {
            return false;
        }
    }
    return true;
}

// Comparing the two ends is enough: a path that stays in one row and never reuses a cell cannot
// turn round.
bool GenBoard::IsRightToLeft(const GenPath& path) {
    return path.size() >= 2 && IsHorizontal(path) && path.back().X < path.front().X;
}
