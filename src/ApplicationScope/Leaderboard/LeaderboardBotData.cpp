/*
 * Maps a bot record to JSON and back under the same keys, so a new field must be added to both
 * functions to survive a save and load.
 */
#include "ApplicationScope/Leaderboard/LeaderboardBotData.h"

void to_json(RecordJson& json, const LeaderboardBotData& record) {
    // Starting from a new object drops anything the target held before.
    json = RecordJson::object();
    json["Name"] = record.Name;
    json["Score"] = record.Score;
    json["AvatarId"] = record.AvatarId;
    json["FrameId"] = record.FrameId;
    json["LeaderboardWinCount"] = record.LeaderboardWinCount;
    json["PlannedScore"] = record.PlannedScore;
    json["IsShadowRoster"] = record.IsShadowRoster;
    json["LastIncreaseMinute"] = record.LastIncreaseMinute;
    json["Timeline"] = JsonRecordUtility::FromArray(record.Timeline);
}

void from_json(const RecordJson& json, LeaderboardBotData& record) {
    // The shape is checked before the record is changed.
    JsonRecordUtility::RequireObject(json, "LeaderboardBotData");
    // A default-built record holds an empty timeline, not an absent one, so the reset is what
    // keeps the two cases apart.
    record.Timeline.reset();  // a bot saved without a timeline fails validation
    JsonRecordUtility::Read(json, "Name", record.Name);
    JsonRecordUtility::Read(json, "Score", record.Score);
    JsonRecordUtility::Read(json, "AvatarId", record.AvatarId);
    JsonRecordUtility::Read(json, "FrameId", record.FrameId);
    JsonRecordUtility::Read(json, "LeaderboardWinCount", record.LeaderboardWinCount);
    JsonRecordUtility::Read(json, "PlannedScore", record.PlannedScore);
    JsonRecordUtility::Read(json, "IsShadowRoster", record.IsShadowRoster);
    JsonRecordUtility::Read(json, "LastIncreaseMinute", record.LastIncreaseMinute);
    JsonRecordUtility::Read(json, "Timeline", record.Timeline);
}
