#pragma once
#include <cstdint>

// The state of a cell in saved level progress.
enum class CellType : int32_t {
    NotExist = 0,  // hidden
    Normal = 1,    // shown
};
