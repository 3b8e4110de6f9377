#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"

// One covered cell of an obstacle as the level file writes it: column X, row Y.
struct ObstacleCellData {
    int32_t X = 0;
    int32_t Y = 0;

    Vorel2Int ToIndex() const { return Vorel2Int(X, Y); }
};
