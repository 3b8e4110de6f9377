/*
 * Exercises Event handlers, which stay subscribed only as long as the connection returned by
 * Subscribe lives and is not disconnected. One test lets a handler remove itself during Invoke,
 * the other lets one throw out of it. Both must end with no listeners left.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using namespace engine;

TEST(Event, ConnectionsUnsubscribeOnDestructionAndDuringInvoke) {
    Event<int> event;
    int sum = 0;
    {
        auto c = event.Subscribe([&](int v) { sum += v; });
        event.Invoke(2);
    }
    event.Invoke(5);
    EXPECT_EQ(sum, 2);

    // Declared first so that the handler can capture it by reference and disconnect itself.
    Event<int>::Connection self;
    self = event.Subscribe([&](int v) {
        sum += v;
        self.Disconnect();
    });
    event.Invoke(10);
    event.Invoke(10);
    EXPECT_EQ(sum, 12);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(Event, AThrowingHandlerLeavesTheEventFiringAndCompacting) {
    Event<int> event;
    int calls = 0;
    {
        auto thrower = event.Subscribe([](int) { throw std::runtime_error("handler failed"); });
        EXPECT_THROW(event.Invoke(1), std::runtime_error);
    }

    // A removed handler must be dropped at once (its captures released), both right after the
    // throw and after a later Invoke.
    for (int round = 0; round < 2; ++round) {
        auto held = std::make_shared<int>(0);
        auto c = event.Subscribe([held, &calls](int) { ++calls; });
        event.Invoke(2);
        c.Disconnect();
        // A count of one means the handler's captured copy is already destroyed.
        EXPECT_EQ(held.use_count(), 1) << "round " << round;
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.ListenerCount(), 0u);
}
