/*
 * Seeds a Mersenne Twister from the steady clock, or from the fixed seed if one is set, and maps
 * its raw 32-bit values to integer ranges and fractions.
 */
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"

#include <chrono>

namespace {
std::optional<uint32_t> g_fixedSeed;

uint32_t ClockSeed() {
    if (g_fixedSeed) return *g_fixedSeed;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}
}  // namespace

LeaderboardRandom::LeaderboardRandom() : _engine(ClockSeed()) {}

void LeaderboardRandom::SetFixedSeedForTests(std::optional<uint32_t> seed) { g_fixedSeed = seed; }

int LeaderboardRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping keeps draws the same on every standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply and shift scales the raw value to the span: for Next(10, 16), raw 2147483648 times
    // 6, shifted by 32, is 3, giving 13.
    const uint64_t draw = (static_cast<uint64_t>(_engine()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw));
}

double LeaderboardRandom::NextDouble() { return static_cast<double>(_engine()) / 4294967296.0; }
