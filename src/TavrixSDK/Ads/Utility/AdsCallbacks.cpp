/*
 * Flattens mediation ad and error records into analytics parameters and plain strings, so that
 * callers need not deal with absent fields or a null error.
 */
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"

namespace {
// Missing text becomes an empty variant value, which keeps it distinct from text that is present
// but blank.
AnalyticsValue OptionalText(const std::optional<std::string>& text) {
    return text ? AnalyticsValue(*text) : AnalyticsValue(std::monostate{});
}
}  // namespace

// Revenue is passed on unchecked, and a missing precision or DSP name becomes an empty string,
// unlike the two waterfall names.
AnalyticsParameters AdInformationParameters(const std::string& adUnitId, const AdInfo& info) {
    return {
        {"ad_unit_id", adUnitId},
        {"revenue", info.Revenue},
        {"revenue_precision", info.RevenuePrecision.value_or("")},
        {"network_name", info.NetworkName},
        {"creative_id", info.CreativeId},
        {"network_placement", info.NetworkPlacement},
        {"placement", info.Placement},
        {"dsp_name", info.DspName.value_or("")},
        {"waterfall_info_name", OptionalText(info.WaterfallName)},
        {"waterfall_info_test_name", OptionalText(info.WaterfallTestName)},
    };
}

// A null record and a missing field give the same empty result.
std::string ErrorCodeName(const AdErrorInfo* error) { return error != nullptr ? error->Code.value_or("") : ""; }
std::string ErrorMessage(const AdErrorInfo* error) { return error != nullptr ? error->Message.value_or("") : ""; }
std::string ErrorLoadFailureInfo(const AdErrorInfo* error) {
    return error != nullptr ? error->AdLoadFailureInfo.value_or("") : "";
}
std::string ErrorMediatedNetworkMessage(const AdErrorInfo* error) {
    return error != nullptr ? error->MediatedNetworkErrorMessage.value_or("") : "";
}
