/*
 * Converts the combo settings to and from a JSON object.
 */
#include "Core/RemoteConfigSystem/Data/ComboData.h"

void to_json(RecordJson& json, const ComboData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["show_interval"] = JsonRecordUtility::FromElement(record.ShowInterval);
}

void from_json(const RecordJson& json, ComboData& record) {
    JsonRecordUtility::RequireObject(json, "ComboData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    // The interval is stored as it comes, with no check for zero here, so code that divides by it
    // must handle zero itself.
    JsonRecordUtility::Read(json, "show_interval", record.ShowInterval);
}
