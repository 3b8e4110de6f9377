#include "engine/core/MainThreadDispatcher.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/EngineLog.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

// Function-local so Enqueue from a static initialiser on another thread is still safe.
Queue& GetQueue() {
    static Queue queue;
    return queue;
}

std::atomic<std::thread::id>& MainThreadId() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

// Taken during static initialisation, which runs on the thread that starts the process.
[[maybe_unused]] const bool g_mainThreadCaptured = (MainThreadId(), true);

}  // namespace

bool MainThreadDispatcher::IsMainThread() { return MainThreadId().load() == std::this_thread::get_id(); }

void MainThreadDispatcher::BindToCurrentThread() { MainThreadId().store(std::this_thread::get_id()); }

void MainThreadDispatcher::Enqueue(std::function<void()> callback) {
    if (!callback) return;
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(callback));
}

void MainThreadDispatcher::RunPending() {
    Queue& q = GetQueue();
    std::vector<std::function<void()>> batch;
    {
        // Swap out under the lock and run without it, so callbacks may enqueue (next frame).
        std::lock_guard lock(q.mutex);
        batch.swap(q.pending);
    }
    for (auto& callback : batch) {
        try {
            callback();
        } catch (const std::exception& e) {
            EngineLog(EngineLogLevel::Exception, std::string("MainThreadDispatcher: callback threw: ") + e.what());
        } catch (...) {
            EngineLog(EngineLogLevel::Exception, "MainThreadDispatcher: callback threw a non-standard exception");
        }
    }
}

size_t MainThreadDispatcher::PendingCount() {
    Queue& q = GetQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThreadDispatcher::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        Queue& q = GetQueue();
        std::lock_guard lock(q.mutex);
        dropped.swap(q.pending);
    }
    // Destroyed outside the lock: a captured object's destructor may enqueue.
}

}  // namespace engine
