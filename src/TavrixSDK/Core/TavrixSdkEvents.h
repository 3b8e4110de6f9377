#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"

// The ads layer's way into the analytics relay without depending on it. Any thread.
class TavrixSdkEvents {
public:
    using AnalyticsListener = std::function<void(std::string_view eventName, const AnalyticsParameters& parameters)>;

    // Returns an id for RemoveAnalyticsEventRequestedListener.
    static uint64_t AddAnalyticsEventRequestedListener(AnalyticsListener listener);
    static void RemoveAnalyticsEventRequestedListener(uint64_t id);
    static size_t AnalyticsEventRequestedListenerCount();

    // Raises AnalyticsEventRequested; without a listener the request is dropped.
    static void SendAnalyticsEvent(std::string_view eventName, const AnalyticsParameters& parameters = {});

    static void ClearForTests();
};
