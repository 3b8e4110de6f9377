/*
 * Checks that callbacks guarded by a LifetimeToken, and watches taken from it, go dead once the
 * token is renewed or destroyed, although they outlive it.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/LifetimeToken.h"

using engine::LifetimeToken;

TEST(LifetimeToken, GuardedCallbacksRunOnlyDuringTheLifetimeThatMadeThem) {
    int calls = 0;
    std::function<void(int)> early;
    std::function<void(int)> late;
    LifetimeToken::Watch watch;
    {
        LifetimeToken token;
        early = token.Guard([&](int n) { calls += n; });
        watch = token.GetWatch();
        early(1);
        token.Renew();  // e.g. the owner reset
        early(10);
        EXPECT_FALSE(watch.IsAlive());
        late = token.Guard([&](int n) { calls += n; });
        watch = token.GetWatch();
        late(100);
    }
    late(1000);  // the owner is gone
    // Only 1 and 100 count: 10 came after the renewal, 1000 after destruction.
    EXPECT_EQ(calls, 101);
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_FALSE(LifetimeToken::Watch().IsAlive());
}
