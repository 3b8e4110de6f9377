#pragma once
#include <cstdint>

// The kind of a level word. Files may hold other numbers: the reader keeps values below 0 and
// folds anything above Hard into Hard.
enum class WordType : int32_t {
    Normal = 0,
    Rare = 1,
    Hard = 2,
};
