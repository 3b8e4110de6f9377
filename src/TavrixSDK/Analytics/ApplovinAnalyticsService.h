/*
 * Declares the mapping tables, parameter names and entry points for sending relay events to the
 * mediation tracker. SendEvent takes relay names and boxed values and does the mapping; TrackEvent
 * takes names and texts that are already in the tracker's form.
 */
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "services/AdsEvents/IAdsEventTracker.h"

// The analytics relay's sender to the ads mediation service's event tracker: a small mapped set
// of events, parameters as texts.
class ApplovinAnalyticsService {
public:
    static const std::map<std::string, std::string, std::less<>> ResourceTypes;
    static const std::set<std::string, std::less<>> PropTypes;
    static const std::map<std::string, std::string, std::less<>> EventNames;

    static constexpr const char* VALUE_PARAMETER = "value";
    static constexpr const char* RESOURCE_TYPE_PARAMETER = "resource_type";
    static constexpr const char* STATUS_PARAMETER = "status";
    // Matched against the text form of the status, so the type it was boxed with may be int or
    // text.
    static constexpr const char* FAILURE_STATUS = "0";
    static constexpr const char* CURRENCY_PARAMETER = "currency";
    static constexpr const char* AMOUNT_PARAMETER = "amount";
    static constexpr const char* UNLIMITED_PREFIX = "unlimited_";
    static constexpr const char* LOG_TAG = "Analytics";

    void SendEvent(std::string_view name, const AnalyticsParameters& parameters);
    // Sends without any filter or renaming. An empty optional means the event has no parameters.
    void TrackEvent(std::string_view name, const std::optional<services::AdsEventParameters>& parameters);

    // " {a=1, b=2}", or empty for none.
    static std::string FormatParameters(const std::optional<services::AdsEventParameters>& parameters);

private:
    // Turns one currency change into one or two tracker events.
    void OnCurrencyChanged(const AnalyticsParameters& parameters);
    static std::string LevelText(const AnalyticsParameters& parameters);
};
