/*
 * Converts the rewarded ad settings to and from a JSON object. Both directions spell out the same
 * three keys, so a key renamed in one function must be renamed in the other or a written record no
 * longer reads back.
 */
#include "Core/RemoteConfigSystem/Data/RewardedAdData.h"

void to_json(RecordJson& json, const RewardedAdData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["iap_user_on_off_logic_active"] = JsonRecordUtility::FromElement(record.IAPUserOnOffLogicActive);
}

void from_json(const RecordJson& json, RewardedAdData& record) {
    JsonRecordUtility::RequireObject(json, "RewardedAdData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "iap_user_on_off_logic_active", record.IAPUserOnOffLogicActive);
}
