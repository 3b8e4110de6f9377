/*
 * Converts one bot score step to and from JSON as a value with its rate; LeaderboardData keeps a
 * list of such steps under bot_increase_info.
 */
#include "Core/RemoteConfigSystem/Data/LeaderboardBotIncreaseInfo.h"

void to_json(RecordJson& json, const LeaderboardBotIncreaseInfo& record) {
    json = RecordJson::object();
    json["value"] = JsonRecordUtility::FromElement(record.Value);
    json["rate"] = JsonRecordUtility::FromElement(record.Rate);
}

void from_json(const RecordJson& json, LeaderboardBotIncreaseInfo& record) {
    JsonRecordUtility::RequireObject(json, "LeaderboardBotIncreaseInfo");
    JsonRecordUtility::Read(json, "value", record.Value);
    JsonRecordUtility::Read(json, "rate", record.Rate);
}
