#pragma once
#include "ApplicationScope/Data/ItemType.h"

// One slice of the wheel: what it pays and how much.
struct FortuneWheelSliceData {
    FortuneWheelSliceData() = default;
    FortuneWheelSliceData(::ItemType itemType, int rewardAmount) : ItemType(itemType), RewardAmount(rewardAmount) {}

    void SetRewardAmount(int rewardAmount) { RewardAmount = rewardAmount; }

    ::ItemType ItemType = ::ItemType::Coin;
    int RewardAmount = 0;

    bool operator==(const FortuneWheelSliceData&) const = default;
};
