/*
 * Converts the letter visual switch and list id to and from JSON; the id is only carried as a
 * number and not looked up here.
 */
#include "Core/RemoteConfigSystem/Data/LetterVisualData.h"

void to_json(RecordJson& json, const LetterVisualData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["list_id"] = JsonRecordUtility::FromElement(record.ListId);
}

void from_json(const RecordJson& json, LetterVisualData& record) {
    JsonRecordUtility::RequireObject(json, "LetterVisualData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "list_id", record.ListId);
}
