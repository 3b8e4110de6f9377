/*
 * Converts the daily dash settings, including a nested list of reward rows, to and from JSON.
 */
#include "Core/RemoteConfigSystem/Data/DailyDashData.h"

void to_json(RecordJson& json, const DailyDashData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    // Rewards is an optional list, so it goes through FromArray and not FromElement.
    json["rewards"] = JsonRecordUtility::FromArray(record.Rewards);
}

void from_json(const RecordJson& json, DailyDashData& record) {
    JsonRecordUtility::RequireObject(json, "DailyDashData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "rewards", record.Rewards);
}
