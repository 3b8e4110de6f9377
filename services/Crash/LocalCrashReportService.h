#pragma once
#include <atomic>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Crash/ICrashReportService.h"
#include "services/Local/JsonLinesFile.h"
#include "services/Local/ReceivedRecords.h"

namespace services {

// Stand-in crash-report service: records everything to services/crash.jsonl and keeps it in
// memory for tests. Tests can make the next calls throw, as a broken client would.
class LocalCrashReportService final : public ICrashReportService {
public:
    // Keeps the latest `keptRecords` records in memory for Received().
    explicit LocalCrashReportService(size_t keptRecords = ReceivedRecords::ALL);

    void RecordException(const NonFatalException& exception) override;
    void Log(std::string_view message) override;
    void SetUserId(std::string_view userId) override;

    // ---- test hooks ----
    std::vector<nlohmann::json> Received() const;  // in arrival order
    void ClearReceived();
    void FailNextCalls(int count);  // the next `count` calls throw std::runtime_error

private:
    void Receive(nlohmann::json record);

    JsonLinesFile _file;
    mutable std::mutex _mutex;
    ReceivedRecords _received;
    std::atomic<int> _failures{0};
};

}  // namespace services
