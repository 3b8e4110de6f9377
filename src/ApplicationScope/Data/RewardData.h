#pragma once
#include <initializer_list>
#include <vector>

#include "ApplicationScope/Data/RewardItemData.h"

// A bundle of rewards handed to reward popups, flights and grants. Items are values: a bundle
// never shares them with another bundle or with the catalogue.
class RewardData {
public:
    RewardData() = default;
    explicit RewardData(std::vector<RewardItemData> items);
    RewardData(std::initializer_list<RewardItemData> items);

    const std::vector<RewardItemData>& RewardItemDataList() const { return _rewardItemDataList; }
    std::vector<RewardItemData>& RewardItemDataList() { return _rewardItemDataList; }
    void SetRewardItemDataList(std::vector<RewardItemData> items) { _rewardItemDataList = std::move(items); }

    // A new bundle: this bundle's items, then other's values summed into the first item of the
    // same type (the unlimited flag is not compared) or appended. Neither input changes.
    RewardData Add(const RewardData& other) const;
    bool Contains(ItemType itemType) const;
    // Display order: coins, then the journey currency, then lives, then everything else.
    void Sort();

    static int GetSortPriority(ItemType itemType);

private:
    std::vector<RewardItemData> _rewardItemDataList;
};
