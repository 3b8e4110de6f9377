/*
 * Converts the saved state of a level in play to and from one JSON object. The tiles are stored as
 * five separate arrays rather than as a list of tile objects, and the collected words, hint
 * progress and event items follow as arrays of their own. Both functions use the same fourteen
 * member names, which must change together.
 */
#include "ApplicationScope/Data/LevelProgressSaveData.h"

void to_json(RecordJson& json, const LevelProgressSaveData& record) {
    json = RecordJson::object();
    json["Level"] = JsonRecordUtility::FromElement(record.Level);
    // The five tile arrays must be written in the order the record holds them, since only the
    // shared index ties a letter to its cell.
    json["CellX"] = JsonRecordUtility::FromArray(record.CellX);
    json["CellY"] = JsonRecordUtility::FromArray(record.CellY);
    json["Letters"] = JsonRecordUtility::FromArray(record.Letters);
    json["UsageCounts"] = JsonRecordUtility::FromArray(record.UsageCounts);
    json["Types"] = JsonRecordUtility::FromArray(record.Types);
    json["CollectedTargetWords"] = JsonRecordUtility::FromArray(record.CollectedTargetWords);
    json["CollectedExtraWords"] = JsonRecordUtility::FromArray(record.CollectedExtraWords);
    json["HintTargetWordProgress"] = JsonRecordUtility::FromArray(record.HintTargetWordProgress);
    json["WeekendEventItems"] = JsonRecordUtility::FromArray(record.WeekendEventItems);
    json["ElapsedSeconds"] = JsonRecordUtility::FromElement(record.ElapsedSeconds);
    // The record starts this at -1, which keeps "no time yet" apart from a real time of 0 seconds.
    json["TimeToFirstHardWordSeconds"] = JsonRecordUtility::FromElement(record.TimeToFirstHardWordSeconds);
    json["LikedWords"] = JsonRecordUtility::FromArray(record.LikedWords);
    json["DislikedWords"] = JsonRecordUtility::FromArray(record.DislikedWords);
}

void from_json(const RecordJson& json, LevelProgressSaveData& record) {
    JsonRecordUtility::RequireObject(json, "LevelProgressSaveData");
    JsonRecordUtility::Read(json, "Level", record.Level);
    // Each array is read on its own and the lengths are not compared here.
    JsonRecordUtility::Read(json, "CellX", record.CellX);
    JsonRecordUtility::Read(json, "CellY", record.CellY);
    JsonRecordUtility::Read(json, "Letters", record.Letters);
    JsonRecordUtility::Read(json, "UsageCounts", record.UsageCounts);
    JsonRecordUtility::Read(json, "Types", record.Types);
    JsonRecordUtility::Read(json, "CollectedTargetWords", record.CollectedTargetWords);
    JsonRecordUtility::Read(json, "CollectedExtraWords", record.CollectedExtraWords);
    JsonRecordUtility::Read(json, "HintTargetWordProgress", record.HintTargetWordProgress);
    JsonRecordUtility::Read(json, "WeekendEventItems", record.WeekendEventItems);
    JsonRecordUtility::Read(json, "ElapsedSeconds", record.ElapsedSeconds);
    JsonRecordUtility::Read(json, "TimeToFirstHardWordSeconds", record.TimeToFirstHardWordSeconds);
    JsonRecordUtility::Read(json, "LikedWords", record.LikedWords);
    JsonRecordUtility::Read(json, "DislikedWords", record.DislikedWords);
}
