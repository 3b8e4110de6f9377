/*
 * Owns the one clock-seeded generator behind the array shuffles; reseeding it makes their later
 * order repeatable.
 */
#include "ApplicationScope/Extensions/ArrayExtensions.h"

#include <chrono>

std::mt19937& ArrayExtensions::Generator() {
    static std::mt19937 generator(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void ArrayExtensions::SeedForTests(uint32_t seed) { Generator().seed(seed); }
