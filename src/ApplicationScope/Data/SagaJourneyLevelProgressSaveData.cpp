/*
 * Converts the saga level in play to and from JSON. The level state is nested as an object of its
 * own under "LevelProgress", beside the road, step and level numbers that decide whether it still
 * applies.
 */
#include "ApplicationScope/Data/SagaJourneyLevelProgressSaveData.h"

void to_json(RecordJson& json, const SagaJourneyLevelProgressSaveData& record) {
    json = RecordJson::object();
    json["RoadId"] = JsonRecordUtility::FromElement(record.RoadId);
    json["StepIndex"] = JsonRecordUtility::FromElement(record.StepIndex);
    json["LevelId"] = JsonRecordUtility::FromElement(record.LevelId);
    // An optional record, so the three numbers can be stored without a level state.
    json["LevelProgress"] = JsonRecordUtility::FromRecord(record.LevelProgress);
}

void from_json(const RecordJson& json, SagaJourneyLevelProgressSaveData& record) {
    JsonRecordUtility::RequireObject(json, "SagaJourneyLevelProgressSaveData");
    JsonRecordUtility::Read(json, "RoadId", record.RoadId);
    JsonRecordUtility::Read(json, "StepIndex", record.StepIndex);
    JsonRecordUtility::Read(json, "LevelId", record.LevelId);
    JsonRecordUtility::Read(json, "LevelProgress", record.LevelProgress);
}
