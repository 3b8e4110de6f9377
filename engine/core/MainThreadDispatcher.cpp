#include "engine/core/MainThreadDispatcher.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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

// Function-local so Enqueue from a static initialiser on another thread is still safe, and never
// destroyed: other threads enqueue and release their promises up to the process's exit, while
// the statics are already being torn down.
Queue& GetQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

std::atomic<std::thread::id>& MainThreadId() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

struct Promises {
    std::mutex mutex;
    std::condition_variable released;
    uint64_t nextId = 1;
    std::map<uint64_t, std::chrono::steady_clock::time_point> outstanding;  // id -> when made
    std::set<uint64_t> givenUp;
};

Promises& GetPromises() {
    static Promises* promises = new Promises;  // never destroyed, as the queue
    return *promises;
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

MainThreadDispatcher::Promise& MainThreadDispatcher::Promise::operator=(Promise&& other) noexcept {
    if (this != &other) {
        Release();
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void MainThreadDispatcher::Promise::Release() {
    if (_id == 0) return;
    Promises& p = GetPromises();
    {
        std::lock_guard lock(p.mutex);
        p.outstanding.erase(_id);
        p.givenUp.erase(_id);
    }
    _id = 0;
    p.released.notify_all();
}

MainThreadDispatcher::Promise MainThreadDispatcher::PromiseAnswer() {
    Promises& p = GetPromises();
    std::lock_guard lock(p.mutex);
    const uint64_t id = p.nextId++;
    p.outstanding.emplace(id, std::chrono::steady_clock::now());
    return Promise(id);
}

size_t MainThreadDispatcher::PromisedCount() {
    Promises& p = GetPromises();
    std::lock_guard lock(p.mutex);
    return p.outstanding.size();
}

bool MainThreadDispatcher::AwaitPromised(std::chrono::milliseconds overdue) {
    Promises& p = GetPromises();
    std::vector<uint64_t> newlyGivenUp;
    bool keptAll = true;
    {
        std::unique_lock lock(p.mutex);
        for (;;) {
            // The earliest moment a promise still waited for becomes overdue.
            std::optional<std::chrono::steady_clock::time_point> next;
            const auto now = std::chrono::steady_clock::now();
            for (const auto& [id, made] : p.outstanding) {
                if (p.givenUp.count(id) != 0) continue;
                if (now - made >= overdue) {
                    p.givenUp.insert(id);
                    newlyGivenUp.push_back(id);
                    continue;
                }
                if (!next || made + overdue < *next) next = made + overdue;
            }
            if (!next) break;
            p.released.wait_until(lock, *next);
        }
        keptAll = p.givenUp.empty();
    }
    for (uint64_t id : newlyGivenUp) {
        EngineLog(EngineLogLevel::Warning,
                  "MainThreadDispatcher: an answer promised by another thread is overdue; frames go on without it (" +
                      std::to_string(id) + ")");
    }
    return keptAll;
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
