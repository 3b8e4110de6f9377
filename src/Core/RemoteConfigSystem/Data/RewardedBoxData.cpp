/*
 * Converts the rewarded box settings to and from a flat JSON object, one key per member. A new
 * member needs a line in both functions, or it is lost when a record is written and read back.
 */
#include "Core/RemoteConfigSystem/Data/RewardedBoxData.h"

void to_json(RecordJson& json, const RewardedBoxData& record) {
    // Assigning a fresh object drops whatever the caller's json held, so the result carries these
    // six keys and nothing else.
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["reward_lower_limit"] = JsonRecordUtility::FromElement(record.RewardLowerLimit);
    json["reward_upper_limit"] = JsonRecordUtility::FromElement(record.RewardUpperLimit);
    json["level_watch_limit"] = JsonRecordUtility::FromElement(record.LevelWatchLimit);
    json["daily_watch_limit"] = JsonRecordUtility::FromElement(record.DailyWatchLimit);
}

void from_json(const RecordJson& json, RewardedBoxData& record) {
    JsonRecordUtility::RequireObject(json, "RewardedBoxData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "reward_lower_limit", record.RewardLowerLimit);
    JsonRecordUtility::Read(json, "reward_upper_limit", record.RewardUpperLimit);
    JsonRecordUtility::Read(json, "level_watch_limit", record.LevelWatchLimit);
    JsonRecordUtility::Read(json, "daily_watch_limit", record.DailyWatchLimit);
}
