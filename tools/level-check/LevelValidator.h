#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "ResourcesScope/Data/LevelData.h"

// Checks one level file against the file format and the board rules, using the game's own
// reader and word-path engine. A problem is one line a content author can act on.
class LevelValidator {
public:
    struct Result {
        std::vector<std::string> Problems;
        std::unique_ptr<LevelData> Level;  // the decoded level; null when it could not be read
    };

    // expectedId: the id the file's name or list gives it, checked against "id".
    static Result Validate(std::span<const uint8_t> bytes, std::optional<int> expectedId);

    // The level can be won: whatever tiles the breaking rules keep, some order of collecting
    // opens every curtain (words outside all closed curtains, or whose every path's curtains
    // are open, are the ones surely collectable). Empty when it can; else why not.
    static std::optional<std::string> CheckCurtainsCanOpen(const LevelData& level);

    // Plays the level through with the game's rules and the given draws of the shared random
    // source, collecting at each step the first (or last) pending word that has a live path
    // outside the closed curtains. Empty when the level was won; else where it got stuck.
    static std::optional<std::string> PlayThrough(const LevelData& level, uint32_t seed, bool lastWordFirst);

    // The letter cells of the level, row by row from the first row, left to right.
    static std::vector<Vorel2Int> BoardCells(const LevelData& level);
};
