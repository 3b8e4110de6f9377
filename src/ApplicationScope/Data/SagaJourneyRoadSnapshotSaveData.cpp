/*
 * Converts the committed saga road to and from JSON, with its step rewards as an array. The rule
 * that a RoadId of 0 or a StepCount of 0 or less means no road is not applied here: such values
 * are written and read like others, and the user of the record has to test them.
 */
#include "ApplicationScope/Data/SagaJourneyRoadSnapshotSaveData.h"

void to_json(RecordJson& json, const SagaJourneyRoadSnapshotSaveData& record) {
    json = RecordJson::object();
    json["RoadId"] = JsonRecordUtility::FromElement(record.RoadId);
    json["PostcardId"] = JsonRecordUtility::FromElement(record.PostcardId);
    json["StepCount"] = JsonRecordUtility::FromElement(record.StepCount);
    json["LevelPoolStartIndex"] = JsonRecordUtility::FromElement(record.LevelPoolStartIndex);
    json["StepRewards"] = JsonRecordUtility::FromArray(record.StepRewards);
}

void from_json(const RecordJson& json, SagaJourneyRoadSnapshotSaveData& record) {
    JsonRecordUtility::RequireObject(json, "SagaJourneyRoadSnapshotSaveData");
    JsonRecordUtility::Read(json, "RoadId", record.RoadId);
    JsonRecordUtility::Read(json, "PostcardId", record.PostcardId);
    JsonRecordUtility::Read(json, "StepCount", record.StepCount);
    JsonRecordUtility::Read(json, "LevelPoolStartIndex", record.LevelPoolStartIndex);
    JsonRecordUtility::Read(json, "StepRewards", record.StepRewards);
}
