/*
 * Converts the four ad-floor integers to and from a JSON object. The two functions are tied only
 * by their key strings, so a key renamed in one must be renamed in the other, or values written
 * here are no longer found on reading.
 */
#include "Core/RemoteConfigSystem/Data/AdFloorLogicData.h"

void to_json(RecordJson& json, const AdFloorLogicData& record) {
    json = RecordJson::object();
    json["ad_floor_logic_type"] = JsonRecordUtility::FromElement(record.AdFloorLogicType);
    json["incremental_start_floor"] = JsonRecordUtility::FromElement(record.IncrementalStartFloor);
    json["retry_count"] = JsonRecordUtility::FromElement(record.RetryCount);
    json["lod_limit"] = JsonRecordUtility::FromElement(record.LodLimit);
}

void from_json(const RecordJson& json, AdFloorLogicData& record) {
    JsonRecordUtility::RequireObject(json, "AdFloorLogicData");
    JsonRecordUtility::Read(json, "ad_floor_logic_type", record.AdFloorLogicType);
    JsonRecordUtility::Read(json, "incremental_start_floor", record.IncrementalStartFloor);
    JsonRecordUtility::Read(json, "retry_count", record.RetryCount);
    JsonRecordUtility::Read(json, "lod_limit", record.LodLimit);
}
