/*
 * Turns remote texts into typed values and falls back to the caller's default when there is no
 * usable one. Initialize lets RemoteValues pull its values through the getters, then passes the
 * resulting list ids to the level list loader. Text, list and record getters go through
 * RemoteText, which treats an empty text as absent, while the number and bool getters share
 * GetScalar. Records take a longer path: GetDataJson parses the text and fills in omitted counts
 * before GetData converts it. Parsed defaults are kept in static maps for the life of the program.
 */
#include "Core/RemoteConfigSystem/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "Core/RemoteConfigSystem/IRemoteConfigLevelListLoader.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/JsonText.h"
#include "services/RemoteConfig/IRemoteConfig.h"

namespace {

std::string_view Trim(std::string_view text) {
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts only a text that is one whole int apart from outer spaces: " +7 " gives 7, while "7a",
// an empty text and a number too large for int give none.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars reads a minus sign but refuses a plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters; without it "12x" would pass as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Calls each with every part of text between separators, in order (an empty text is one empty
// part); stops early when each answers false. No list of the parts is built: a long remote text
// holds many.
template <class Each>
bool ForEachPart(std::string_view text, char separator, Each each) {
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        // With "1,,2" the parts are "1", an empty one and "2"; a trailing separator likewise gives
        // an empty last part.
        if (!each(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start))) return false;
        if (at == std::string_view::npos) return true;
        start = at + 1;
    }
}

// The two sides of the one separator in text; none when it holds none or more than one.
std::optional<std::pair<std::string_view, std::string_view>> SplitInTwo(std::string_view text, char separator) {
    const size_t at = text.find(separator);
    // The second search starts just after the first hit, so "1-22" splits into "1" and "22" while
    // "1-2-3" gives none.
    if (at == std::string_view::npos || text.find(separator, at + 1) != std::string_view::npos) return std::nullopt;
    return std::pair{text.substr(0, at), text.substr(at + 1)};
}

// Copies the default's value into every place a count path names where the remote record has
// none. A path is dot-separated; "name[]" or "[]" steps into each array entry, pairing entry i
// with default entry min(i, last).
void BackfillCount(RecordJson& value, const RecordJson& defaults, std::string_view path) {
    // For "stages[].target_item_count" the head is "stages[]" and the rest "target_item_count".
    // The brackets are then cut off, the array is found by name, and each entry is handled by a
    // recursive call with the rest.
    size_t dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    bool intoArray = head.size() >= 2 && head.substr(head.size() - 2) == "[]";
    if (intoArray) head.remove_suffix(2);

    const RecordJson* defaultChild = &defaults;
    RecordJson* child = &value;
    if (!head.empty()) {
        // A value of another shape is left untouched, so that from_json meets it as it was sent.
        if (!value.is_object() || !defaults.is_object()) return;
        auto defaultIt = defaults.find(head);
        if (defaultIt == defaults.end()) return;
        if (!intoArray && rest.empty()) {
            auto it = value.find(head);
            // Missing and null both count as none, but an explicit 0 from the remote record is
            // kept.
            if (it == value.end() || it->is_null()) value[std::string(head)] = *defaultIt;
            return;
        }
        auto it = value.find(head);
        // A missing parent is not created: if the whole array is absent, it stays absent.
        if (it == value.end()) return;
        child = &*it;
        defaultChild = &*defaultIt;
    }
    if (intoArray) {
        // The empty check also protects the size() - 1 below, which would wrap around for an empty
        // default array.
        if (!child->is_array() || !defaultChild->is_array() || defaultChild->empty()) return;
        for (size_t i = 0; i < child->size(); ++i) {
            // With three remote entries and two default ones, entries 0, 1 and 2 take from
            // defaults 0, 1 and 1.
            BackfillCount((*child)[i], (*defaultChild)[std::min(i, defaultChild->size() - 1)], rest);
        }
    } else if (!rest.empty()) {
        BackfillCount(*child, *defaultChild, rest);
    }
}

}  // namespace

std::string RemoteConfigService::ShownValue(std::string_view value) {
    if (value.size() <= MAX_LOGGED_VALUE_LENGTH) return std::string(value);
    // In UTF-8 a byte of the form 10xxxxxx continues a character. If a three-byte character starts
    // at byte 511, byte 512 is such a byte, so the cut moves back to 511 and the whole character
    // is left out.
    size_t cut = MAX_LOGGED_VALUE_LENGTH;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return fmt::format("{0}... ({1} bytes)", value.substr(0, cut), value.size());
}

bool RemoteConfigService::IsRemoteServiceStarted() const { return _remoteConfig && _remoteConfig->IsStarted(); }

void RemoteConfigService::Initialize() {
    // Must come before the loader calls, which take their ids from the RemoteValues members filled
    // here.
    RemoteValues::Initialize(*this);
    _isInitialized = true;
    // Without a started service the getters return only defaults, so there are no remote ids to
    // load lists for.
    if (IsRemoteServiceStarted() && _levelListLoader) {
        _levelListLoader->LoadRemoteConfigLevelList(RemoteValues::ActiveLevelListId);
        _levelListLoader->LoadRemoteConfigBonusLevelList(RemoteValues::BonusLevelData.ListId);
        _levelListLoader->LoadRemoteConfigSagaJourneyLevelLists(RemoteValues::SagaJourneyData.LevelListId);
    }
    TavrixLog::Log("Remote Config Initialized", TAG);
}

std::optional<services::RemoteConfigValue> RemoteConfigService::RemoteText(std::string_view remoteKey) const {
    if (!IsRemoteServiceStarted()) {
        TavrixLog::Log("Firebase is not initialized yet.", TAG);
        return std::nullopt;
    }
    auto value = _remoteConfig->GetValue(remoteKey);
    // An empty text is handled like a missing key, so callers can rely on a returned value having
    // text.
    if (!value || value->StringValue().empty()) {
        TavrixLog::WarningLog(fmt::format("Remote Config Error: {0} value is null", remoteKey), TAG);
        return std::nullopt;
    }
    TavrixLog::Log(fmt::format("Key: {0} Value: {1}", remoteKey, ShownValue(value->StringValue())), TAG);
    return value;
}

std::string RemoteConfigService::GetString(std::string_view remoteKey, const std::string& defaultValue) const {
    auto value = RemoteText(remoteKey);
    return value ? value->StringValue() : defaultValue;
}

namespace {

// The shared steps of the scalar getters: not started, absent, then a conversion that may throw.
template <class T, class Convert>
T GetScalar(const services::IRemoteConfig* remoteConfig, std::string_view remoteKey, T defaultValue, Convert convert) {
    if (!remoteConfig || !remoteConfig->IsStarted()) {
        TavrixLog::Log("Firebase is not initialized yet.", RemoteConfigService::TAG);
        return defaultValue;
    }
    auto value = remoteConfig->GetValue(remoteKey);
    // Only a missing value stops here; an empty text goes on to the conversion.
    if (!value) {
        TavrixLog::WarningLog(fmt::format("Remote Config Error: {0} value is null", remoteKey), RemoteConfigService::TAG);
        return defaultValue;
    }
    // The conversion and the logging share the try block, but only a format error leads to the
    // default; other exceptions pass through.
    try {
        T converted = convert(*value);
        std::string text;
        // Chosen at compile time for each T, so bools are logged in TavrixLog's wording and
        // numbers in fmt's.
        if constexpr (std::is_same_v<T, bool>) {
            text = TavrixLog::BoolText(converted);
        } else {
            text = fmt::format("{}", converted);
        }
        const std::string shown = RemoteConfigService::ShownValue(text);
        TavrixLog::Log(fmt::format("Key: {0} Value: {1}", remoteKey, shown), RemoteConfigService::TAG);
        return converted;
    } catch (const services::RemoteConfigFormatError& e) {
        TavrixLog::ErrorLog(fmt::format("Remote Config Error: {0}", e.what()), RemoteConfigService::TAG);
        return defaultValue;
    }
}

}  // namespace

int RemoteConfigService::GetInt(std::string_view remoteKey, int defaultValue) const {
    // Narrowed from 64 bits as the service's own conversion does.
    return GetScalar<int>(_remoteConfig, remoteKey, defaultValue,
                          [](const services::RemoteConfigValue& v) { return static_cast<int>(v.LongValue()); });
}

bool RemoteConfigService::GetBool(std::string_view remoteKey, bool defaultValue) const {
    return GetScalar<bool>(_remoteConfig, remoteKey, defaultValue,
                           [](const services::RemoteConfigValue& v) { return v.BooleanValue(); });
}

double RemoteConfigService::GetDouble(std::string_view remoteKey, double defaultValue) const {
    return GetScalar<double>(_remoteConfig, remoteKey, defaultValue,
                             [](const services::RemoteConfigValue& v) { return v.DoubleValue(); });
}

// Keeps one number per part so that positions hold: "4,,x,7" gives 4, 0, 0, 7. An empty text is
// one empty part and gives a single 0, not an empty list.
std::vector<int> RemoteConfigService::ParseIntList(std::string_view text) {
    std::vector<int> numbers;
    // One more part than there are commas, so the vector never grows while it is filled.
    numbers.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    ForEachPart(text, ',', [&](std::string_view part) {
        numbers.push_back(ParseInt(part).value_or(0));
        return true;
    });
    return numbers;
}

std::string RemoteConfigService::ShownList(const std::vector<int>& numbers) {
    // What ShownValue shows of "[1, 2, 3]", written out only as far as it is shown: a long list
    // would otherwise be formatted whole for the few numbers the log keeps.
    size_t total = 2 + (numbers.empty() ? 0 : 2 * (numbers.size() - 1));
    // The total above starts with the two brackets and two bytes per ", ". For 1, 2, 3 that is 2 +
    // 4, and the three digits added in the loop make 9, the length of "[1, 2, 3]".
    std::string text = "[";
    for (size_t i = 0; i < numbers.size(); ++i) {
        // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room.
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, numbers[i]);
        const auto length = static_cast<size_t>(written.ptr - digits);
        total += length;
        // The length is added before this test, so the total stays exact for numbers that are no
        // longer written out.
        if (text.size() > MAX_LOGGED_VALUE_LENGTH) continue;
        if (i > 0) text += ", ";
        text.append(digits, length);
    }
    // A total within the limit means that no number was skipped and only the closing bracket is
    // missing.
    if (total <= MAX_LOGGED_VALUE_LENGTH) return text + "]";
    return fmt::format("{0}... ({1} bytes)", std::string_view(text).substr(0, MAX_LOGGED_VALUE_LENGTH), total);
}

std::vector<int> RemoteConfigService::GetIntArray(std::string_view remoteKey, const std::string& defaultValue) const {
    // The value is read where it is held, never copied.
    const auto value = RemoteText(remoteKey);
    std::vector<int> numbers = ParseIntList(value ? value->StringValue() : defaultValue);
    TavrixLog::Log(fmt::format("Key: {0} Value: {1}", remoteKey, ShownList(numbers)), TAG);
    return numbers;
}

std::optional<std::vector<InterstitialLevelInterval>> RemoteConfigService::ParseInterstitialLevelIntervals(
    std::string_view text) {
    // Without this test an empty text would reach the loop as one bad part; the result is none
    // either way.
    if (text.empty()) return std::nullopt;
    std::vector<InterstitialLevelInterval> intervals;
    const bool whole = ForEachPart(text, ',', [&](std::string_view part) {
        // For "1-22=3" the first split gives "1-22" and "3", the second "1" and "22", and the
        // entry becomes {1, 22, 3}. A minus sign in a bound makes a second '-' and fails the
        // split.
        const auto sides = SplitInTwo(part, '=');
        const auto range = sides ? SplitInTwo(sides->first, '-') : std::nullopt;
        if (!range) return false;
        const auto start = ParseInt(range->first);
        const auto limit = ParseInt(range->second);
        const auto interval = ParseInt(sides->second);
        if (!start || !limit || !interval) return false;
        intervals.push_back(InterstitialLevelInterval{*start, *limit, *interval});
        return true;
    });
    // One bad part rejects the whole text, so the entries gathered before it are never returned.
    if (!whole) return std::nullopt;
    return intervals;
}

std::vector<InterstitialLevelInterval> RemoteConfigService::GetInterstitialLevelIntervalData(
    std::string_view remoteKey, const std::string& defaultValue) const {
    const auto value = RemoteText(remoteKey);
    if (auto parsed = ParseInterstitialLevelIntervals(value ? value->StringValue() : defaultValue)) return *parsed;
    TavrixLog::ErrorLog(fmt::format("Remote Config Error: {0} intervals do not parse; using the default", remoteKey), TAG);
    // Reached when the first text did not parse, whether it was remote or the default itself; if
    // the default fails here, the list is empty.
    if (auto parsed = ParseInterstitialLevelIntervals(defaultValue)) return *parsed;
    return {};
}

// Applies the same test as RemoteText, but without logging, so asking leaves no warning for an
// absent key.
bool RemoteConfigService::HasValue(std::string_view remoteKey) const {
    if (!IsRemoteServiceStarted()) return false;
    auto value = _remoteConfig->GetValue(remoteKey);
    return value && !value->StringValue().empty();
}

// The text itself is the map key, so remote keys with the same default share one parse. The
// returned reference stays valid because a std::map does not move its entries when others are
// added.
const RecordJson& RemoteConfigService::ParsedDefault(const std::string& defaultValue) {
    static std::map<std::string, RecordJson, std::less<>> parsed;
    auto it = parsed.find(defaultValue);
    if (it == parsed.end()) it = parsed.emplace(defaultValue, engine::io::ParseJson<RecordJson>(defaultValue)).first;
    return it->second;
}

std::optional<RecordJson> RemoteConfigService::GetDataJson(std::string_view remoteKey, const std::string& defaultValue,
                                                           const std::vector<std::string>& countMembers) const {
    const auto value = RemoteText(remoteKey);
    // An exact text match skips the parse and lets GetData return its stored default record.
    if (!value || value->StringValue() == defaultValue) return std::nullopt;  // the defaults as they are
    const std::string& text = value->StringValue();
    RecordJson json = engine::io::ParseJson<RecordJson>(text, false);
    // Tested before the backfill, which needs a real JSON value to work on.
    if (json.is_discarded() || json.is_null()) {
        ReportBadRecord(remoteKey, json.is_null() ? "the value is null" : "the value is not valid JSON");
        return std::nullopt;
    }
    const RecordJson& defaults = ParsedDefault(defaultValue);
    // Done on the JSON because, once a record is read, an omitted count can no longer be told from
    // a 0 that was sent.
    for (const auto& path : countMembers) BackfillCount(json, defaults, path);
    return json;
}

// Used both for text that GetDataJson rejects and for exceptions GetData catches from from_json;
// in both cases the default record is returned afterwards.
void RemoteConfigService::ReportBadRecord(std::string_view remoteKey, std::string_view message) const {
    TavrixCrashlytics::SendNonFatalLog(fmt::format("Remote Config Format Exception Key: {0}, Error: {1}", remoteKey, message),
                                       true);
}
