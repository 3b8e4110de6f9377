#pragma once
#include <string>
#include <vector>

// A cell position: X the column from the left, Y the row (row 0 is the first letter row, drawn
// at the bottom).
struct GenCell {
    int X = 0;
    int Y = 0;
    bool operator==(const GenCell&) const = default;
};

using GenPath = std::vector<GenCell>;

// The generator's working board. Its path search walks exactly as the game's does (board cells
// row by row, neighbours right, left, up, down), so "first path" means the same in both.
class GenBoard {
public:
    GenBoard(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    bool HasCell(int x, int y) const { return Inside(x, y) && At(x, y) != 0; }
    char16_t At(int x, int y) const { return _letters[static_cast<size_t>(y * _width + x)]; }
    void Set(int x, int y, char16_t letter) { _letters[static_cast<size_t>(y * _width + x)] = letter; }
    int CellCount() const;

    std::vector<GenPath> FindPaths(const std::u16string& word) const;

    // Rows joined by ',', '-' where there is no cell.
    std::u16string LetterRows() const;

    static bool IsRightToLeft(const GenPath& path);
    static bool IsHorizontal(const GenPath& path);

private:
    void Search(const std::u16string& word, size_t index, int x, int y, GenPath& path, std::vector<bool>& visited,
                std::vector<GenPath>& out) const;

    int _width;
    int _height;
    std::vector<char16_t> _letters;  // 0 where there is no cell
};
