#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"

#include <deque>
#include <mutex>
#include <thread>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

namespace {

struct DispatcherState {
    std::mutex mutex;  // guards the queue only; never held while an action runs
    std::deque<std::function<void()>> executionQueue;
    engine::WeakRef<TavrixMainThreadDispatcher> instance;  // main thread only
    std::thread::id mainThreadId;                          // written once, before other threads
};

DispatcherState& S() {
    static DispatcherState* state = new DispatcherState;
    return *state;
}

}  // namespace

void TavrixMainThreadDispatcher::Initialize() {
    DispatcherState& s = S();
    if (s.instance.IsAlive()) return;
    s.mainThreadId = std::this_thread::get_id();
    engine::GameObject& object = engine::GameObject::Create("TavrixMainThreadDispatcher");
    engine::GameObject::DontDestroyOnLoad(object);
    s.instance.Reset(&object.AddComponent<TavrixMainThreadDispatcher>());
}

bool TavrixMainThreadDispatcher::Exists() {
    DispatcherState& s = S();
    return std::this_thread::get_id() == s.mainThreadId && s.instance.IsAlive();
}

void TavrixMainThreadDispatcher::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    DispatcherState& s = S();
    // The weak reference is only read on the main thread, which the id test makes sure of.
    if (std::this_thread::get_id() == s.mainThreadId && s.instance.IsAlive()) {
        action();
        return;
    }
    std::lock_guard lock(s.mutex);
    s.executionQueue.push_back(std::move(action));
}

void TavrixMainThreadDispatcher::Drain() {
    DispatcherState& s = S();
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(s.mutex);
            if (s.executionQueue.empty()) return;
            action = std::move(s.executionQueue.front());
            s.executionQueue.pop_front();
        }
        action();
    }
}

size_t TavrixMainThreadDispatcher::PendingCount() {
    std::lock_guard lock(S().mutex);
    return S().executionQueue.size();
}

void TavrixMainThreadDispatcher::ResetForTests() {
    DispatcherState& s = S();
    s.instance.Reset();
    s.mainThreadId = {};
    std::lock_guard lock(s.mutex);
    s.executionQueue.clear();
}

void TavrixMainThreadDispatcher::Update() { Drain(); }

// The engine's quitting event: the log closes its file cleanly.
void TavrixMainThreadDispatcher::OnApplicationQuit() { TavrixLog::Shutdown(); }
