#pragma once
#include <cstdint>

// The drawn pieces of a curtain.
enum class CurtainTileType : int32_t {
    CornerBottom = 0,
    CornerTop = 1,
    HorizontalEnd = 2,
    HorizontalStraight = 3,
    VerticalEndBottom = 4,
    VerticalStraight = 5,
    VerticalEndTop = 6,
};
