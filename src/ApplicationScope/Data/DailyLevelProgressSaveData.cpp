/*
 * Converts the daily level record to and from a JSON object. Both directions spell the keys out
 * separately, so a renamed or added field must be changed in both functions, or its saved value is
 * not read back.
 */
#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"

void to_json(RecordJson& json, const DailyLevelProgressSaveData& record) {
    // Starts from a fresh object, so whatever json held before is dropped and just the seven keys
    // below remain.
    json = RecordJson::object();
    json["DateKey"] = JsonRecordUtility::FromElement(record.DateKey);
    json["LevelId"] = JsonRecordUtility::FromElement(record.LevelId);
    // The optional nested record goes through FromRecord and the optional lists through FromArray;
    // the other fields use FromElement.
    json["LevelProgress"] = JsonRecordUtility::FromRecord(record.LevelProgress);
    json["GemWordProgress"] = JsonRecordUtility::FromArray(record.GemWordProgress);
    json["GemEarnedFlagsInCollectOrder"] = JsonRecordUtility::FromArray(record.GemEarnedFlagsInCollectOrder);
    json["CurrentGemWord"] = JsonRecordUtility::FromElement(record.CurrentGemWord);
    json["CurrentGemCell"] = JsonRecordUtility::FromElement(record.CurrentGemCell);
}

void from_json(const RecordJson& json, DailyLevelProgressSaveData& record) {
    // Runs before any field is read, with the record's name passed along.
    JsonRecordUtility::RequireObject(json, "DailyLevelProgressSaveData");
    JsonRecordUtility::Read(json, "DateKey", record.DateKey);
    JsonRecordUtility::Read(json, "LevelId", record.LevelId);
    JsonRecordUtility::Read(json, "LevelProgress", record.LevelProgress);
    JsonRecordUtility::Read(json, "GemWordProgress", record.GemWordProgress);
    JsonRecordUtility::Read(json, "GemEarnedFlagsInCollectOrder", record.GemEarnedFlagsInCollectOrder);
    JsonRecordUtility::Read(json, "CurrentGemWord", record.CurrentGemWord);
    JsonRecordUtility::Read(json, "CurrentGemCell", record.CurrentGemCell);
}
