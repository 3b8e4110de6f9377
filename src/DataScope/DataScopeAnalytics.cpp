#include "DataScope/DataScopeAnalytics.h"

#include "DataScope/DataScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

namespace {
DataScopeAnalytics::Observer& TestObserver() {
    static DataScopeAnalytics::Observer observer;
    return observer;
}
}  // namespace

void DataScopeAnalytics::SendEvent(const std::string& name, AnalyticsParameters parameters) {
    if (TestObserver()) TestObserver()(name, parameters);
    TavrixAnalytics::SendEvent(name, std::move(parameters));
}

void DataScopeAnalytics::InstallHooks(DataScope& dataScope) {
    // The service-readiness and attribution-token hooks belong to the platform services' start-up.
    TavrixAnalytics::GetLevel = [&dataScope] { return dataScope.GetCurrentLevel(); };
}

void DataScopeAnalytics::SetObserverForTests(Observer observer) { TestObserver() = std::move(observer); }
