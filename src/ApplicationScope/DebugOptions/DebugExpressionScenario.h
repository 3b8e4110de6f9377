#pragma once
#include <cstdint>

// Ready-made praises offered by the development-build options.
enum class DebugExpressionScenario : int32_t {
    ComebackNice = 0,
    LongestGreat = 1,
    LongestPerfect = 2,
    LongestFantastic = 3,
    RareHardGreat = 4,
    RareHardPerfect = 5,
    RareHardFantastic = 6,
    RareHardIncredible = 7,
    WinningWord = 8,
};
