#pragma once
#include <optional>

namespace engine::net {

// Whether the device has any network at all (an interface that is up, not loopback). This is
// the operating system's cheap answer, not a test of the internet: callers that must know
// probe with a request. Main thread or any thread.
class NetworkStatus {
public:
    static bool IsReachable();
    // Tests and the debug options pretend a state; nullopt returns to the real one.
    static void SetSimulated(std::optional<bool> reachable);
};

}  // namespace engine::net
