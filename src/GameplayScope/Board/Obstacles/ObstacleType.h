/*
 * Numbers the obstacle kinds; the level JSON carries these values as "type".
 */
#pragma once
#include <cstdint>

enum class ObstacleType : int32_t {
    Curtain = 0,
};
