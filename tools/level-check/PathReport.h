#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LevelData;

// What the game's word-path engine makes of a level, as JSON for content authors and tests.
class PathReport {
public:
    // {"id", "words": [{"word", "paths": [[{"x","y"}...]...]}], "usage_counts": [{"x","y","count"}]}
    // Paths in discovery order; counts for every board cell, row by row from the first row.
    static nlohmann::ordered_json Paths(const LevelData& level);

    // Collects the words in order with the shared random source seeded: for each word its
    // judgement ("collected", "extra_word", "already_found", "invalid"), the cells whose counts changed,
    // every cell's count, the broken cells and the curtains still closed afterwards.
    static nlohmann::ordered_json Collect(const LevelData& level, uint32_t seed, const std::vector<std::u16string>& words);
};
