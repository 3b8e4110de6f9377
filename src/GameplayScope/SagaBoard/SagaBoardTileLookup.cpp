#include "GameplayScope/SagaBoard/SagaBoardTileLookup.h"

#include <array>

namespace {

using Tile = SagaBoardTileType;
using Shadow = SagaBoardShadowType;

// Indexed by mask; entry 0 (no filled cell) is never handed out.
constexpr std::array<SagaBoardTileRule, 16> TILE_RULES{{
    {Tile::Full, 0.0f},
    {Tile::OuterCorner, 0.0f},    // 1  bottom right
    {Tile::OuterCorner, 270.0f},  // 2  bottom left
    {Tile::Edge, 0.0f},           // 3  bottom left, bottom right
    {Tile::OuterCorner, 90.0f},   // 4  top right
    {Tile::Edge, 90.0f},          // 5  top right, bottom right
    {Tile::Diagonal, 270.0f},     // 6  top right, bottom left
    {Tile::InnerCorner, 90.0f},   // 7  all but top left
    {Tile::OuterCorner, 180.0f},  // 8  top left
    {Tile::Diagonal, 0.0f},       // 9  top left, bottom right
    {Tile::Edge, 270.0f},         // 10 top left, bottom left
    {Tile::InnerCorner, 0.0f},    // 11 all but top right
    {Tile::Edge, 180.0f},         // 12 top left, top right
    {Tile::InnerCorner, 180.0f},  // 13 all but bottom left
    {Tile::InnerCorner, 270.0f},  // 14 all but bottom right
    {Tile::Full, 0.0f},           // 15 all four
}};

}  // namespace

int SagaBoardTileLookup::GetNeighborMask(const SagaBoardLayout& layout, int cornerX, int cornerY) {
    int mask = 0;
    if (layout.IsFilled(cornerX - 1, cornerY)) mask |= FILLED_TOP_LEFT;
    if (layout.IsFilled(cornerX, cornerY)) mask |= FILLED_TOP_RIGHT;
    if (layout.IsFilled(cornerX - 1, cornerY - 1)) mask |= FILLED_BOTTOM_LEFT;
    if (layout.IsFilled(cornerX, cornerY - 1)) mask |= FILLED_BOTTOM_RIGHT;
    return mask;
}

bool SagaBoardTileLookup::TryGetTileRule(int neighborMask, SagaBoardTileRule& rule) {
    if (neighborMask < 1 || neighborMask > 15) {
        rule = SagaBoardTileRule(Tile::Full, 0.0f);
        return false;
    }
    rule = TILE_RULES[static_cast<size_t>(neighborMask)];
    return true;
}

bool SagaBoardTileLookup::TryGetShadowRule(int neighborMask, SagaBoardShadowRule& rule) {
    // Filled above, open below: under a bottom edge, an outer bottom corner or an inner corner
    // open at the bottom.
    switch (neighborMask) {
        case 4: rule = {Shadow::OuterCorner, true}; return true;
        case 6: rule = {Shadow::InnerCorner, false}; return true;
        case 8: rule = {Shadow::OuterCorner, false}; return true;
        case 9: rule = {Shadow::InnerCorner, true}; return true;
        case 12: rule = {Shadow::Edge, false}; return true;
        case 13: rule = {Shadow::InnerCorner, true}; return true;
        case 14: rule = {Shadow::InnerCorner, false}; return true;
        default: rule = {Shadow::Edge, false}; return false;
    }
}
