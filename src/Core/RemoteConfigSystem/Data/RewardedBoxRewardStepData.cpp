/*
 * Converts one reward step to and from a JSON object. The step carries its own keys, so the record
 * that holds a list of steps need not know them; both functions must agree on the three names.
 */
#include "Core/RemoteConfigSystem/Data/RewardedBoxRewardStepData.h"

void to_json(RecordJson& json, const RewardedBoxRewardStepData& record) {
    json = RecordJson::object();
    json["ad_amount"] = JsonRecordUtility::FromElement(record.AdAmount);
    json["min_value"] = JsonRecordUtility::FromElement(record.MinValue);
    json["max_value"] = JsonRecordUtility::FromElement(record.MaxValue);
}

void from_json(const RecordJson& json, RewardedBoxRewardStepData& record) {
    JsonRecordUtility::RequireObject(json, "RewardedBoxRewardStepData");
    JsonRecordUtility::Read(json, "ad_amount", record.AdAmount);
    JsonRecordUtility::Read(json, "min_value", record.MinValue);
    JsonRecordUtility::Read(json, "max_value", record.MaxValue);
}
