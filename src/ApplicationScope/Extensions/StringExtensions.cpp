/*
 * Reads integers and dotted versions strictly from text and orders them. The two comparisons throw
 * on text they cannot read, while validation logs an error and returns -1, so a valid "-1" gives
 * the same result without the log.
 */
#include "ApplicationScope/Extensions/StringExtensions.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string>

#include "TavrixSDK/Log/TavrixLog.h"

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool TryParseInt(std::string_view text, int& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Sign(long long difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// Major, minor, build, revision; -1 for a part the text leaves out.
std::array<int, 4> ParseVersion(std::string_view text) {
    // Absent parts stay at -1, which no parsed part can equal because negative parts are rejected
    // below.
    std::array<int, 4> parts{-1, -1, -1, -1};
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int value = 0;
        // The count is tested first, so a fifth part is refused before it could be written past
        // the array. An empty part, as in "1..2", fails to parse.
        if (count == parts.size() || !TryParseInt(part, value) || value < 0) {
            throw std::invalid_argument("Invalid version: " + std::string(text));
        }
        parts[count++] = value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count < 2) throw std::invalid_argument("Invalid version: " + std::string(text));
    return parts;
}

}  // namespace

int StringExtensions::ValidateInteger(std::string_view value) {
    int result = 0;
    if (TryParseInt(value, result)) return result;
    TavrixLog::ErrorLog("Wrong Integer Value : " + std::string(value), "RemoteConfig");
    return -1;
}

int StringExtensions::CompareAsNumbers(std::string_view a, std::string_view b) {
    int left = 0;
    int right = 0;
    if (!TryParseInt(a, left) || !TryParseInt(b, right)) {
        // The left text is parsed again to find which one to name; when both are bad, a is
        // reported.
        throw std::invalid_argument("Not an integer: " + std::string(TryParseInt(a, left) ? b : a));
    }
    // Subtracting as long long keeps distant values, such as 2147483647 and -1, from overflowing
    // int.
    return Sign(static_cast<long long>(left) - right);
}

int StringExtensions::CompareVersions(std::string_view a, std::string_view b) {
    const std::array<int, 4> left = ParseVersion(a);
    const std::array<int, 4> right = ParseVersion(b);
    for (size_t i = 0; i < left.size(); ++i) {
        // The first differing part decides: "1.2" against "1.2.0" compares -1 with 0 at the third
        // part and returns -1.
        if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
    }
    return 0;
}
