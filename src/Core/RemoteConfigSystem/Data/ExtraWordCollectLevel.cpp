/*
 * Converts one step of the extra-word meter to and from JSON, each step being its own object that
 * pairs a required count with its reward.
 */
#include "Core/RemoteConfigSystem/Data/ExtraWordCollectLevel.h"

void to_json(RecordJson& json, const ExtraWordCollectLevel& record) {
    json = RecordJson::object();
    json["required_count"] = JsonRecordUtility::FromElement(record.RequiredCount);
    json["reward"] = JsonRecordUtility::FromElement(record.Reward);
}

void from_json(const RecordJson& json, ExtraWordCollectLevel& record) {
    JsonRecordUtility::RequireObject(json, "ExtraWordCollectLevel");
    JsonRecordUtility::Read(json, "required_count", record.RequiredCount);
    JsonRecordUtility::Read(json, "reward", record.Reward);
}
