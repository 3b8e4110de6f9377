/*
 * Names the platforms with fixed 32-bit values, Standalone being zero.
 */
#pragma once
#include <cstdint>

enum class Platform : int32_t { Standalone = 0, IOS = 1, Android = 2 };
