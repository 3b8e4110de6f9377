#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One boxed parameter value: null, int, 64-bit int, float, double, text or bool.
using AnalyticsValue = std::variant<std::monostate, int, int64_t, float, double, std::string, bool>;

// An event's parameters in the order they were added. Taken by value: a cached event keeps the
// values it was sent with.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The first entry named `key`, or nullptr.
const AnalyticsValue* FindAnalyticsParameter(const AnalyticsParameters& parameters, std::string_view key);

// Text form of a value, as the mediation tracker receives it; empty for null.
std::string AnalyticsValueToText(const AnalyticsValue& value);
