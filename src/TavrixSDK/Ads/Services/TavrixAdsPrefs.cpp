/*
 * Stores and reads per-kind ad figures as preference entries, each key being a fixed prefix
 * followed by the kind's name. Decimal values are kept as text and go through FormatInvariant and
 * TryParseInvariant, so what is written can be read back under any locale. The recent CPMs share
 * one comma-separated string that SetLastCpmValue trims and GetLastFiveCpmValues parses.
 */
#include "TavrixSDK/Ads/Services/TavrixAdsPrefs.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/io/Prefs.h"

namespace {
std::string Key(const char* prefix, AdType adType) { return prefix + AdTypeName(adType); }

// Empty items are kept, so "1,,2" gives three; an empty text gives one empty item.
std::vector<std::string> SplitKeepingEmpty(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}
}  // namespace

std::string TavrixAdsPrefs::FormatInvariant(double value) { return fmt::format("{}", value); }

// Succeeds only if the whole text is a number: "1.5" parses, "1.5x" does not. On failure value is
// left untouched, so callers keep their default.
bool TavrixAdsPrefs::TryParseInvariant(std::string_view text, double& value) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars accepts neither surrounding spaces nor a leading plus, hence the trimming.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

int TavrixAdsPrefs::GetIncrementalAdUnitIndex(AdType adType) const {
    return engine::io::Prefs::GetInt(Key(INCREMENTAL_AD_UNIT_INDEX_KEY, adType), -1);
}

void TavrixAdsPrefs::SetIncrementalAdUnitIndex(AdType adType, int index) {
    engine::io::Prefs::SetInt(Key(INCREMENTAL_AD_UNIT_INDEX_KEY, adType), index);
}

double TavrixAdsPrefs::GetLastSeenIncrementalCpm(AdType adType) const {
    double value = -1.0;
    if (!TryParseInvariant(engine::io::Prefs::GetString(Key(LAST_SEEN_INCREMENTAL_CPM_KEY, adType), "-1"), value)) return -1.0;
    return value;
}

void TavrixAdsPrefs::SetLastSeenIncrementalCpm(AdType adType, double cpm) {
    engine::io::Prefs::SetString(Key(LAST_SEEN_INCREMENTAL_CPM_KEY, adType), FormatInvariant(cpm));
}

// Appends the newest CPM and drops the oldest beyond five: "1,2,3,4,5" plus 6 becomes "2,3,4,5,6".
void TavrixAdsPrefs::SetLastCpmValue(AdType adType, double cpm) {
    const std::string key = Key(LAST_FIVE_CPM_VALUES_KEY, adType);
    const std::string added = FormatInvariant(cpm);
    const std::string stored = engine::io::Prefs::GetString(key, "");
    // Splitting an empty text would put an empty item in front of the first value.
    if (stored.empty()) {
        engine::io::Prefs::SetString(key, added);
        return;
    }
    std::vector<std::string> items = SplitKeepingEmpty(stored);
    items.push_back(added);
    if (items.size() > LAST_CPM_VALUE_COUNT) items.erase(items.begin());
    engine::io::Prefs::SetString(key, fmt::format("{}", fmt::join(items, ",")));
}

std::vector<double> TavrixAdsPrefs::GetLastFiveCpmValues(AdType adType) const {
    std::vector<double> values;
    const std::string stored = engine::io::Prefs::GetString(Key(LAST_FIVE_CPM_VALUES_KEY, adType), "");
    if (stored.empty()) return values;
    for (const std::string& item : SplitKeepingEmpty(stored)) {
        double value = 0.0;
        if (TryParseInvariant(item, value)) values.push_back(value);
    }
    return values;
}
