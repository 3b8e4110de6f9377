/*
 * Turns the mask of covered neighbours around a cell into the piece, offset and scale that draw
 * it. GetRule answers exactly the masks that IsEndpointMask and IsCornerMask accept, so a caller
 * can test with those first and avoid the throw.
 */
#include "GameplayScope/Board/Obstacles/CurtainTileLookup.h"

#include <stdexcept>

#include <fmt/format.h>

CurtainTileRule CurtainTileLookup::GetRule(int neighborMask) {
    using T = CurtainTileType;
    switch (neighborMask) {
        case 1: return {T::VerticalEndBottom, {0.0f, 0.047f}, {1.0f, 1.0f}};
        case 2: return {T::HorizontalEnd, {0.0417f, 0.0f}, {1.0f, 1.0f}};
        // 3 is north 1 plus east 2. Mask 9, north 1 plus west 8, shares this piece with the offset
        // and the scale negated in x.
        case 3: return {T::CornerBottom, {0.114f, 0.0595f}, {-1.0f, 1.0f}};
        case 4: return {T::VerticalEndTop, {0.0f, -0.046f}, {1.0f, 1.0f}};
        case 6: return {T::CornerTop, {0.1132813f, -0.134f}, {-1.0f, 1.0f}};
        case 8: return {T::HorizontalEnd, {-0.0417f, 0.0f}, {-1.0f, 1.0f}};
        case 9: return {T::CornerBottom, {-0.114f, 0.0595f}, {1.0f, 1.0f}};
        case 12: return {T::CornerTop, {-0.1132813f, -0.134f}, {1.0f, 1.0f}};
        default: break;
    }
    throw std::out_of_range(
        fmt::format("Curtain tile rule requires an endpoint or corner mask. (Parameter 'neighborMask')\nActual value was {0}.",
                    neighborMask));
}

bool CurtainTileLookup::IsEndpointMask(int neighborMask) {
    return neighborMask == 1 || neighborMask == 2 || neighborMask == 4 || neighborMask == 8;
}

bool CurtainTileLookup::IsCornerMask(int neighborMask) {
    return neighborMask == 3 || neighborMask == 6 || neighborMask == 9 || neighborMask == 12;
}

// 5 is north 1 plus south 4, and 10 is east 2 plus west 8.
bool CurtainTileLookup::IsStraightMask(int neighborMask) { return neighborMask == 5 || neighborMask == 10; }
