/*
 * Tests where the service's random numbers come from and which values a range may give. Without a
 * seed the draws follow the engine's shared generator, so fixing that one fixes them; with the
 * same text seed two instances give the same sequence. Draws collects a run of numbers for
 * comparing such sequences.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Services/RandomService.h"
#include "engine/core/Random.h"

namespace {

std::vector<int> Draws(RandomService& random, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Next(0, 1000));
    return draws;
}

TEST(RandomServiceTest, UnseededDrawsFollowTheEnginesSharedGeneratorAndSeedsRepeat) {
    RandomService shared;
    engine::Random::InitState(42);
    const auto first = Draws(shared, 20);
    engine::Random::InitState(42);
    EXPECT_EQ(Draws(shared, 20), first) << "tests pin the shared generator";

    RandomService a;
    RandomService b;
    a.SetSeed("saga-week-3");
    b.SetSeed("saga-week-3");
    EXPECT_EQ(a.HashCode(), b.HashCode());
    EXPECT_EQ(Draws(a, 20), Draws(b, 20));
}

TEST(RandomServiceTest, RangesAreHalfOpenAndResetKeepsTheSeeding) {
    for (bool seeded : {false, true}) {
        RandomService random(seeded);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Next(-2, 3);
            ASSERT_GE(v, -2);
            ASSERT_LT(v, 3);
            seen.insert(v);
            const float f = random.NextFloat(1.5f, 2.5f);
            ASSERT_GE(f, 1.5f);
            ASSERT_LE(f, 2.5f);
        }
        // The range from -2 up to but not including 3 has 5 values, and 2000 draws are ample to
        // meet them all, both ends included.
        EXPECT_EQ(seen.size(), 5u);
        EXPECT_EQ(random.Next(7, 7), 7);
        EXPECT_EQ(random.Next(7, 3), 7) << "an empty range gives its minimum";
        random.Reset();
        EXPECT_EQ(random.IsSeeded(), seeded);
    }
}

}  // namespace
