#pragma once
#include <functional>
#include <string>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"

class DataScope;

// The data scope's road to the analytics relay: its events ("currency_change", "music_off",
// "rev_50_reached", ...) and the relay's hooks into the data scope.
class DataScopeAnalytics {
public:
    using Observer = std::function<void(const std::string& name, const AnalyticsParameters& parameters)>;

    static void SendEvent(const std::string& name, AnalyticsParameters parameters);
    // Lets the relay ask the current level.
    static void InstallHooks(DataScope& dataScope);
    // Takes the hooks away when they still read this scope (a scope destroyed before the process).
    static void RemoveHooks(const DataScope& dataScope);

    // Sees every event the data scope sends (tests); an empty observer removes it.
    static void SetObserverForTests(Observer observer);
};
