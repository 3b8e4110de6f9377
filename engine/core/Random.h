#pragma once
#include <cstdint>

namespace engine {

// The shared random source. The game never seeds it; tests call InitState to pin draws.
// The generator is xorshift128 with our own range mapping, so a seed gives the same draws on
// every compiler and platform (std distributions are implementation-defined).
class Random {
public:
    static void InitState(uint32_t seed);
    static uint32_t NextUInt();
    static float Value();  // [0, 1]
    static float Range(float minInclusive, float maxInclusive);
    static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
};

}  // namespace engine
