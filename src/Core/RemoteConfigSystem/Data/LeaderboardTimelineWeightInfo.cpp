/*
 * Converts one weighted time window to and from JSON; LeaderboardData holds a list of them under
 * timeline_weights.
 */
#include "Core/RemoteConfigSystem/Data/LeaderboardTimelineWeightInfo.h"

void to_json(RecordJson& json, const LeaderboardTimelineWeightInfo& record) {
    json = RecordJson::object();
    json["start_minute"] = JsonRecordUtility::FromElement(record.StartMinute);
    json["end_minute"] = JsonRecordUtility::FromElement(record.EndMinute);
    json["weight"] = JsonRecordUtility::FromElement(record.Weight);
}

void from_json(const RecordJson& json, LeaderboardTimelineWeightInfo& record) {
    JsonRecordUtility::RequireObject(json, "LeaderboardTimelineWeightInfo");
    // Start and end are stored as given, so neither their order nor an overlap with other windows
    // is checked here.
    JsonRecordUtility::Read(json, "start_minute", record.StartMinute);
    JsonRecordUtility::Read(json, "end_minute", record.EndMinute);
    JsonRecordUtility::Read(json, "weight", record.Weight);
}
