/*
 * Converts the wheel settings between the record and one flat JSON object. Slices, weights and
 * divider travel as plain strings, so this layer neither splits them nor compares their entry
 * counts; a malformed text passes through and shows up only where the wheel parses it.
 */
#include "Core/RemoteConfigSystem/Data/FortuneWheelData.h"

void to_json(RecordJson& json, const FortuneWheelData& record) {
    json = RecordJson::object();
    json["is_active"] = JsonRecordUtility::FromElement(record.IsActive);
    json["start_level"] = JsonRecordUtility::FromElement(record.StartLevel);
    json["free_spin_count"] = JsonRecordUtility::FromElement(record.FreeSpinCount);
    json["rewarded_spin_count"] = JsonRecordUtility::FromElement(record.RewardedSpinCount);
    json["force_show"] = JsonRecordUtility::FromElement(record.ForceShow);
    // A std::string member, hence FromElement although the text describes several slices.
    json["slices"] = JsonRecordUtility::FromElement(record.Slices);
    json["weights"] = JsonRecordUtility::FromElement(record.Weights);
    json["divider"] = JsonRecordUtility::FromElement(record.Divider);
    json["slice_reward_multiplier"] = JsonRecordUtility::FromElement(record.SliceRewardMultiplier);
}

void from_json(const RecordJson& json, FortuneWheelData& record) {
    JsonRecordUtility::RequireObject(json, "FortuneWheelData");
    JsonRecordUtility::Read(json, "is_active", record.IsActive);
    JsonRecordUtility::Read(json, "start_level", record.StartLevel);
    JsonRecordUtility::Read(json, "free_spin_count", record.FreeSpinCount);
    JsonRecordUtility::Read(json, "rewarded_spin_count", record.RewardedSpinCount);
    JsonRecordUtility::Read(json, "force_show", record.ForceShow);
    // Changing this member to a vector would also change the JSON shape expected here, from a
    // string to an array.
    JsonRecordUtility::Read(json, "slices", record.Slices);
    JsonRecordUtility::Read(json, "weights", record.Weights);
    JsonRecordUtility::Read(json, "divider", record.Divider);
    JsonRecordUtility::Read(json, "slice_reward_multiplier", record.SliceRewardMultiplier);
}
