#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// One typed parameter of an analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailableOther = 4
};

// The analytics (and crash-report, remote-configuration) service's start-up and event calls.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Resolves the service's dependencies; onComplete may run on another thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) = 0;

    // The installed service (the local stand-in unless a test installs another). Any thread.
    static IAnalyticsService& Current();
    static void SetCurrent(IAnalyticsService* service);  // nullptr restores the stand-in
};

}  // namespace services
