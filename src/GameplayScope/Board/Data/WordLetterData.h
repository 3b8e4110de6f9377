#pragma once
#include <cstdint>

// The record behind one letter tile. UsageCount 0 or less means the tile is broken.
struct WordLetterData {
    char16_t Letter = u'\0';  // exactly as in the level's letter row
    int32_t UsageCount = 0;
};
