/*
 * Writes and reads the two bonus-level settings under matching keys; a field added to the struct
 * must be added to both functions to survive a round trip.
 */
#include "Core/RemoteConfigSystem/Data/BonusLevelData.h"

void to_json(RecordJson& json, const BonusLevelData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["list_id"] = JsonRecordUtility::FromElement(record.ListId);
}

void from_json(const RecordJson& json, BonusLevelData& record) {
    JsonRecordUtility::RequireObject(json, "BonusLevelData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "list_id", record.ListId);
}
