#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"

#include <optional>

#include "Core/RemoteConfigSystem/RemoteValues.h"

RewardData LeaderboardRewardService::GetRewardForRank(int rank) const {
    std::optional<LeaderboardRankRewardData> record;
    if (const auto& rewards = RemoteValues::LeaderboardData.Rewards) {
        for (const auto& entry : *rewards) {
            if (entry.Rank == rank) {
                record = entry;
                break;
            }
        }
    }
    if (!record.has_value()) {
        constexpr int DEFAULT_COINS[] = {100, 50, 25};
        if (rank < 1 || rank > 3) return RewardData{};
        record = LeaderboardRankRewardData{rank, DEFAULT_COINS[rank - 1], 0, 0};
    }
    std::vector<RewardItemData> items;
    if (record->Coin > 0) items.emplace_back(ItemType::Coin, record->Coin);
    if (record->Hint > 0) items.emplace_back(ItemType::Hint, record->Hint);
    if (record->Firework > 0) items.emplace_back(ItemType::Firework, record->Firework);
    return RewardData(std::move(items));
}
