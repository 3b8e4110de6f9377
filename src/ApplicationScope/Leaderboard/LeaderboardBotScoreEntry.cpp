/*
 * Converts one timeline increase to and from JSON under two keys that must match in both
 * functions, because saved bot timelines are made of these entries.
 */
#include "ApplicationScope/Leaderboard/LeaderboardBotScoreEntry.h"

void to_json(RecordJson& json, const LeaderboardBotScoreEntry& record) {
    json = RecordJson::object();
    json["Minute"] = record.Minute;
    json["Amount"] = record.Amount;
}

void from_json(const RecordJson& json, LeaderboardBotScoreEntry& record) {
    JsonRecordUtility::RequireObject(json, "LeaderboardBotScoreEntry");
    JsonRecordUtility::Read(json, "Minute", record.Minute);
    JsonRecordUtility::Read(json, "Amount", record.Amount);
}
