/*
 * Keeps the analytics listeners in an immutable list behind an atomic pointer and calls them when
 * an event is requested. Adding and removing go through Update, which edits a copy and swaps it
 * in, while SendAnalyticsEvent walks the list it loaded.
 */
#include "TavrixSDK/Core/TavrixSdkEvents.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Listener {
    uint64_t id;
    TavrixSdkEvents::AnalyticsListener fn;
};
using ListenerList = std::vector<Listener>;

// Copy on write: adding and removing swap in a new list, raising reads the list once.
std::atomic<std::shared_ptr<const ListenerList>> g_listeners{std::make_shared<const ListenerList>()};
std::atomic<uint64_t> g_nextId{1};

template <typename Edit>
void Update(Edit edit) {
    auto current = g_listeners.load();
    for (;;) {
        auto next = std::make_shared<ListenerList>(*current);
        edit(*next);
        std::shared_ptr<const ListenerList> replacement = std::move(next);
        // A failed exchange reloads current, so the edit runs again on the newer list and no other
        // thread's change is lost. The edit must therefore be repeatable.
        if (g_listeners.compare_exchange_weak(current, replacement)) return;
    }
}

}  // namespace

uint64_t TavrixSdkEvents::AddAnalyticsEventRequestedListener(AnalyticsListener listener) {
    const uint64_t id = g_nextId++;
    if (!listener) return id;
    Update([&](ListenerList& list) { list.push_back({id, listener}); });
    return id;
}

void TavrixSdkEvents::RemoveAnalyticsEventRequestedListener(uint64_t id) {
    Update([&](ListenerList& list) { std::erase_if(list, [&](const Listener& l) { return l.id == id; }); });
}

size_t TavrixSdkEvents::AnalyticsEventRequestedListenerCount() { return g_listeners.load()->size(); }

void TavrixSdkEvents::SendAnalyticsEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    // This snapshot keeps the old list alive, so a listener removed during the loop may still be
    // called.
    const auto listeners = g_listeners.load();
    for (const Listener& l : *listeners) l.fn(eventName, parameters);
}

void TavrixSdkEvents::ClearForTests() { g_listeners.store(std::make_shared<const ListenerList>()); }
