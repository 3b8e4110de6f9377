#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/JsonText.h"

// Member readers shared by the level reader and the obstacle reader. They follow the rules of
// the level format: a missing member leaves the default; a member of the wrong kind throws
// std::runtime_error, which makes the level unreadable.
namespace level_json {

inline const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

inline std::optional<int32_t> AsInt32(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(v);
        }
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

inline int32_t ReadInt32(const nlohmann::json& object, std::string_view key, int32_t fallback = 0) {
    const nlohmann::json* value = Find(object, key);
    if (value == nullptr) return fallback;
    if (auto v = AsInt32(*value)) return *v;
    throw std::runtime_error(fmt::format("Member \"{0}\" is not a 32-bit integer: {1}", key, engine::io::DescribeJson(*value)));
}

// Enumerations are read from their number or from their name
// (case-insensitive). Numbers outside the named values are kept as they are.
template <class NameToValue>
int32_t ReadEnum(const nlohmann::json& value, std::string_view what, NameToValue&& nameToValue) {
    if (auto v = AsInt32(value)) return *v;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto named = nameToValue(text)) return *named;
        try {
            size_t used = 0;
            const long long n = std::stoll(text, &used);
            if (used == text.size() && n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(n);
            }
        } catch (const std::exception&) {}
    }
    throw std::runtime_error(fmt::format("Value {0} is not a valid {1}.", engine::io::DescribeJson(value), what));
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char ca = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char cb = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (ca != cb) return false;
    }
    return true;
}

}  // namespace level_json
