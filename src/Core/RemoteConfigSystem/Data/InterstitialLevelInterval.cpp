/*
 * Converts a level range and its spacing to and from a JSON object.
 */
#include "Core/RemoteConfigSystem/Data/InterstitialLevelInterval.h"

void to_json(RecordJson& json, const InterstitialLevelInterval& record) {
    json = RecordJson::object();
    // For the interval text "1-22=3" the object holds start_level 1, level_limit 22 and interval
    // 3.
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
    json["level_limit"] = JsonRecordUtility::FromElement(record.LevelLimit);
    json["interval"] = JsonRecordUtility::FromElement(record.Interval);
}

void from_json(const RecordJson& json, InterstitialLevelInterval& record) {
    JsonRecordUtility::RequireObject(json, "InterstitialLevelInterval");
    // The order of start and limit is not checked here.
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
    JsonRecordUtility::Read(json, "level_limit", record.LevelLimit);
    JsonRecordUtility::Read(json, "interval", record.Interval);
}
