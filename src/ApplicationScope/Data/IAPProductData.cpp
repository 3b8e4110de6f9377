/*
 * Converts a shop product to and from a JSON object. Both functions use the same four member
 * names, so a rename has to be made in both, or data written under the old name is no longer
 * matched.
 */
#include "ApplicationScope/Data/IAPProductData.h"

void to_json(RecordJson& json, const IAPProductData& record) {
    json = RecordJson::object();
    json["ID"] = JsonRecordUtility::FromElement(record.ID);
    json["Type"] = JsonRecordUtility::FromElement(record.Type);
    json["RewardItemData"] = JsonRecordUtility::FromArray(record.RewardItemData);
    json["DefaultPrice"] = JsonRecordUtility::FromElement(record.DefaultPrice);
}

void from_json(const RecordJson& json, IAPProductData& record) {
    JsonRecordUtility::RequireObject(json, "IAPProductData");
    JsonRecordUtility::Read(json, "ID", record.ID);
    JsonRecordUtility::Read(json, "Type", record.Type);
    JsonRecordUtility::Read(json, "RewardItemData", record.RewardItemData);
    JsonRecordUtility::Read(json, "DefaultPrice", record.DefaultPrice);
}
