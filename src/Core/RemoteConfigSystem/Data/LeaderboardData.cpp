/*
 * Converts the whole leaderboard configuration to and from one JSON object. Eleven single values
 * sit at the top level, followed by four optional lists; three of these hold records with their
 * own conversion functions and one holds plain integers. Reading fills the record field by field
 * in the order written, and limits that belong together, such as the target minimum and maximum,
 * are not compared with each other here.
 */
#include "Core/RemoteConfigSystem/Data/LeaderboardData.h"

void to_json(RecordJson& json, const LeaderboardData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
    json["base_target_min"] = JsonRecordUtility::FromElement(record.BaseTargetMin);
    json["base_target_max"] = JsonRecordUtility::FromElement(record.BaseTargetMax);
    // The only float among the single values; the others are integers and one bool.
    json["rand_power"] = JsonRecordUtility::FromElement(record.RandPower);
    json["hard_cap"] = JsonRecordUtility::FromElement(record.HardCap);
    json["timeline_minutes"] = JsonRecordUtility::FromElement(record.TimelineMinutes);
    json["min_increase_gap_minutes"] = JsonRecordUtility::FromElement(record.MinIncreaseGapMinutes);
    json["zero_minute_bot_min"] = JsonRecordUtility::FromElement(record.ZeroMinuteBotMin);
    json["zero_minute_bot_max"] = JsonRecordUtility::FromElement(record.ZeroMinuteBotMax);
    json["shadow_bot_score_step"] = JsonRecordUtility::FromElement(record.ShadowBotScoreStep);
    // From here on the members are optional vectors, which is why FromArray takes over from
    // FromElement.
    json["bot_increase_info"] = JsonRecordUtility::FromArray(record.BotIncreaseInfo);
    json["gaps"] = JsonRecordUtility::FromArray(record.Gaps);
    json["timeline_weights"] = JsonRecordUtility::FromArray(record.TimelineWeights);
    json["rewards"] = JsonRecordUtility::FromArray(record.Rewards);
}

void from_json(const RecordJson& json, LeaderboardData& record) {
    JsonRecordUtility::RequireObject(json, "LeaderboardData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
    JsonRecordUtility::Read(json, "base_target_min", record.BaseTargetMin);
    JsonRecordUtility::Read(json, "base_target_max", record.BaseTargetMax);
    JsonRecordUtility::Read(json, "rand_power", record.RandPower);
    JsonRecordUtility::Read(json, "hard_cap", record.HardCap);
    JsonRecordUtility::Read(json, "timeline_minutes", record.TimelineMinutes);
    JsonRecordUtility::Read(json, "min_increase_gap_minutes", record.MinIncreaseGapMinutes);
    JsonRecordUtility::Read(json, "zero_minute_bot_min", record.ZeroMinuteBotMin);
    JsonRecordUtility::Read(json, "zero_minute_bot_max", record.ZeroMinuteBotMax);
    JsonRecordUtility::Read(json, "shadow_bot_score_step", record.ShadowBotScoreStep);
    // Read is used for lists as well as single values, with the member's type selecting the
    // conversion, so changing a member's type changes the JSON accepted.
    JsonRecordUtility::Read(json, "bot_increase_info", record.BotIncreaseInfo);
    JsonRecordUtility::Read(json, "gaps", record.Gaps);
    JsonRecordUtility::Read(json, "timeline_weights", record.TimelineWeights);
    JsonRecordUtility::Read(json, "rewards", record.Rewards);
}
