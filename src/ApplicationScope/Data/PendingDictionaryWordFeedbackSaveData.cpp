/*
 * Converts feedback waiting to be sent to and from JSON. Words and IsLiked are stored as two
 * arrays matched by index, so neither may be reordered or filtered without the other.
 */
#include "ApplicationScope/Data/PendingDictionaryWordFeedbackSaveData.h"

void to_json(RecordJson& json, const PendingDictionaryWordFeedbackSaveData& record) {
    json = RecordJson::object();
    json["Language"] = JsonRecordUtility::FromElement(record.Language);
    json["Words"] = JsonRecordUtility::FromArray(record.Words);
    json["IsLiked"] = JsonRecordUtility::FromArray(record.IsLiked);
}

void from_json(const RecordJson& json, PendingDictionaryWordFeedbackSaveData& record) {
    JsonRecordUtility::RequireObject(json, "PendingDictionaryWordFeedbackSaveData");
    JsonRecordUtility::Read(json, "Language", record.Language);
    JsonRecordUtility::Read(json, "Words", record.Words);
    JsonRecordUtility::Read(json, "IsLiked", record.IsLiked);
}
