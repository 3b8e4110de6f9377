/*
 * Converts the weekend event settings to and from one JSON object. The window, the item count
 * bounds and the two optional lists sit side by side under nine keys, which both functions must
 * spell alike. Only the stages nest further records, whose keys belong to WeekendEventStageData.
 */
#include "Core/RemoteConfigSystem/Data/WeekendEventData.h"

void to_json(RecordJson& json, const WeekendEventData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    // Day, hour and duration are stored as separate numbers; the actual start and end times are
    // not worked out here.
    json["start_day_of_week"] = JsonRecordUtility::FromElement(record.StartDayOfWeek);
    json["start_hour"] = JsonRecordUtility::FromElement(record.StartHour);
    json["duration_hours"] = JsonRecordUtility::FromElement(record.DurationHours);
    json["item_ids"] = JsonRecordUtility::FromArray(record.ItemIds);
    json["min_level_item_count"] = JsonRecordUtility::FromElement(record.MinLevelItemCount);
    json["max_level_item_count"] = JsonRecordUtility::FromElement(record.MaxLevelItemCount);
    json["stages"] = JsonRecordUtility::FromArray(record.Stages);
}

void from_json(const RecordJson& json, WeekendEventData& record) {
    JsonRecordUtility::RequireObject(json, "WeekendEventData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "start_day_of_week", record.StartDayOfWeek);
    JsonRecordUtility::Read(json, "start_hour", record.StartHour);
    JsonRecordUtility::Read(json, "duration_hours", record.DurationHours);
    JsonRecordUtility::Read(json, "item_ids", record.ItemIds);
    JsonRecordUtility::Read(json, "min_level_item_count", record.MinLevelItemCount);
    JsonRecordUtility::Read(json, "max_level_item_count", record.MaxLevelItemCount);
    JsonRecordUtility::Read(json, "stages", record.Stages);
}
