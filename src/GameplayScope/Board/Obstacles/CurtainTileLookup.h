#pragma once
#include "GameplayScope/Board/Obstacles/CurtainTileRule.h"

// Which node piece a covered cell gets from the covered cells around it. A mask adds
// NeighborNorth (y + 1), NeighborEast (x + 1), NeighborSouth (y - 1) and NeighborWest (x - 1).
class CurtainTileLookup {
public:
    static constexpr int NeighborNorth = 1;
    static constexpr int NeighborEast = 2;
    static constexpr int NeighborSouth = 4;
    static constexpr int NeighborWest = 8;

    // The rule of an end or corner mask. Throws std::out_of_range for any other mask (a cell
    // inside a straight run, an isolated cell, a junction, or a value outside 0..15).
    static CurtainTileRule GetRule(int neighborMask);
    static bool IsEndpointMask(int neighborMask);
    static bool IsCornerMask(int neighborMask);
    static bool IsStraightMask(int neighborMask);
};
