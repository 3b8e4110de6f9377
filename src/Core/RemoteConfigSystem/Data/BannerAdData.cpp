/*
 * Carries the banner settings between the record and a JSON object with one key per field. Writing
 * builds a fresh object; reading checks for an object first and then fills the caller's record in
 * place.
 */
#include "Core/RemoteConfigSystem/Data/BannerAdData.h"

void to_json(RecordJson& json, const BannerAdData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["is_background_visible"] = JsonRecordUtility::FromElement(record.IsBackgroundVisible);
    json["banner_search_timeout_duration"] = JsonRecordUtility::FromElement(record.BannerSearchTimeoutDuration);
}

void from_json(const RecordJson& json, BannerAdData& record) {
    JsonRecordUtility::RequireObject(json, "BannerAdData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "is_background_visible", record.IsBackgroundVisible);
    // Lands in a float, so fractions of a second can be configured.
    JsonRecordUtility::Read(json, "banner_search_timeout_duration", record.BannerSearchTimeoutDuration);
}
