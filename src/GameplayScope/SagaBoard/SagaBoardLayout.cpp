/*
 * Turns level text or a list of rows into a width by height grid that knows which cells are
 * filled. Both text readers work out the size, refuse one above the cell limit before allocating,
 * mark a flat row-by-row array and pass it to TryCreate, which checks its length and builds the
 * layout. Failures are logged and return false with the output left empty. The two readers differ
 * in row order and in what counts as an empty cell, so the same text can give different boards.
 */
#include "GameplayScope/SagaBoard/SagaBoardLayout.h"

#include <algorithm>

#include <fmt/format.h>

#include "ResourcesScope/Data/LevelData.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {

// Tests one UTF-16 unit without regard to locale. The default branch covers the run of spaces
// U+2000 to U+200A; zero-width space U+200B falls outside it and so counts as content.
bool IsWhiteSpace(char16_t c) {
    switch (c) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u'\u0085':
        case u'\u00A0':
        case u'\u1680':
        case u'\u2028':
        case u'\u2029':
        case u'\u202F':
        case u'\u205F':
        case u'\u3000': return true;
        default: return c >= u'\u2000' && c <= u'\u200A';
    }
}

}  // namespace

SagaBoardLayout::SagaBoardLayout(int width, int height, std::vector<bool> filledCells)
    : _width(width), _height(height), _filledCells(std::move(filledCells)) {
    // Counted once here, so the count holds only while the cells stay unchanged.
    _filledCellCount = static_cast<int>(std::count(_filledCells.begin(), _filledCells.end(), true));
}

// Coordinates outside the board read as empty, so a caller may probe past an edge. The bounds test
// must come first: with width 4, x = 4 on row 0 would otherwise read index 4, the first cell of
// row 1.
bool SagaBoardLayout::IsFilled(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return false;
    return _filledCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(_width)];
}

bool SagaBoardLayout::TryCreate(int width, int height, const std::vector<bool>* filledCells,
                                std::optional<SagaBoardLayout>& layout) {
    // Cleared before any check, so a failed call never leaves an earlier layout behind.
    layout.reset();
    if (width <= 0 || height <= 0) {
        TavrixLog::ErrorLog(fmt::format("Saga board layout size must be positive. Width: {0}, Height: {1}", width, height),
                            LOG_CATEGORY);
        return false;
    }
    // Counted in 64 bits: a damaged size must not wrap into a length that happens to match.
    const int64_t expected = static_cast<int64_t>(width) * static_cast<int64_t>(height);
    // A null array is logged as a count of 0.
    const int64_t actual = filledCells != nullptr ? static_cast<int64_t>(filledCells->size()) : 0;
    if (filledCells == nullptr || actual != expected) {
        TavrixLog::ErrorLog(fmt::format("Saga board filled cell count must equal {0}. Got: {1}", expected, actual), LOG_CATEGORY);
        return false;
    }
    layout.emplace(SagaBoardLayout(width, height, *filledCells));
    return true;
}

// Rows are split at commas, the first being y = 0, and only '-' marks an empty cell; a space
// counts as filled. With width 3 and height 2, "AB,-CDE" fills indices 0, 1, 4 and 5: the short
// row ends in an empty cell and the surplus E is dropped.
bool SagaBoardLayout::TryCreateFromLevelData(const LevelData* levelData, std::optional<SagaBoardLayout>& layout) {
    layout.reset();
    if (levelData == nullptr) {
        TavrixLog::ErrorLog("Saga board layout requires level data.", LOG_CATEGORY);
        return false;
    }
    const int width = levelData->Width;
    const int height = levelData->Height;
    // Checked ahead of TryCreate so that the log names the level, and because a negative size cast
    // to size_t below would ask for an enormous array.
    if (width <= 0 || height <= 0) {
        TavrixLog::ErrorLog(fmt::format("Saga board layout size must be positive. Level id: {0}, Width: {1}, Height: {2}",
                                        levelData->Id, width, height),
                            LOG_CATEGORY);
        return false;
    }
    if (levelData->Letters.empty()) {
        TavrixLog::ErrorLog(fmt::format("Saga board layout requires letter rows. Level id: {0}", levelData->Id), LOG_CATEGORY);
        return false;
    }
    // A damaged file may claim a size far beyond its rows; refuse it before allocating.
    if (static_cast<int64_t>(width) * static_cast<int64_t>(height) > MAX_CELLS) {
        TavrixLog::ErrorLog(fmt::format("Saga board layout size is too large. Level id: {0}, Width: {1}, Height: {2}",
                                        levelData->Id, width, height),
                            LOG_CATEGORY);
        return false;
    }

    std::vector<bool> filled(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    const std::u16string& text = levelData->Letters;
    size_t start = 0;
    for (int y = 0; y < height; ++y) {
        size_t end = text.find(u',', start);
        if (end == std::u16string::npos) end = text.size();
        const size_t length = end - start;
        for (size_t x = 0; x < length && x < static_cast<size_t>(width); ++x) {
            if (text[start + x] != u'-') filled[x + static_cast<size_t>(y) * static_cast<size_t>(width)] = true;
        }
        // The text has run out; rows not reached stay empty. Rows beyond the height are ignored.
        if (end == text.size()) break;
        start = end + 1;
    }
    return TryCreate(width, height, &filled, layout);
}

// The longest row sets the width, and shorter rows are padded with empty cells on the right. Both
// emptyChar and white space leave a cell empty.
bool SagaBoardLayout::TryCreateFromRows(const std::vector<std::u16string>& rows, char16_t emptyChar,
                                        std::optional<SagaBoardLayout>& layout) {
    layout.reset();
    if (rows.empty()) {
        TavrixLog::ErrorLog("Saga board layout requires at least one row.", LOG_CATEGORY);
        return false;
    }
    size_t longest = 0;
    for (const auto& row : rows) longest = std::max(longest, row.size());
    if (longest == 0) {
        TavrixLog::ErrorLog("Saga board layout rows are empty.", LOG_CATEGORY);
        return false;
    }
    // Each side is limited before multiplying, so an oversized length cannot overflow the product
    // and slip under the limit.
    if (longest > static_cast<size_t>(MAX_CELLS) || rows.size() > static_cast<size_t>(MAX_CELLS) ||
        static_cast<int64_t>(longest) * static_cast<int64_t>(rows.size()) > MAX_CELLS) {
        TavrixLog::ErrorLog(fmt::format("Saga board layout size is too large. Width: {0}, Height: {1}", longest, rows.size()),
                            LOG_CATEGORY);
        return false;
    }
    const int width = static_cast<int>(longest);
    const int height = static_cast<int>(rows.size());
    std::vector<bool> filled(static_cast<size_t>(width) * static_cast<size_t>(height), false);
    for (int r = 0; r < height; ++r) {
        const std::u16string& row = rows[static_cast<size_t>(r)];
        // With three rows, row 0 lands on y = 2 and row 2 on y = 0.
        const size_t y = static_cast<size_t>(height - 1 - r);  // the top row comes first
        for (size_t x = 0; x < row.size(); ++x) {
            const char16_t c = row[x];
            if (c != emptyChar && !IsWhiteSpace(c)) filled[x + y * static_cast<size_t>(width)] = true;
        }
    }
    return TryCreate(width, height, &filled, layout);
}
