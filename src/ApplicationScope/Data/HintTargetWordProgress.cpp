/*
 * Converts one target word's hint progress to and from a JSON object, using the same three keys in
 * both directions.
 */
#include "ApplicationScope/Data/HintTargetWordProgress.h"

void to_json(RecordJson& json, const HintTargetWordProgress& record) {
    json = RecordJson::object();
    json["Word"] = JsonRecordUtility::FromElement(record.Word);
    // The count is written from its own field, not derived from the indices, so code that changes
    // one must keep the other in step.
    json["RevealedLetterCount"] = JsonRecordUtility::FromElement(record.RevealedLetterCount);
    json["RevealedLetterIndices"] = JsonRecordUtility::FromArray(record.RevealedLetterIndices);
}

void from_json(const RecordJson& json, HintTargetWordProgress& record) {
    JsonRecordUtility::RequireObject(json, "HintTargetWordProgress");
    JsonRecordUtility::Read(json, "Word", record.Word);
    JsonRecordUtility::Read(json, "RevealedLetterCount", record.RevealedLetterCount);
    JsonRecordUtility::Read(json, "RevealedLetterIndices", record.RevealedLetterIndices);
}
