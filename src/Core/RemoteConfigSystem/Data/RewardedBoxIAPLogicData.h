/*
 * Holds the purchaser rules as one switch and a list of reward steps.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Core/RemoteConfigSystem/Data/RewardedBoxRewardStepData.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

// The rewarded box rules for purchasers.
struct RewardedBoxIAPLogicData {
    bool IsActive = false;
    // Optional, so having no list stays distinct from having an empty one, also when two records
    // are compared.
    std::optional<std::vector<RewardedBoxRewardStepData>> RewardSteps;

    bool operator==(const RewardedBoxIAPLogicData&) const = default;
};

void to_json(RecordJson& json, const RewardedBoxIAPLogicData& record);
void from_json(const RecordJson& json, RewardedBoxIAPLogicData& record);
