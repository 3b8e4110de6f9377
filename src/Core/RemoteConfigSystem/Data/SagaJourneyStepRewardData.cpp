/*
 * Converts the reward of one road step to and from a JSON object. The step index is stored in the
 * record itself, so it does not depend on the entry's place in a list.
 */
#include "Core/RemoteConfigSystem/Data/SagaJourneyStepRewardData.h"

void to_json(RecordJson& json, const SagaJourneyStepRewardData& record) {
    json = RecordJson::object();
    json["step_index"] = JsonRecordUtility::FromElement(record.StepIndex);
    json["item_type"] = JsonRecordUtility::FromElement(record.ItemType);
    json["value"] = JsonRecordUtility::FromElement(record.Value);
}

void from_json(const RecordJson& json, SagaJourneyStepRewardData& record) {
    JsonRecordUtility::RequireObject(json, "SagaJourneyStepRewardData");
    JsonRecordUtility::Read(json, "step_index", record.StepIndex);
    JsonRecordUtility::Read(json, "item_type", record.ItemType);
    JsonRecordUtility::Read(json, "value", record.Value);
}
