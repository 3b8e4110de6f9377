/*
 * Maps the two unlock levels and two prices of the boosters to flat JSON keys and back. Hint and
 * firework values have the same type, so a swapped key would compile and silently exchange them.
 */
#include "Core/RemoteConfigSystem/Data/BoosterData.h"

void to_json(RecordJson& json, const BoosterData& record) {
    // Replaces whatever the caller's JSON value held before.
    json = RecordJson::object();
    json["hint_first_level"] = JsonRecordUtility::FromElement(record.HintFirstLevel);
    json["firework_first_level"] = JsonRecordUtility::FromElement(record.FireworkFirstLevel);
    json["hint_price"] = JsonRecordUtility::FromElement(record.HintPrice);
    json["firework_price"] = JsonRecordUtility::FromElement(record.FireworkPrice);
}

void from_json(const RecordJson& json, BoosterData& record) {
    JsonRecordUtility::RequireObject(json, "BoosterData");
    JsonRecordUtility::Read(json, "hint_first_level", record.HintFirstLevel);
    JsonRecordUtility::Read(json, "firework_first_level", record.FireworkFirstLevel);
    JsonRecordUtility::Read(json, "hint_price", record.HintPrice);
    JsonRecordUtility::Read(json, "firework_price", record.FireworkPrice);
}
