#pragma once
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"
#include "TavrixSDK/Ads/Data/IncrementalAdUnitData.h"

// The ladder's units as the remote configuration writes them.
void to_json(RecordJson& json, const IncrementalAdUnitData& record);
void from_json(const RecordJson& json, IncrementalAdUnitData& record);
