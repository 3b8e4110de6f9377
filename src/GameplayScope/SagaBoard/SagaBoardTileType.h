/*
 * Names the background shapes, each standing for a set of quarters.
 */
#pragma once
#include <cstdint>

enum class SagaBoardTileType : int32_t {
    Full = 0,
    Edge = 1,
    OuterCorner = 2,
    InnerCorner = 3,
    Diagonal = 4,
};
