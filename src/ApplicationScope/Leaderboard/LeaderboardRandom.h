#pragma once
#include <cstdint>
#include <optional>
#include <random>

// The tournament's pseudo-random generator: seeded from the clock unless a seed is given (tests).
// Next(a, b) is uniform in [a, b); NextDouble in [0, 1).
class LeaderboardRandom {
public:
    LeaderboardRandom();
    explicit LeaderboardRandom(uint32_t seed) : _engine(seed) {}

    int Next(int maxExclusive) { return Next(0, maxExclusive); }
    int Next(int minInclusive, int maxExclusive);  // min when max <= min
    double NextDouble();

    // Seeds every generator made without a seed from now on; none returns to the clock (tests).
    static void SetFixedSeedForTests(std::optional<uint32_t> seed);

private:
    std::mt19937 _engine;
};
