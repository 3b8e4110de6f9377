/*
 * Converts the interstitial settings to and from a JSON object, with the background variant's
 * switch and timer as separate keys next to the general ones.
 */
#include "Core/RemoteConfigSystem/Data/InterstitialAdData.h"

void to_json(RecordJson& json, const InterstitialAdData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["background_interstitial_enabled"] = JsonRecordUtility::FromElement(record.BackgroundInterstitialEnabled);
    json["background_interstitial_timer"] = JsonRecordUtility::FromElement(record.BackgroundInterstitialTimer);
}

void from_json(const RecordJson& json, InterstitialAdData& record) {
    JsonRecordUtility::RequireObject(json, "InterstitialAdData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    // The member is a bool while the configuration may send a number, so Read has to accept both;
    // a 1 is then kept as true and its numeric form is not remembered.
    JsonRecordUtility::Read(json, "background_interstitial_enabled", record.BackgroundInterstitialEnabled);
    JsonRecordUtility::Read(json, "background_interstitial_timer", record.BackgroundInterstitialTimer);
}
