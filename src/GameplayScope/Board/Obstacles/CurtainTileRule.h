#pragma once
#include "GameplayScope/Board/Obstacles/CurtainTileType.h"
#include "engine/scene/Vector2.h"

// How one curtain piece is drawn: which piece, its offset in reference-cell units and its scale
// (x = -1 mirrors the piece horizontally).
class CurtainTileRule {
public:
    constexpr CurtainTileRule(CurtainTileType tileType, engine::Vector2 positionOffset, engine::Vector2 scale)
        : _tileType(tileType), _positionOffset(positionOffset), _scale(scale) {}

    constexpr CurtainTileType TileType() const { return _tileType; }
    constexpr engine::Vector2 PositionOffset() const { return _positionOffset; }
    constexpr engine::Vector2 Scale() const { return _scale; }

private:
    CurtainTileType _tileType;
    engine::Vector2 _positionOffset;
    engine::Vector2 _scale;
};
