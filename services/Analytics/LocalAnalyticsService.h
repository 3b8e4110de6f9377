#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/Analytics/IAnalyticsService.h"
#include "services/Local/JsonLinesFile.h"
#include "services/Local/ReceivedRecords.h"

namespace services {

// Stand-in analytics service: events go to services/analytics.jsonl and into memory. The
// dependency check succeeds on a worker thread, like the real client; tests script it.
class LocalAnalyticsService final : public IAnalyticsService {
public:
    enum class CheckDelivery { WorkerThread, Immediately, Held };

    // Keeps the latest `keptRecords` records in memory for Received().
    explicit LocalAnalyticsService(size_t keptRecords = ReceivedRecords::ALL);
    ~LocalAnalyticsService() override;

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) override;

    // ---- test hooks ----
    void ScriptDependencyCheck(DependencyStatus status, CheckDelivery delivery);
    void CompleteHeldCheck();  // delivers a Held check on the calling thread
    void WaitForWorkers();     // joins finished or running worker deliveries
    std::vector<nlohmann::json> Received() const;
    void ClearReceived();

private:
    void Receive(nlohmann::json record);

    JsonLinesFile _file;
    mutable std::mutex _mutex;
    ReceivedRecords _received;
    DependencyStatus _status = DependencyStatus::Available;
    CheckDelivery _delivery = CheckDelivery::WorkerThread;
    std::function<void(DependencyStatus)> _held;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> _workers;
};

}  // namespace services
