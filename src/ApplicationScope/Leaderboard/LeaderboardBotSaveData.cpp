/*
 * Converts the saved season to and from JSON. Both functions must use the same key strings, since
 * a key renamed on one side only would no longer carry its value across a restart.
 */
#include "ApplicationScope/Leaderboard/LeaderboardBotSaveData.h"

void to_json(RecordJson& json, const LeaderboardBotSaveData& record) {
    json = RecordJson::object();
    json["SeasonKey"] = record.SeasonKey;
    json["SeasonStartUnix"] = record.SeasonStartUnix;
    json["BaseTarget"] = record.BaseTarget;
    json["ShadowRosterLocked"] = record.ShadowRosterLocked;
    json["Bots"] = JsonRecordUtility::FromArray(record.Bots);
}

void from_json(const RecordJson& json, LeaderboardBotSaveData& record) {
    JsonRecordUtility::RequireObject(json, "LeaderboardBotSaveData");
    JsonRecordUtility::Read(json, "SeasonKey", record.SeasonKey);
    JsonRecordUtility::Read(json, "SeasonStartUnix", record.SeasonStartUnix);
    JsonRecordUtility::Read(json, "BaseTarget", record.BaseTarget);
    JsonRecordUtility::Read(json, "ShadowRosterLocked", record.ShadowRosterLocked);
    // Bots is optional, so the bot service can tell a record without a list from an empty list and
    // reject it.
    JsonRecordUtility::Read(json, "Bots", record.Bots);
}
