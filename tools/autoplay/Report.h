#pragma once
// The players' reports are JSON lines written by hand, in a fixed key order a reader can diff.
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace autoplay {

// The text as it stands between the quotes of a JSON string.
std::string JsonEscape(std::string_view text);
// ["a","b"]
std::string JsonList(const std::vector<std::string>& list);
// {"key":value,...} of a map whose values print as JSON numbers.
template <class Map>
std::string JsonObject(const Map& map) {
    std::string out = "{";
    for (const auto& [key, value] : map) out += fmt::format("{}\"{}\":{}", out.size() > 1 ? "," : "", JsonEscape(key), value);
    return out + "}";
}

}  // namespace autoplay
