/*
 * Converts the reward of one leaderboard rank to and from JSON; a rank can carry coins, hints and
 * fireworks together.
 */
#include "Core/RemoteConfigSystem/Data/LeaderboardRankRewardData.h"

void to_json(RecordJson& json, const LeaderboardRankRewardData& record) {
    json = RecordJson::object();
    // These integers are assigned directly, without FromElement, while reading still goes through
    // Read.
    json["rank"] = record.Rank;
    json["coin"] = record.Coin;
    json["hint"] = record.Hint;
    json["firework"] = record.Firework;
}

void from_json(const RecordJson& json, LeaderboardRankRewardData& record) {
    JsonRecordUtility::RequireObject(json, "LeaderboardRankRewardData");
    JsonRecordUtility::Read(json, "rank", record.Rank);
    JsonRecordUtility::Read(json, "coin", record.Coin);
    JsonRecordUtility::Read(json, "hint", record.Hint);
    JsonRecordUtility::Read(json, "firework", record.Firework);
}
