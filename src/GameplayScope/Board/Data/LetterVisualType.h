#pragma once
#include <cstdint>

// The tile material of a level; the value is also the index of the active material set
// (type n uses set n - 1), 0 meaning the regular coloured look.
enum class LetterVisualType : int32_t {
    Default = 0,
    Wood = 1,
    Sand = 2,
    Stone = 3,
    Ice = 4,
    Grass = 5,
    CottonCandy = 6,
    Oyster = 7,
    Melon = 8,
    Pillow = 9,
    Soap = 10,
    Pumpkin = 11,
};
