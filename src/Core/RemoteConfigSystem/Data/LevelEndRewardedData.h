/*
 * Holds two switches and a start level as one comparable value; both switches are off until a
 * configuration is read into it.
 */
#pragma once
#include <cstdint>

#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The rewarded free reward on the level-completed screen.
struct LevelEndRewardedData {
    bool LevelEndRewardedButtonActive = false;
    bool IAPLogicIsActive = false;
    int32_t StartLevel = 0;

    bool operator==(const LevelEndRewardedData&) const = default;
};

void to_json(RecordJson& json, const LevelEndRewardedData& record);
void from_json(const RecordJson& json, LevelEndRewardedData& record);
