/*
 * Converts a remote value's text on each call, without caching the result. Every conversion trims
 * the text and must account for all that remains; otherwise Fail throws an error quoting the
 * untrimmed original.
 */
#include "services/RemoteConfig/RemoteConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace services {

namespace {

// Returns a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char above
    // 0x7F can be.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

[[noreturn]] void Fail(const std::string& text, std::string_view kind) {
    // The message is logged: a huge value is shown by its start only.
    constexpr size_t SHOWN = 64;
    // The loop below steps back over UTF-8 continuation bytes so that no character is split: if a
    // three-byte one starts at byte 63, the cut moves from 64 to 63.
    size_t cut = std::min(text.size(), SHOWN);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    const std::string shown = cut < text.size() ? text.substr(0, cut) + "..." : text;
    throw RemoteConfigFormatError("Input string '" + shown + "' was not in a correct format for " + std::string(kind) + ".");
}

}  // namespace

int64_t RemoteConfigValue::LongValue() const {
    std::string_view text = Trim(StringValue());
    // std::from_chars accepts a minus sign but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that doesn't fit, so "12abc" and "12.5" fail on the end
    // check. 9223372036854775808, one above the maximum, fails on the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) Fail(StringValue(), "a 64-bit integer");
    return value;
}

bool RemoteConfigValue::BooleanValue() const {
    const std::string_view trimmed = Trim(StringValue());
    if (trimmed.size() > 5) Fail(StringValue(), "a boolean");  // longer than every word below
    std::string lower(trimmed);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"}) {
        if (lower == yes) return true;
    }
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""}) {
        if (lower == no) return false;
    }
    // Fail never returns, so no return value is needed here.
    Fail(StringValue(), "a boolean");
}

double RemoteConfigValue::DoubleValue() const {
    std::string_view text = Trim(StringValue());
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // Independent of the locale: the decimal separator is a point, and "1.5e3" gives 1500.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // std::from_chars also reads "inf" and "nan" without an error, hence the finite check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        Fail(StringValue(), "a double");
    }
    return value;
}

}  // namespace services
