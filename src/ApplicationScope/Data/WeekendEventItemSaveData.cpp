/*
 * Converts a placed weekend-event item to and from JSON; the word and letter index together locate
 * it, so both functions must keep both members.
 */
#include "ApplicationScope/Data/WeekendEventItemSaveData.h"

void to_json(RecordJson& json, const WeekendEventItemSaveData& record) {
    json = RecordJson::object();
    json["Word"] = JsonRecordUtility::FromElement(record.Word);
    json["LetterIndex"] = JsonRecordUtility::FromElement(record.LetterIndex);
}

void from_json(const RecordJson& json, WeekendEventItemSaveData& record) {
    JsonRecordUtility::RequireObject(json, "WeekendEventItemSaveData");
    JsonRecordUtility::Read(json, "Word", record.Word);
    JsonRecordUtility::Read(json, "LetterIndex", record.LetterIndex);
}
