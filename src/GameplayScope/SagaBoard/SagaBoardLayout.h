#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LevelData;

// Which cells of a saga board hold a letter; the board background follows their outline.
// X is the column, Y the row growing upwards, as on the board. Read-only once created.
class SagaBoardLayout {
public:
    static constexpr const char* LOG_CATEGORY = "SagaBoardLayout";
    // Saga boards are a few dozen cells; a damaged level claiming more is refused, not allocated.
    static constexpr int64_t MAX_CELLS = int64_t{1} << 20;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int FilledCellCount() const { return _filledCellCount; }
    // False outside the board.
    bool IsFilled(int x, int y) const;

    // Every failure logs an error under LOG_CATEGORY, returns false and leaves `layout` empty.
    // `filledCells` holds cell (x, y) at x + y * width; null stands for a missing array.
    static bool TryCreate(int width, int height, const std::vector<bool>* filledCells, std::optional<SagaBoardLayout>& layout);
    static bool TryCreate(int width, int height, const std::vector<bool>& filledCells, std::optional<SagaBoardLayout>& layout) {
        return TryCreate(width, height, &filledCells, layout);
    }
    // From the level's letter rows (first row at the bottom); positions the rows do not reach
    // stay empty. Null stands for missing level data.
    static bool TryCreateFromLevelData(const LevelData* levelData, std::optional<SagaBoardLayout>& layout);
    // From text rows given top row first; `emptyChar` and white space leave a cell empty.
    static bool TryCreateFromRows(const std::vector<std::u16string>& rows, char16_t emptyChar,
                                  std::optional<SagaBoardLayout>& layout);

private:
    SagaBoardLayout(int width, int height, std::vector<bool> filledCells);

    int _width = 0;
    int _height = 0;
    std::vector<bool> _filledCells;
    int _filledCellCount = 0;
};
