/*
 * Answers whether a network interface is usable, from a simulated state if one is set and
 * otherwise from the system's interface list, read afresh on each call.
 */
#include "engine/net/NetworkStatus.h"

#include <atomic>

#include <ifaddrs.h>
#include <net/if.h>

namespace engine::net {
namespace {

// -1 = real state, 0 = simulated offline, 1 = simulated online.
std::atomic<int> g_simulated{-1};

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: let the request decide
    bool up = false;
    for (ifaddrs* it = list; it != nullptr && !up; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        // An entry without an address does not count. The first match ends the loop, and the list
        // is freed either way.
        up = it->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

}  // namespace

bool NetworkStatus::IsReachable() {
    const int simulated = g_simulated.load();
    if (simulated >= 0) return simulated == 1;
    return AnyInterfaceUp();
}

void NetworkStatus::SetSimulated(std::optional<bool> reachable) {
    g_simulated.store(reachable.has_value() ? (*reachable ? 1 : 0) : -1);
}

}  // namespace engine::net
