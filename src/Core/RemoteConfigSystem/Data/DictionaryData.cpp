/*
 * Converts the dictionary's switch and start level to and from JSON, using the same two keys in
 * both directions so that a written record can be read back.
 */
#include "Core/RemoteConfigSystem/Data/DictionaryData.h"

void to_json(RecordJson& json, const DictionaryData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
}

void from_json(const RecordJson& json, DictionaryData& record) {
    JsonRecordUtility::RequireObject(json, "DictionaryData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
}
