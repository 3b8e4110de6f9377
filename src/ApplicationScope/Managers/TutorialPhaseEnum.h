#pragma once
#include <cstdint>

// Stored phase of a one-step tutorial; only moves forward.
enum class TutorialPhaseEnum : int32_t {
    NotStarted = 0,
    InProgress = 1,
    Completed = 2,
};
