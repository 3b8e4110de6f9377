#include "Core/IAPSystem/PriceText.h"

#include <charconv>
#include <string>
#include <vector>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a thousands gap at text[i]: a space, an apostrophe or a (narrow) no-break
// space; 0 when there is none.
size_t GapLength(std::string_view text, size_t i) {
    if (text[i] == ' ' || text[i] == '\'') return 1;
    if (text.substr(i, 2) == "\xC2\xA0") return 2;                                             // U+00A0
    if (text.substr(i, 3) == "\xE2\x80\xAF" || text.substr(i, 3) == "\xE2\x80\x89") return 3;  // U+202F, U+2009
    if (text.substr(i, 3) == "\xE2\x80\x99") return 3;                                         // U+2019 (Swiss)
    return 0;
}
}  // namespace

std::optional<double> PriceText::ParseAmount(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && !IsDigit(text[start])) ++start;
    if (start == text.size()) return std::nullopt;

    // The number's run: digit groups, each separated from the next by one mark.
    std::vector<std::string> groups{std::string()};
    std::vector<char> marks;  // '.' or ',' or ' ' (any gap)
    for (size_t i = start; i < text.size();) {
        if (IsDigit(text[i])) {
            groups.back() += text[i++];
            continue;
        }
        char mark = 0;
        size_t length = 0;
        if (text[i] == '.' || text[i] == ',') {
            mark = text[i];
            length = 1;
        } else if (size_t gap = GapLength(text, i); gap > 0) {
            mark = ' ';
            length = gap;
        }
        // A mark counts only between digits.
        if (mark == 0 || i + length >= text.size() || !IsDigit(text[i + length])) break;
        marks.push_back(mark);
        groups.emplace_back();
        i += length;
    }

    // The last point or comma is the decimal mark unless it is a thousands mark: three digits
    // follow it and (the same mark appears before it, or it is the only mark and the number
    // does not start with 0).
    std::string whole = groups.front();
    std::string fraction;
    const size_t last = groups.size() - 1;
    bool lastIsDecimal = false;
    if (!marks.empty() && marks.back() != ' ') {
        const char mark = marks.back();
        const bool threeDigits = groups[last].size() == 3;
        bool sameEarlier = false;
        bool otherEarlier = false;
        for (size_t m = 0; m + 1 < marks.size(); ++m) {
            sameEarlier = sameEarlier || marks[m] == mark;
            otherEarlier = otherEarlier || (marks[m] != mark);
        }
        lastIsDecimal = !threeDigits || otherEarlier || (!sameEarlier && groups.front() == "0");
        if (sameEarlier && !otherEarlier && threeDigits) lastIsDecimal = false;
    }
    for (size_t g = 1; g < groups.size(); ++g) {
        if (g == last && lastIsDecimal) {
            fraction = groups[g];
        } else {
            whole += groups[g];
        }
    }
    std::string number = whole;
    if (!fraction.empty()) number += "." + fraction;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}
