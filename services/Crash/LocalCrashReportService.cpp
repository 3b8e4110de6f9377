#include "services/Crash/LocalCrashReportService.h"

#include <stdexcept>

namespace services {

namespace {
LocalCrashReportService& StandIn() {
    // Never deleted, so the reference stays valid for calls made while static objects are
    // destroyed at exit.
    static LocalCrashReportService* service = new LocalCrashReportService(ReceivedRecords::STAND_IN);
    return *service;
}
std::atomic<ICrashReportService*> g_current{nullptr};
}  // namespace

ICrashReportService& ICrashReportService::Current() {
    ICrashReportService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

// Only the pointer is kept: the caller owns the service and must keep it alive while it is
// installed.
void ICrashReportService::SetCurrent(ICrashReportService* service) { g_current = service; }

LocalCrashReportService::LocalCrashReportService(size_t keptRecords) : _file("crash.jsonl"), _received(keptRecords) {}

void LocalCrashReportService::Receive(nlohmann::json record) {
    // The fetch_sub result decides, not the first load: if two threads both see 1, one gets 1 and
    // throws, the other gets 0 and records. A throwing call leaves no record.
    if (_failures.load() > 0 && _failures.fetch_sub(1) > 0) throw std::runtime_error("crash-report client failure");
    {
        std::lock_guard lock(_mutex);
        _received.Add(record);
    }
    _file.Append(std::move(record));
}

void LocalCrashReportService::RecordException(const NonFatalException& exception) {
    Receive({{"call", "record_exception"}, {"type", exception.type}, {"message", exception.message}});
}

void LocalCrashReportService::Log(std::string_view message) { Receive({{"call", "log"}, {"message", std::string(message)}}); }

void LocalCrashReportService::SetUserId(std::string_view userId) {
    Receive({{"call", "set_user_id"}, {"user_id", std::string(userId)}});
}

std::vector<nlohmann::json> LocalCrashReportService::Received() const {
    std::lock_guard lock(_mutex);
    return _received.All();
}

void LocalCrashReportService::ClearReceived() {
    std::lock_guard lock(_mutex);
    _received.Clear();
}

void LocalCrashReportService::FailNextCalls(int count) { _failures = count; }

}  // namespace services
