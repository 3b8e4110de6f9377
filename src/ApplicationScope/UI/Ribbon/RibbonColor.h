/*
 * Names the ribbon colours, which select a sprite pair.
 */
#pragma once
#include <cstdint>

enum class RibbonColor : int32_t { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4 };
