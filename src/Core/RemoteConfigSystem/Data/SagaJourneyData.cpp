/*
 * Converts the saga journey settings to and from one JSON object. Plain members are written with
 * FromElement and the two optional lists with FromArray, while reading goes through Read for both
 * kinds. The two functions must name the same nine keys.
 */
#include "Core/RemoteConfigSystem/Data/SagaJourneyData.h"

void to_json(RecordJson& json, const SagaJourneyData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["first_level"] = JsonRecordUtility::FromElement(record.FirstLevel);
    json["level_list_id"] = JsonRecordUtility::FromElement(record.LevelListId);
    json["expression_active"] = JsonRecordUtility::FromElement(record.ExpressionActive);
    json["combo_active"] = JsonRecordUtility::FromElement(record.ComboActive);
    // The start date travels as plain text; no date is parsed or checked in either direction here.
    json["feature_start_date"] = JsonRecordUtility::FromElement(record.FeatureStartDate);
    json["postcard_ids"] = JsonRecordUtility::FromArray(record.PostcardIds);
    json["road_step_count"] = JsonRecordUtility::FromElement(record.RoadStepCount);
    // Each road reward is a record of its own, with its keys defined by
    // SagaJourneyStepRewardData's converters.
    json["road_rewards"] = JsonRecordUtility::FromArray(record.RoadRewards);
}

void from_json(const RecordJson& json, SagaJourneyData& record) {
    JsonRecordUtility::RequireObject(json, "SagaJourneyData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "first_level", record.FirstLevel);
    JsonRecordUtility::Read(json, "level_list_id", record.LevelListId);
    JsonRecordUtility::Read(json, "expression_active", record.ExpressionActive);
    JsonRecordUtility::Read(json, "combo_active", record.ComboActive);
    JsonRecordUtility::Read(json, "feature_start_date", record.FeatureStartDate);
    JsonRecordUtility::Read(json, "postcard_ids", record.PostcardIds);
    JsonRecordUtility::Read(json, "road_step_count", record.RoadStepCount);
    JsonRecordUtility::Read(json, "road_rewards", record.RoadRewards);
}
