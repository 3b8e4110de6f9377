#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Moves work from other threads onto the main thread. Enqueue from any thread; the frame loop
// calls RunPending once a frame on the main thread.
class MainThreadDispatcher {
public:
    // Thread-safe. An empty function is ignored.
    static void Enqueue(std::function<void()> callback);
    // Main thread. Runs what was queued before the call, in order. Work queued while it runs
    // (also by the callbacks themselves) waits for the next call. A callback that throws is
    // logged through EngineLog and the rest still run.
    static void RunPending();
    static size_t PendingCount();  // thread-safe
    static void Clear();           // drops queued work (tests, shutdown)

    // The main thread is the one that started the process (static initialisation);
    // BindToCurrentThread re-points it, for hosts that run the frame loop elsewhere.
    static bool IsMainThread();  // thread-safe
    static void BindToCurrentThread();
};

}  // namespace engine
