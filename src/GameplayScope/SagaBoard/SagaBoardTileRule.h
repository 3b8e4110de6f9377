#pragma once
#include "GameplayScope/SagaBoard/SagaBoardTileType.h"

// The background piece of one board corner and its turn about z, in degrees.
struct SagaBoardTileRule {
    SagaBoardTileType TileType = SagaBoardTileType::Full;
    float RotationZ = 0.0f;

    constexpr SagaBoardTileRule() = default;
    constexpr SagaBoardTileRule(SagaBoardTileType tileType, float rotationZ) : TileType(tileType), RotationZ(rotationZ) {}
    constexpr bool operator==(const SagaBoardTileRule&) const = default;
};
