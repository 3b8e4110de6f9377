/*
 * Converts two separate reward amounts to and from JSON. Both are 32-bit integers, so the compiler
 * can't notice if their keys are mixed up; keep each key beside its own field.
 */
#include "Core/RemoteConfigSystem/Data/GameEconomyData.h"

void to_json(RecordJson& json, const GameEconomyData& record) {
    json = RecordJson::object();
    json["level_end_rewarded_reward"] = JsonRecordUtility::FromElement(record.LevelEndRewardedReward);
    json["first_interstitial_reward"] = JsonRecordUtility::FromElement(record.FirstInterstitialReward);
}

void from_json(const RecordJson& json, GameEconomyData& record) {
    JsonRecordUtility::RequireObject(json, "GameEconomyData");
    JsonRecordUtility::Read(json, "level_end_rewarded_reward", record.LevelEndRewardedReward);
    JsonRecordUtility::Read(json, "first_interstitial_reward", record.FirstInterstitialReward);
}
