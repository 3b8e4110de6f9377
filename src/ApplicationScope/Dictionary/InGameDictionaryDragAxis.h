#pragma once
#include <cstdint>

// The axis a drag on a dictionary page has locked to.
enum class InGameDictionaryDragAxis : uint8_t { None = 0, Horizontal = 1, Vertical = 2 };
