/*
 * Names the looks of a letter tile, with explicit integer values.
 */
#pragma once
#include <cstdint>

enum class WordLetterState : int32_t {
    Default = 0,
    Selected = 1,
    Correct = 2,
    Found = 3,
    Fail = 4,
};
