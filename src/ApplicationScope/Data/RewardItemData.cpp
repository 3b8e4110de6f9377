/*
 * Converts one reward item to and from JSON, storing the item type as its number.
 */
#include "ApplicationScope/Data/RewardItemData.h"

void to_json(RecordJson& json, const RewardItemData& item) {
    json = RecordJson::object();
    json["ItemType"] = static_cast<int>(item.ItemType);
    json["Value"] = item.Value;
    json["IsUnlimited"] = item.IsUnlimited;
}

void from_json(const RecordJson& json, RewardItemData& item) {
    JsonRecordUtility::RequireObject(json, "RewardItemData");
    int32_t type = static_cast<int32_t>(item.ItemType);
    JsonRecordUtility::Read(json, "ItemType", type);
    // The check comes before the cast because the enum holds 8 bits: 256 would otherwise wrap to
    // 0, which is None. Numbers 7 to 255 pass although no item has them.
    if (type < 0 || type > 255) throw RecordFormatError("Member 'ItemType' is out of range.");
    item.ItemType = static_cast<ItemType>(type);
    JsonRecordUtility::Read(json, "Value", item.Value);
    JsonRecordUtility::Read(json, "IsUnlimited", item.IsUnlimited);
}
