#pragma once
#include <optional>
#include <string>

#include "ResourcesScope/Data/LevelData.h"

// Small queries on a level record. A null level or null word list gives false or 0.
class LevelDataExtensions {
public:
    static constexpr char16_t EMPTY_CELL_CHARACTER = u'-';

    // ---- limits a level must keep to ----
    // Levels arrive by download, so each bound below keeps a hostile file from costing more
    // than the game can pay in a frame. Shipped levels stay far inside them (7 x 7 boards, at
    // most a dozen target words, a few hundred paths).
    //
    // The largest board side the layout can show: at its smallest cell scale (0.34) twenty rows
    // fill the saga grid area and twenty columns the screen width. Checked on reading.
    static constexpr int32_t MAX_BOARD_SIDE = 20;
    // Target words a level may list. Each collect walks the remaining words' paths, so this
    // and the path bounds together bound a collect. Checked on reading.
    static constexpr int32_t MAX_TARGET_WORDS = 64;
    // Ways one target word, and all target words together, may be spelled on the board. Only
    // the path search can count them, so the reader does not check them: the level checker
    // refuses a level past them, and the game, meeting one anyway, keeps a word's first paths
    // in discovery order up to the bound and plays on (the board stays solvable).
    static constexpr int32_t MAX_PATHS_PER_WORD = 2048;
    static constexpr int32_t MAX_PATHS_PER_LEVEL = 65'536;

    // Why a decoded level can never be played or won, or lies past the limits above (a size
    // outside 1 .. MAX_BOARD_SIDE, no tile, no target word, an empty one or more than
    // MAX_TARGET_WORDS, an obstacle list that cannot be set up), or none.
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
