/*
 * Converts the settings of the level-end rewarded button to and from JSON, with two independent
 * switches and a start level.
 */
#include "Core/RemoteConfigSystem/Data/LevelEndRewardedData.h"

void to_json(RecordJson& json, const LevelEndRewardedData& record) {
    json = RecordJson::object();
    // The key repeats the feature's name, unlike the plain is_active of other records, and must
    // match the one read below.
    json["level_end_rewarded_button_active"] = JsonRecordUtility::FromElement(record.LevelEndRewardedButtonActive);
    json["iap_logic_is_active"] = JsonRecordUtility::FromElement(record.IAPLogicIsActive);
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
}

void from_json(const RecordJson& json, LevelEndRewardedData& record) {
    JsonRecordUtility::RequireObject(json, "LevelEndRewardedData");
    JsonRecordUtility::Read(json, "level_end_rewarded_button_active", record.LevelEndRewardedButtonActive);
    JsonRecordUtility::Read(json, "iap_logic_is_active", record.IAPLogicIsActive);
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
}
