/*
 * Pins calendar conversion, a hand-driven clock and the seeded random generator to exact results.
 * ScopedClock makes the manual clock the one that Clock::Current() returns. Random keeps shared
 * state, so seeding it again replays the same draws.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/loop/Clock.h"

using namespace engine;

TEST(Clock, CivilConversionsRoundTripAcrossLeapYearsAnd2038) {
    struct Case {
        DateTime dt;
        int64_t seconds;
        int dayOfWeek;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0, 0}, 0, 4},
        {{2000, 2, 29, 12, 0, 0, 0}, 951825600, 2},
        {{2038, 1, 19, 3, 14, 8, 0}, 2147483648LL, 2},
        {{2026, 12, 26, 23, 59, 59, 0}, 1798329599LL, 6},
        {{1969, 12, 31, 23, 59, 59, 0}, -1, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnixSecondsFromDateTime(c.dt), c.seconds);
        EXPECT_EQ(DateTimeFromUnixSeconds(c.seconds), c.dt);
        EXPECT_EQ(c.dt.DayOfWeek(), c.dayOfWeek);
    }
}

TEST(Clock, ManualClockFollowsADaylightSavingChange) {
    ManualClock clock(0, 3600);
    ScopedClock scoped(clock);
    // The offset switches at UTC second 1000: second 999 gives 999 + 3600 = 4599, the next one
    // 1000 + 7200 = 8200.
    clock.SetOffsetChange(1000, 7200);
    clock.SetUtcMilliseconds(999'000);
    EXPECT_EQ(Clock::Current().LocalNowSeconds(), 999 + 3600);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(Clock::Current().LocalNowSeconds(), 1000 + 7200);
    clock.SetLocal({1970, 1, 2, 0, 0, 0, 0});
    EXPECT_EQ(clock.LocalNow(), (DateTime{1970, 1, 2, 0, 0, 0, 0}));
}

TEST(Random, SameSeedGivesSameDrawsAndRangesHold) {
    Random::InitState(42);
    int a[8];
    for (int& v : a) v = Random::Range(0, 5);
    Random::InitState(42);
    for (int v : a) EXPECT_EQ(Random::Range(0, 5), v);
    for (int i = 0; i < 1000; ++i) {
        // Integer ranges exclude the upper bound, so this draws -3 to 2; the float range may
        // return its maximum.
        int v = Random::Range(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 3);
        float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
}
