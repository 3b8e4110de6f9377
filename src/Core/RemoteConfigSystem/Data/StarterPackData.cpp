/*
 * Converts the starter pack timing to and from a flat JSON object with the same four keys each
 * way. The numbers pass through unchanged: no function here compares the two levels or turns the
 * duration into an end time.
 */
#include "Core/RemoteConfigSystem/Data/StarterPackData.h"

void to_json(RecordJson& json, const StarterPackData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["force_show_level"] = JsonRecordUtility::FromElement(record.ForceShowLevel);
    json["duration_day"] = JsonRecordUtility::FromElement(record.DurationDay);
}

void from_json(const RecordJson& json, StarterPackData& record) {
    JsonRecordUtility::RequireObject(json, "StarterPackData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "force_show_level", record.ForceShowLevel);
    JsonRecordUtility::Read(json, "duration_day", record.DurationDay);
}
