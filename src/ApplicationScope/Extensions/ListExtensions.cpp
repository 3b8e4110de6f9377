/*
 * Converts comma-separated integers and strings of flag digits to lists and back, and owns the
 * generator the shuffle template draws from. Reading never fails: a bad number becomes 0 and an
 * unexpected flag character becomes false, so list positions still match the text.
 */
#include "ApplicationScope/Extensions/ListExtensions.h"

#include <charconv>
#include <chrono>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace {

// As a lenient integer read: surrounding blanks and a leading '+' are allowed.
bool TryParseInt(std::string_view text, int& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    // std::from_chars does not accept a leading '+', so one is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" fails; a number too large for int fails through
    // error.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::mt19937& ListExtensions::Generator() {
    static std::mt19937 generator(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void ListExtensions::SeedForTests(uint32_t seed) { Generator().seed(seed); }

std::vector<int> ListExtensions::StringToIntArray(std::string_view text) {
    std::vector<int> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int value = 0;
        // A part such as "12x" leaves 12 in value although the parse fails, so the returned bool
        // decides.
        values.push_back(TryParseInt(part, value) ? value : 0);
        // The check follows the push, so "1,,3," gives 1, 0, 3, 0 and an empty text gives a single
        // 0.
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

std::string ListExtensions::IntArrayToString(const std::vector<int>& values) { return fmt::format("{}", fmt::join(values, ",")); }

std::string ListExtensions::BoolArrayToString(const std::vector<bool>& flags) {
    std::string text;
    text.reserve(flags.size());
    for (bool flag : flags) text.push_back(flag ? '1' : '0');
    return text;
}

std::vector<bool> ListExtensions::StringToBoolArray(std::string_view text) {
    std::vector<bool> flags;
    flags.reserve(text.size());
    for (char c : text) flags.push_back(c == '1');
    return flags;
}
