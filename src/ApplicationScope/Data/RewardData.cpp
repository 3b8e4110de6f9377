/*
 * Merges, searches and orders bundles of reward items. Add works on a copy, while Sort reorders
 * the bundle itself by the ranks GetSortPriority gives.
 */
#include "ApplicationScope/Data/RewardData.h"

#include <algorithm>
#include <limits>

RewardData::RewardData(std::vector<RewardItemData> items) : _rewardItemDataList(std::move(items)) {}

RewardData::RewardData(std::initializer_list<RewardItemData> items) : _rewardItemDataList(items) {}

RewardData RewardData::Add(const RewardData& other) const {
    RewardData merged(_rewardItemDataList);
    auto& list = merged._rewardItemDataList;
    for (const auto& item : other._rewardItemDataList) {
        // The search covers items appended earlier in this loop, so repeats within other merge
        // too: coins 10 plus coins 5 and hint 1 gives coins 15 and hint 1.
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const RewardItemData& existing) { return existing.ItemType == item.ItemType; });
        if (same != list.end()) {
            same->Value += item.Value;
        } else {
            list.push_back(item);
        }
    }
    return merged;
}

bool RewardData::Contains(ItemType itemType) const {
    return std::any_of(_rewardItemDataList.begin(), _rewardItemDataList.end(),
                       [&](const RewardItemData& item) { return item.ItemType == itemType; });
}

int RewardData::GetSortPriority(ItemType itemType) {
    switch (itemType) {
        case ItemType::Coin: return 1;
        case ItemType::EndGameJourneyCurrency: return 4;
        case ItemType::Life: return 6;
        // Types without a rank share the highest number and so go last.
        default: return std::numeric_limits<int32_t>::max();
    }
}

void RewardData::Sort() {
    // The stable sort keeps items of equal rank, such as hints and fireworks, in the order they
    // were added.
    std::stable_sort(_rewardItemDataList.begin(), _rewardItemDataList.end(),
                     [](const RewardItemData& a, const RewardItemData& b) {
                         return GetSortPriority(a.ItemType) < GetSortPriority(b.ItemType);
                     });
}
