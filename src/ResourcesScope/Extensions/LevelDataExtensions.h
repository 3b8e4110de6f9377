#pragma once
#include <optional>
#include <string>

#include "ResourcesScope/Data/LevelData.h"

// Small queries on a level record. A null level or null word list gives false or 0.
class LevelDataExtensions {
public:
    static constexpr char16_t EMPTY_CELL_CHARACTER = u'-';
    // The largest board side the layout can show: at its smallest cell scale (0.34) twenty rows
    // fill the saga grid area and twenty columns the screen width.
    static constexpr int32_t MAX_BOARD_SIDE = 20;

    // Why a decoded level can never be played or won (a size outside 1 .. MAX_BOARD_SIDE, no
    // tile, no target word or an empty one, an obstacle list that cannot be set up), or none.
    static std::optional<std::string> FindUnplayableReason(const LevelData& level);

    // True with the tile's letter when (x, y) holds one. On a '-' position the letter is '-' and
    // the result false; otherwise a miss leaves the letter at u'\0'.
    static bool TryGetLetterAt(const LevelData* level, int x, int y, char16_t& letter);
    // Target words (of the given type only, when one is given).
    static int GetTargetWordCount(const LevelData* level, std::optional<WordType> type = std::nullopt);
    // Sum of the target words' lengths in UTF-16 characters, skipping empty words.
    static int GetTargetWordLetterCount(const LevelData* level, std::optional<WordType> type = std::nullopt);
    // True unless some target word has exactly 3 characters.
    static bool HasNoThreeLetterTargetWords(const LevelData* level);
};
