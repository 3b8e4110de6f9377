#pragma once
#include <cstdint>

// The named curves of the shared curve table; the numbers are stored in the table's asset.
enum class AnimationCurveType : int32_t {
    SlowStartStop = 1,
    UCurve = 2,
    InSine = 3,
    InBack = 4,
    InQuad = 5,
    UIButtonBounce = 6,
    OutQuad = 7,
    BounceSingle = 8,
    OutBack = 9,
    LetterScaleCurve = 10,
    DefaultUIOpen = 11,
    DefaultUIClose = 12,
    DefaultUIFade = 13,
};
