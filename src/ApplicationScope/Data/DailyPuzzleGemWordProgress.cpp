/*
 * Converts one word's gem result to and from a JSON object; the two keys must stay the same in
 * both functions.
 */
#include "ApplicationScope/Data/DailyPuzzleGemWordProgress.h"

void to_json(RecordJson& json, const DailyPuzzleGemWordProgress& record) {
    json = RecordJson::object();
    json["Word"] = JsonRecordUtility::FromElement(record.Word);
    json["Result"] = JsonRecordUtility::FromElement(record.Result);
}

void from_json(const RecordJson& json, DailyPuzzleGemWordProgress& record) {
    // The shape is checked before either field is read.
    JsonRecordUtility::RequireObject(json, "DailyPuzzleGemWordProgress");
    JsonRecordUtility::Read(json, "Word", record.Word);
    JsonRecordUtility::Read(json, "Result", record.Result);
}
