/*
 * Records analytics calls as JSON in memory and in a file, and answers dependency checks with a
 * scripted status. The recording calls go through Receive; CheckAndFixDependencies then answers on
 * the calling thread, parks the callback for CompleteHeldCheck, or starts a thread. One mutex
 * guards the records, the script, the held callback and the thread list. It is released before
 * callbacks run and before threads are joined, since a callback may call the service again.
 */
#include "services/Analytics/LocalAnalyticsService.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "engine/core/MainThreadDispatcher.h"

namespace services {

namespace {
LocalAnalyticsService& StandIn() {
    static LocalAnalyticsService* service = [] {
        // Never destroyed, so the process's last events still reach it; the threads of its
        // checks are joined as the process exits, so none runs on into the statics' teardown.
        auto* made = new LocalAnalyticsService(ReceivedRecords::STAND_IN);
        // This only registers the handler: StandIn() runs inside it at exit, once the pointer is
        // set, and not within its own initialiser.
        std::atexit([] { StandIn().WaitForWorkers(); });
        return made;
    }();
    return *service;
}
std::atomic<IAnalyticsService*> g_current{nullptr};

nlohmann::json ToJson(const AnalyticsParameter& p) {
    // The visitor keeps the held type, so an int64_t 3 is written as the number 3 and a string "3"
    // as text.
    return std::visit([&](const auto& v) { return nlohmann::json{{"name", p.name}, {"value", v}}; }, p.value);
}
}  // namespace

IAnalyticsService& IAnalyticsService::Current() {
    IAnalyticsService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IAnalyticsService::SetCurrent(IAnalyticsService* service) { g_current = service; }

LocalAnalyticsService::LocalAnalyticsService(size_t keptRecords) : _file("analytics.jsonl"), _received(keptRecords) {}

// Destroying a joinable std::thread ends the process, so the threads are joined while the members
// they may use still exist.
LocalAnalyticsService::~LocalAnalyticsService() { WaitForWorkers(); }

void LocalAnalyticsService::Receive(nlohmann::json record) {
    {
        std::lock_guard lock(_mutex);
        _received.Add(record);
    }
    _file.Append(std::move(record));
}

void LocalAnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : parameters) list.push_back(ToJson(p));
    Receive({{"call", "log_event"}, {"name", std::string(name)}, {"parameters", std::move(list)}});
}

void LocalAnalyticsService::SetUserId(std::string_view userId) {
    Receive({{"call", "set_user_id"}, {"user_id", std::string(userId)}});
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    Receive({{"call", "set_user_property"}, {"name", std::string(name)}, {"value", std::string(value)}});
}

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) {
    DependencyStatus status;
    CheckDelivery delivery;
    {
        // Both are read under one lock, so a check cannot pair an old status with a new delivery.
        // Receive takes the same mutex, so this scope must end first.
        std::lock_guard lock(_mutex);
        status = _status;
        delivery = _delivery;
    }
    Receive({{"call", "check_dependencies"}, {"status", static_cast<int>(status)}});
    if (!onComplete) return;
    switch (delivery) {
        case CheckDelivery::Immediately: onComplete(status); return;
        case CheckDelivery::Held: {
            std::lock_guard lock(_mutex);
            // There is a single slot: a later held check replaces one still waiting.
            _held = std::move(onComplete);
            return;
        }
        case CheckDelivery::WorkerThread: {
            std::vector<Worker> finished;
            {
                std::lock_guard lock(_mutex);
                // Checks that have answered are joined here: the process-wide service lives as
                // long as a run of many starts, which would otherwise keep every thread's stack.
                auto answered = std::partition(_workers.begin(), _workers.end(), [](const Worker& w) { return !w.done->load(); });
                // The partition put running checks first, so done flags of true, false, true keep
                // one entry and move two out for joining.
                std::move(answered, _workers.end(), std::back_inserter(finished));
                _workers.erase(answered, _workers.end());
                // The reply comes at once, as the real client's does; the promise lets a
                // fixed-step run wait for it rather than outrun it.
                auto promise = engine::MainThreadDispatcher::PromiseAnswer();
                auto done = std::make_shared<std::atomic<bool>>(false);
                _workers.push_back(
                    {std::thread([status, callback = std::move(onComplete), promise = std::move(promise), done]() mutable {
                         // The flag is set last, so a thread seen as done has run its callback and
                         // released its promise, and joining it is brief.
                         callback(status);
                         promise.Release();
                         done->store(true);
                     }),
                     done});
            }
            for (auto& w : finished) w.thread.join();
            return;
        }
    }
}

void LocalAnalyticsService::ScriptDependencyCheck(DependencyStatus status, CheckDelivery delivery) {
    std::lock_guard lock(_mutex);
    _status = status;
    _delivery = delivery;
}

void LocalAnalyticsService::CompleteHeldCheck() {
    std::function<void(DependencyStatus)> callback;
    DependencyStatus status;
    {
        std::lock_guard lock(_mutex);
        callback = std::move(_held);
        _held = nullptr;
        // The status is read now, not when the check was made: rescripting from Available to
        // UnavailableMissing in between delivers 3.
        status = _status;
    }
    if (callback) callback(status);
}

void LocalAnalyticsService::WaitForWorkers() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(_mutex);
        // Emptying the list under the lock gives each thread one joiner. A check's callback must
        // not call this, as a thread cannot join itself.
        workers.swap(_workers);
    }
    for (auto& worker : workers) worker.thread.join();
}

std::vector<nlohmann::json> LocalAnalyticsService::Received() const {
    std::lock_guard lock(_mutex);
    return _received.All();
}

void LocalAnalyticsService::ClearReceived() {
    std::lock_guard lock(_mutex);
    _received.Clear();
}

}  // namespace services
