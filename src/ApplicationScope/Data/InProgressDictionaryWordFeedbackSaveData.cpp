/*
 * Converts the word feedback of the level in play to and from JSON. The level number and game mode
 * travel with the two word lists, so that a reader can tell which level the likes and dislikes
 * belong to.
 */
#include "ApplicationScope/Data/InProgressDictionaryWordFeedbackSaveData.h"

void to_json(RecordJson& json, const InProgressDictionaryWordFeedbackSaveData& record) {
    json = RecordJson::object();
    json["Level"] = JsonRecordUtility::FromElement(record.Level);
    json["Mode"] = JsonRecordUtility::FromElement(record.Mode);
    json["LikedWords"] = JsonRecordUtility::FromArray(record.LikedWords);
    json["DislikedWords"] = JsonRecordUtility::FromArray(record.DislikedWords);
}

void from_json(const RecordJson& json, InProgressDictionaryWordFeedbackSaveData& record) {
    JsonRecordUtility::RequireObject(json, "InProgressDictionaryWordFeedbackSaveData");
    JsonRecordUtility::Read(json, "Level", record.Level);
    JsonRecordUtility::Read(json, "Mode", record.Mode);
    JsonRecordUtility::Read(json, "LikedWords", record.LikedWords);
    JsonRecordUtility::Read(json, "DislikedWords", record.DislikedWords);
}
