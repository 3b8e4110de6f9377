#include "DataScope/DataScopeAnalytics.h"

#include "DataScope/DataScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

namespace {
DataScopeAnalytics::Observer& TestObserver() {
    static DataScopeAnalytics::Observer observer;
    return observer;
}

// The data scope the level hook reads; a hook must not outlive its scope.
const DataScope*& HookedScope() {
    static const DataScope* scope = nullptr;
    return scope;
}
}  // namespace

void DataScopeAnalytics::SendEvent(const std::string& name, AnalyticsParameters parameters) {
    if (TestObserver()) TestObserver()(name, parameters);
    TavrixAnalytics::SendEvent(name, std::move(parameters));
}

void DataScopeAnalytics::InstallHooks(DataScope& dataScope) {
    // The service-readiness and attribution-token hooks belong to the platform services' start-up.
    TavrixAnalytics::GetLevel = [&dataScope] { return dataScope.GetCurrentLevel(); };
    HookedScope() = &dataScope;
}

void DataScopeAnalytics::RemoveHooks(const DataScope& dataScope) {
    if (HookedScope() != &dataScope) return;
    TavrixAnalytics::GetLevel = nullptr;
    HookedScope() = nullptr;
}

void DataScopeAnalytics::SetObserverForTests(Observer observer) { TestObserver() = std::move(observer); }
