/*
 * Converts one reward row of the daily dash to and from JSON; DailyDashData holds a list of these.
 */
#include "Core/RemoteConfigSystem/Data/DailyDashRewardData.h"

void to_json(RecordJson& json, const DailyDashRewardData& record) {
    json = RecordJson::object();
    json["win_count"] = JsonRecordUtility::FromElement(record.WinCount);
    json["item_type"] = JsonRecordUtility::FromElement(record.ItemType);
    json["value"] = JsonRecordUtility::FromElement(record.Value);
}

void from_json(const RecordJson& json, DailyDashRewardData& record) {
    JsonRecordUtility::RequireObject(json, "DailyDashRewardData");
    JsonRecordUtility::Read(json, "win_count", record.WinCount);
    // The item type stays a bare integer, and no check against known items is made here.
    JsonRecordUtility::Read(json, "item_type", record.ItemType);
    JsonRecordUtility::Read(json, "value", record.Value);
}
