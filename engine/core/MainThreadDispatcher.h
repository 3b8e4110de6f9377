#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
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

    // ---- answers promised by other threads ----
    // Held by a thread that is about to enqueue an answer (a service replying on its own thread,
    // at once on a phone); released when it is destroyed, after the Enqueue. Move-only.
    class Promise {
    public:
        Promise() = default;
        Promise(Promise&& other) noexcept : _id(other._id) { other._id = 0; }
        Promise& operator=(Promise&& other) noexcept;
        Promise(const Promise&) = delete;
        Promise& operator=(const Promise&) = delete;
        ~Promise() { Release(); }
        void Release();  // thread-safe; idempotent

    private:
        friend class MainThreadDispatcher;
        explicit Promise(uint64_t id) : _id(id) {}
        uint64_t _id = 0;
    };
    // Thread-safe.
    [[nodiscard]] static Promise PromiseAnswer();
    static size_t PromisedCount();  // thread-safe; overdue ones included
    // Blocks until every promise is released; one held longer than `overdue` since it was made
    // is given up on (logged once) and no longer waited for. A run on a fixed-step clock calls
    // it before each frame, so an answer that comes at once on a phone lands in the same frame
    // however loaded the machine is. Returns false when some promise was given up on.
    static bool AwaitPromised(std::chrono::milliseconds overdue);
};

}  // namespace engine
