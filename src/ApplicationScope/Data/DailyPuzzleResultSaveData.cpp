/*
 * Converts the daily puzzle result to and from a JSON object, with the same two keys in both
 * directions.
 */
#include "ApplicationScope/Data/DailyPuzzleResultSaveData.h"

void to_json(RecordJson& json, const DailyPuzzleResultSaveData& record) {
    json = RecordJson::object();
    json["DateKey"] = JsonRecordUtility::FromElement(record.DateKey);
    // The order of the flags carries their meaning, since no word is stored beside them.
    json["GemEarnedFlagsInOrder"] = JsonRecordUtility::FromArray(record.GemEarnedFlagsInOrder);
}

void from_json(const RecordJson& json, DailyPuzzleResultSaveData& record) {
    JsonRecordUtility::RequireObject(json, "DailyPuzzleResultSaveData");
    JsonRecordUtility::Read(json, "DateKey", record.DateKey);
    JsonRecordUtility::Read(json, "GemEarnedFlagsInOrder", record.GemEarnedFlagsInOrder);
}
