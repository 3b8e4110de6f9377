/*
 * Names the shadow shapes that the board's Build turns into strips.
 */
#pragma once
#include <cstdint>

enum class SagaBoardShadowType : int32_t {
    Edge = 0,
    OuterCorner = 1,
    InnerCorner = 2,
};
