/*
 * Translates relay events into the small vocabulary of the mediation service's event tracker.
 * SendEvent tries the special cases first (level start and completion, currency change, sign-in),
 * then lets the pass-through names go unchanged and drops the rest. Whatever is sent goes through
 * TrackEvent, which logs it and hands it over. No state changes between calls; the level may come
 * from the GetLevel hook when the event carries none.
 */
#include "TavrixSDK/Analytics/ApplovinAnalyticsService.h"

#include <charconv>

#include "TavrixSDK/Analytics/AnalyticsConstants.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"

// Keyed by the currency name without its "unlimited_" prefix. The transparent comparator lets
// these tables be searched with a string_view without building a string.
const std::map<std::string, std::string, std::less<>> ApplovinAnalyticsService::ResourceTypes = {
    {"coin", "COINS"}, {"life", "OTHER"}, {"hint", "GEMS"}, {"firework", "GEMS"}};
const std::set<std::string, std::less<>> ApplovinAnalyticsService::PropTypes = {"hint", "firework"};
const std::map<std::string, std::string, std::less<>> ApplovinAnalyticsService::EventNames = {
    {AnalyticsConstants::LEVEL_STARTED, AnalyticsConstants::APPLOVIN_LEVEL_STARTED},
    {AnalyticsConstants::LEVEL_COMPLETED, AnalyticsConstants::APPLOVIN_LEVEL_COMPLETED}};

namespace {

// The tracker's events that pass under their own name.
const std::set<std::string, std::less<>> kPassThrough = {AnalyticsConstants::REWARDED_AD_OPPORTUNITY,
                                                         AnalyticsConstants::VIRTUAL_RESOURCE_TRANSACTION,
                                                         AnalyticsConstants::USE_PROP,
                                                         AnalyticsConstants::AD_VIEW,
                                                         AnalyticsConstants::TUTORIAL_COMPLETE,
                                                         AnalyticsConstants::APP_OPEN,
                                                         AnalyticsConstants::SUBSCRIBE,
                                                         AnalyticsConstants::START_TRIAL,
                                                         AnalyticsConstants::AD_CLICKED,
                                                         AnalyticsConstants::LOGIN};

// A missing key and a null value both give an empty text.
std::string TextOf(const AnalyticsParameters& parameters, std::string_view key) {
    const AnalyticsValue* value = FindAnalyticsParameter(parameters, key);
    return value != nullptr ? AnalyticsValueToText(*value) : std::string();
}

// A whole number with optional blanks and sign around it, as the invariant culture reads it.
bool ParsesAsNegativeInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars does not accept a leading '+', and such a number could not be negative anyway.
    if (text.empty() || text.front() == '+') return false;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "-3" passes, "-3.5" stops at the '.' and fails, and a number
    // too large for 64 bits fails through ec.
    return ec == std::errc() && ptr == text.data() + text.size() && value < 0;
}

}  // namespace

// The event's own level wins, then the hook's current level, then "0". A null level entry counts
// as missing.
std::string ApplovinAnalyticsService::LevelText(const AnalyticsParameters& parameters) {
    const AnalyticsValue* level = FindAnalyticsParameter(parameters, AnalyticsConstants::LEVEL_PARAMETER);
    if (level != nullptr && !std::holds_alternative<std::monostate>(*level)) return AnalyticsValueToText(*level);
    if (TavrixAnalytics::GetLevel) return std::to_string(TavrixAnalytics::GetLevel());
    return "0";
}

void ApplovinAnalyticsService::SendEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (name == AnalyticsConstants::LEVEL_STARTED) {
        TrackEvent(AnalyticsConstants::APPLOVIN_LEVEL_STARTED,
                   services::AdsEventParameters{{VALUE_PARAMETER, LevelText(parameters)}});
        return;
    }
    if (name == AnalyticsConstants::LEVEL_COMPLETED) {
        const AnalyticsValue* status = FindAnalyticsParameter(parameters, STATUS_PARAMETER);
        // Compared as text, so an int 0 and the text "0" both mark a failed level, which is not
        // reported. An event without a status counts as completed.
        if (status != nullptr && AnalyticsValueToText(*status) == FAILURE_STATUS) return;
        TrackEvent(AnalyticsConstants::APPLOVIN_LEVEL_COMPLETED,
                   services::AdsEventParameters{{VALUE_PARAMETER, LevelText(parameters)}});
        return;
    }
    if (name == AnalyticsConstants::CURRENCY_CHANGED) {
        OnCurrencyChanged(parameters);
        return;
    }
    if (name == AnalyticsConstants::USER_SIGNIN) {
        TrackEvent(AnalyticsConstants::LOGIN, std::nullopt);
        return;
    }
    // Names that are neither mapped above nor listed end here; "level_failed" is one of them.
    if (!kPassThrough.contains(name)) return;
    if (parameters.empty()) {
        TrackEvent(name, std::nullopt);
        return;
    }
    services::AdsEventParameters texts;
    for (const auto& [key, value] : parameters) {
        // Nulls are left out instead of being sent as empty texts.
        if (std::holds_alternative<std::monostate>(value)) continue;
        texts.emplace_back(key, AnalyticsValueToText(value));
    }
    TrackEvent(name, texts);
}

// Reports a resource transaction and, for spent props, a second event. With currency "hint" and
// amount -2 the tracker gets "virtual_resource_transaction" with value=-2 and resource_type=GEMS,
// then "use_prop".
void ApplovinAnalyticsService::OnCurrencyChanged(const AnalyticsParameters& parameters) {
    std::string currency = TextOf(parameters, CURRENCY_PARAMETER);
    const std::string_view prefix = UNLIMITED_PREFIX;
    // rfind from position 0 tests only the start of the text: "unlimited_life" becomes "life", and
    // a name without the prefix stays whole.
    if (currency.rfind(prefix, 0) == 0) currency.erase(0, prefix.size());
    const std::string amount = TextOf(parameters, AMOUNT_PARAMETER);
    const auto type = ResourceTypes.find(currency);
    TrackEvent(AnalyticsConstants::VIRTUAL_RESOURCE_TRANSACTION,
               services::AdsEventParameters{{VALUE_PARAMETER, amount},
                                            {RESOURCE_TYPE_PARAMETER, type != ResourceTypes.end() ? type->second : "OTHER"}});
    // A spent hint or firework is also a used prop.
    if (PropTypes.contains(currency) && ParsesAsNegativeInteger(amount)) {
        // One event per change, whatever the amount: spending three hints gives a single
        // "use_prop".
        TrackEvent(AnalyticsConstants::USE_PROP, std::nullopt);
    }
}

// The log line is written before the hand-over, so it shows the name and texts exactly as the
// tracker gets them.
void ApplovinAnalyticsService::TrackEvent(std::string_view name, const std::optional<services::AdsEventParameters>& parameters) {
    TavrixLog::Log("[AppLovinEvents] TrackEvent '" + std::string(name) + "'" + FormatParameters(parameters), LOG_TAG);
    services::IAdsEventTracker::Current().TrackEvent(name, parameters);
}

std::string ApplovinAnalyticsService::FormatParameters(const std::optional<services::AdsEventParameters>& parameters) {
    if (!parameters || parameters->empty()) return {};
    std::string text = " {";
    bool first = true;
    for (const auto& [key, value] : *parameters) {
        if (!first) text += ", ";
        first = false;
        text += key;
        text += '=';
        text += value;
    }
    text += '}';
    return text;
}
