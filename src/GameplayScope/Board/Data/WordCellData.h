#pragma once
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Data/WordLetterData.h"

// The record of one letter cell. Its tile reads and writes LetterData in place, so a count
// changed through the tile is the cell's count.
struct WordCellData {
    Vorel2Int Index;  // X = column from the left, Y = row of the level's letter rows
    WordLetterData LetterData;
};
