/*
 * Draws pseudo-random numbers from one process-wide state, seeded by the system's random device on
 * first use, which every helper advances by one NextUInt step, except an int range with nothing to
 * choose from.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

struct XorShift128 {
    uint32_t x, y, z, w;
};

XorShift128 SeedState(uint32_t seed) {
    // Spread the seed over four words (an LCG step each) so nearby seeds diverge at once.
    XorShift128 s{};
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;
    return s;
}

XorShift128& State() {
    static XorShift128 state = SeedState(std::random_device{}());
    return state;
}

}  // namespace

void Random::InitState(uint32_t seed) { State() = SeedState(seed); }

uint32_t Random::NextUInt() {
    XorShift128& s = State();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

// Keeps 23 bits, which a float holds exactly, so the top value 0x7FFFFF divides to exactly 1.
float Random::Value() { return static_cast<float>(NextUInt() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the full int range spans 4294967295, which overflows int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

}  // namespace engine
