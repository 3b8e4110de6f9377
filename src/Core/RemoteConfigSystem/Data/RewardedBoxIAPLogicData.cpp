/*
 * Converts the purchaser box rules to and from JSON. The steps are an optional list and go out
 * through FromArray, while the plain switch goes through FromElement.
 */
#include "Core/RemoteConfigSystem/Data/RewardedBoxIAPLogicData.h"

void to_json(RecordJson& json, const RewardedBoxIAPLogicData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["reward_steps"] = JsonRecordUtility::FromArray(record.RewardSteps);
}

void from_json(const RecordJson& json, RewardedBoxIAPLogicData& record) {
    JsonRecordUtility::RequireObject(json, "RewardedBoxIAPLogicData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "reward_steps", record.RewardSteps);
}
