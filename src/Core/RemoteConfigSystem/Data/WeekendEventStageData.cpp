/*
 * Converts one weekend event stage to and from a JSON object. The stage has no index member, so
 * its position in the enclosing list is all that orders it.
 */
#include "Core/RemoteConfigSystem/Data/WeekendEventStageData.h"

void to_json(RecordJson& json, const WeekendEventStageData& record) {
    json = RecordJson::object();
    json["target_item_count"] = JsonRecordUtility::FromElement(record.TargetItemCount);
    json["coin_reward"] = JsonRecordUtility::FromElement(record.CoinReward);
}

void from_json(const RecordJson& json, WeekendEventStageData& record) {
    JsonRecordUtility::RequireObject(json, "WeekendEventStageData");
    JsonRecordUtility::Read(json, "target_item_count", record.TargetItemCount);
    JsonRecordUtility::Read(json, "coin_reward", record.CoinReward);
}
