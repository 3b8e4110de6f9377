/*
 * Logs each relay event under its own name, after converting the boxed values to the analytics
 * service's parameter type. The current level is put in front of them.
 */
#include "TavrixSDK/Analytics/FirebaseAnalyticsService.h"

#include <string>

#include "TavrixSDK/Analytics/AnalyticsConstants.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

void FirebaseAnalyticsService::SendEvent(std::string_view name, const AnalyticsParameters& parameters) {
    services::IAnalyticsService::Current().LogEvent(name, GetParameters(parameters));
}

std::vector<services::AnalyticsParameter> FirebaseAnalyticsService::GetParameters(const AnalyticsParameters& parameters) {
    std::vector<services::AnalyticsParameter> list;
    // One more than the event's own entries, for the level.
    list.reserve(parameters.size() + 1);
    // Read when the event is sent, so a replayed event carries the level at replay time; without a
    // hook it is 0.
    const int level = TavrixAnalytics::GetLevel ? TavrixAnalytics::GetLevel() : 0;
    list.push_back({AnalyticsConstants::LEVEL_PARAMETER, std::to_string(level)});
    // Integers go out as 64-bit, floats as double and bools as 1 or 0. A null matches no branch
    // and is left out.
    for (const auto& [name, value] : parameters) {
        if (const int* i = std::get_if<int>(&value)) {
            list.push_back({name, static_cast<int64_t>(*i)});
        } else if (const int64_t* wide = std::get_if<int64_t>(&value)) {
            list.push_back({name, *wide});  // amounts and times are 64-bit
        } else if (const double* d = std::get_if<double>(&value)) {
            list.push_back({name, *d});
        } else if (const float* f = std::get_if<float>(&value)) {
            list.push_back({name, static_cast<double>(*f)});
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            list.push_back({name, *s});
        } else if (const bool* b = std::get_if<bool>(&value)) {
            list.push_back({name, static_cast<int64_t>(*b ? 1 : 0)});
        }
    }
    return list;
}
