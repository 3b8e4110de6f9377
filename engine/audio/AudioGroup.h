#pragma once
#include <cstdint>

namespace engine {

// The mixer's channel groups; each has its own volume under the master volume.
enum class AudioGroup : uint8_t { Sfx = 0, Music = 1 };

}  // namespace engine
