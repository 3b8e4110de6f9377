/*
 * Judges whether a decoded level can be played and answers small questions about its letters and
 * target words. Nothing is cached or changed: the queries work on the record as it stands, so
 * their answers follow later edits to it.
 */
#include "ResourcesScope/Extensions/LevelDataExtensions.h"

#include <algorithm>

#include <fmt/format.h>

#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"

// The checks run in order and the first failure is the one reported. Width and Height are not
// compared with the rows in Letters; TryGetLetterAt copes with rows that are missing or short.
std::optional<std::string> LevelDataExtensions::FindUnplayableReason(const LevelData& level) {
    if (level.Width < 1 || level.Height < 1 || level.Width > MAX_BOARD_SIDE || level.Height > MAX_BOARD_SIDE) {
        return fmt::format("The board of {0} x {1} positions is outside 1 x 1 .. {2} x {2}.", level.Width, level.Height,
                           MAX_BOARD_SIDE);
    }
    // Commas only part the rows, so a text such as "--,--" counts as having no tile.
    const bool hasTile = std::any_of(level.Letters.begin(), level.Letters.end(),
                                     [](char16_t c) { return c != u',' && c != EMPTY_CELL_CHARACTER; });
    if (!hasTile) return std::string("The level has no letter tiles.");
    if (!level.TargetWords || level.TargetWords->empty()) return std::string("The level has no target words.");
    if (level.TargetWords->size() > static_cast<size_t>(MAX_TARGET_WORDS)) {
        return fmt::format("The level lists {0} target words, more than the {1} a level may have.", level.TargetWords->size(),
                           MAX_TARGET_WORDS);
    }
    for (const auto& entry : *level.TargetWords) {
        if (entry.Word.empty()) return std::string("The level has an empty target word.");
    }
    if (level.Obstacles) return CurtainObstacleData::FindObstacleListError(*level.Obstacles);
    return std::nullopt;
}

bool LevelDataExtensions::TryGetLetterAt(const LevelData* level, int x, int y, char16_t& letter) {
    letter = u'\0';
    if (level == nullptr || x < 0 || y < 0 || x >= level->Width || y >= level->Height || level->Letters.empty()) {
        return false;
    }
    // Walk to row y without splitting the whole text.
    const std::u16string& text = level->Letters;
    // With "AB,CD" and y = 1 the first comma is at 2, so start becomes 3 and x = 0 gives 'C'.
    // Running out of commas means that the text has fewer rows than Height.
    size_t start = 0;
    for (int row = 0; row < y; ++row) {
        const size_t comma = text.find(u',', start);
        if (comma == std::u16string::npos) return false;
        start = comma + 1;
    }
    size_t end = text.find(u',', start);
    if (end == std::u16string::npos) end = text.size();
    const size_t length = end - start;
    // A row may be shorter than Width, so x is checked again against the real row; otherwise the
    // index would run into the next row or past the text.
    if (length == 0 || static_cast<size_t>(x) >= length) return false;
    letter = text[start + static_cast<size_t>(x)];
    return letter != EMPTY_CELL_CHARACTER;
}

int LevelDataExtensions::GetTargetWordCount(const LevelData* level, std::optional<WordType> type) {
    if (level == nullptr || !level->TargetWords) return 0;
    if (!type) return static_cast<int>(level->TargetWords->size());
    int count = 0;
    for (const auto& entry : *level->TargetWords) count += entry.Type == *type ? 1 : 0;
    return count;
}

int LevelDataExtensions::GetTargetWordLetterCount(const LevelData* level, std::optional<WordType> type) {
    if (level == nullptr || !level->TargetWords) return 0;
    int count = 0;
    for (const auto& entry : *level->TargetWords) {
        if (entry.Word.empty() || (type && entry.Type != *type)) continue;
        count += static_cast<int>(entry.Word.size());
    }
    return count;
}

// Null input gives true here, since no three-letter word can be found in it, while the counting
// queries answer 0.
bool LevelDataExtensions::HasNoThreeLetterTargetWords(const LevelData* level) {
    if (level == nullptr || !level->TargetWords) return true;
    for (const auto& entry : *level->TargetWords) {
        if (entry.Word.size() == 3) return false;
    }
    return true;
}
