/*
 * Converts the daily puzzle settings to and from a JSON object: three single values and one
 * optional list of integers.
 */
#include "Core/RemoteConfigSystem/Data/DailyPuzzleData.h"

void to_json(RecordJson& json, const DailyPuzzleData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
    json["progress_bar_reward"] = JsonRecordUtility::FromElement(record.ProgressBarReward);
    // The list is written by FromArray since it may be absent; the reward above is a single
    // number, shared by the whole bar and not paired with the objectives.
    json["progress_bar_objectives"] = JsonRecordUtility::FromArray(record.ProgressBarObjectives);
}

void from_json(const RecordJson& json, DailyPuzzleData& record) {
    JsonRecordUtility::RequireObject(json, "DailyPuzzleData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
    JsonRecordUtility::Read(json, "progress_bar_reward", record.ProgressBarReward);
    JsonRecordUtility::Read(json, "progress_bar_objectives", record.ProgressBarObjectives);
}
