#pragma once
#include <string_view>
#include <vector>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "services/Analytics/IAnalyticsService.h"

// The analytics relay's sender to the analytics service.
class FirebaseAnalyticsService {
public:
    void SendEvent(std::string_view name, const AnalyticsParameters& parameters);

    // "level" first (as text), then every int, float, double, text and bool entry in order;
    // nulls and other types (64-bit integers too) are left out.
    static std::vector<services::AnalyticsParameter> GetParameters(const AnalyticsParameters& parameters);
};
