/*
 * Converts an ad unit id and its CPM threshold to and from JSON. The struct comes from the ads SDK
 * header, so a field changed there must be followed here.
 */
#include "Core/RemoteConfigSystem/Data/IncrementalAdUnitData.h"

void to_json(RecordJson& json, const IncrementalAdUnitData& record) {
    json = RecordJson::object();
    json["ad_unit_id"] = JsonRecordUtility::FromElement(record.AdUnitId);
    json["cpm_threshold"] = JsonRecordUtility::FromElement(record.CpmThreshold);
}

void from_json(const RecordJson& json, IncrementalAdUnitData& record) {
    JsonRecordUtility::RequireObject(json, "IncrementalAdUnitData");
    JsonRecordUtility::Read(json, "ad_unit_id", record.AdUnitId);
    JsonRecordUtility::Read(json, "cpm_threshold", record.CpmThreshold);
}
