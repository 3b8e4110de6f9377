#pragma once
#include <cstdint>

// The judgement of a finished selection.
enum class CollectResult : int32_t {
    Invalid = 0,             // neither a target nor an extra word
    Collected = 1,           // a target word, found now
    ExtraWordCollected = 2,  // an extra word, found now
    AlreadyFound = 3,        // a target or extra word found before
};
