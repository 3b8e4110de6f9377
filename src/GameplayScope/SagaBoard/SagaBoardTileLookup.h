#pragma once
#include "GameplayScope/SagaBoard/SagaBoardLayout.h"
#include "GameplayScope/SagaBoard/SagaBoardShadowRule.h"
#include "GameplayScope/SagaBoard/SagaBoardTileRule.h"

// Turns the four cells around a board corner into the background piece and, where the outline
// has filled cells above an open side below, the shadow piece for that corner.
// Corner (cx, cy) is the point shared by cells (cx-1, cy-1), (cx, cy-1), (cx-1, cy) and (cx, cy).
class SagaBoardTileLookup {
public:
    static constexpr int FILLED_TOP_LEFT = 8;      // (cx - 1, cy)
    static constexpr int FILLED_TOP_RIGHT = 4;     // (cx, cy)
    static constexpr int FILLED_BOTTOM_LEFT = 2;   // (cx - 1, cy - 1)
    static constexpr int FILLED_BOTTOM_RIGHT = 1;  // (cx, cy - 1)

    static int GetNeighborMask(const SagaBoardLayout& layout, int cornerX, int cornerY);
    // False, with the Full rule at 0 degrees, for mask 0 and any value outside 1 .. 15.
    static bool TryGetTileRule(int neighborMask, SagaBoardTileRule& rule);
    // False, with an unflipped Edge rule, for every mask without a shadow.
    static bool TryGetShadowRule(int neighborMask, SagaBoardShadowRule& rule);
};
