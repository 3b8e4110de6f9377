#pragma once
// Between two frames on the fixed-step clock: drives the HTTP client until every request it has
// in flight is answered, except those the local host holds back on purpose (a route's delay).
// A frame there lasts no wall time, so a host that answers at once could answer any number of
// frames late on a loaded machine and a game-time limit would give up on it; a test or tool that
// steps frames calls this first and sees the answer when a phone would.
#include <chrono>

#include "engine/net/Http.h"
#include "tests/support/TestHttpServer.h"

namespace testsupport {

// False when requests were still in flight after `overdue` of wall time (a host that hangs).
inline bool AwaitHostReplies(const TestHttpServer& host, std::chrono::milliseconds overdue = std::chrono::seconds(30)) {
    const auto giveUp = std::chrono::steady_clock::now() + overdue;
    while (engine::net::Http::ActiveCount() > host.DelayingCount()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        engine::net::Http::WaitAndStep(10);
    }
    return true;
}

}  // namespace testsupport
