/*
 * Converts the rewarded hint settings to and from a JSON object, using the same three keys each
 * way. The level key here is "start_level", not the "first_level" that the rewarded ad and box
 * records use.
 */
#include "Core/RemoteConfigSystem/Data/RewardedHintData.h"

void to_json(RecordJson& json, const RewardedHintData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["wrong_move_count"] = JsonRecordUtility::FromElement(record.WrongMoveCount);
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
}

void from_json(const RecordJson& json, RewardedHintData& record) {
    JsonRecordUtility::RequireObject(json, "RewardedHintData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "wrong_move_count", record.WrongMoveCount);
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
}
