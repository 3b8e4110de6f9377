/*
 * Looks up event parameters by name and turns their values into text.
 */
#include "TavrixSDK/Analytics/AnalyticsParameters.h"

#include <fmt/format.h>

// A linear scan, so the first of two equal names wins. The pointer refers into the caller's list
// and is valid only while that list is unchanged. A null entry is found too: it gives a pointer to
// a monostate, not nullptr.
const AnalyticsValue* FindAnalyticsParameter(const AnalyticsParameters& parameters, std::string_view key) {
    for (const auto& [name, value] : parameters) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::string AnalyticsValueToText(const AnalyticsValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // Shortest text that reads back the same, with a '.' whatever the locale.
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, value);
}
