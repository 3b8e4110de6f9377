/*
 * Checks which reward items a rank earns, first from the built-in table and then from a remote
 * list. Both tests write the global RemoteValues record, so each leaves Rewards unset for whatever
 * runs next in the process.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"

namespace {

struct RankCase {
    int rank;
    std::vector<RewardItemData> expected;
};

class LeaderboardRewardServiceTest : public ::testing::TestWithParam<RankCase> {
protected:
    void TearDown() override { RemoteValues::LeaderboardData.Rewards.reset(); }
};

TEST_P(LeaderboardRewardServiceTest, WithoutARemoteRecordOnlyThePodiumGetsCoins) {
    RemoteValues::LeaderboardData.Rewards.reset();
    const RewardData reward = LeaderboardRewardService{}.GetRewardForRank(GetParam().rank);
    EXPECT_EQ(reward.RewardItemDataList(), GetParam().expected);
}

// Ranks 4 and 0 lie just outside the podium and must yield an empty list, not a zero-coin item.
INSTANTIATE_TEST_SUITE_P(DefaultTable, LeaderboardRewardServiceTest,
                         ::testing::Values(RankCase{1, {{ItemType::Coin, 100}}}, RankCase{2, {{ItemType::Coin, 50}}},
                                           RankCase{3, {{ItemType::Coin, 25}}}, RankCase{4, {}}, RankCase{0, {}}));

TEST(LeaderboardRewardServiceRemoteTest, TheRemoteRecordWinsAndZeroAmountsAreLeftOut) {
    // Values are rank, coins, hints, fireworks. Rank 1 appears twice and the first entry wins, so
    // the 500 coins must not show up.
    RemoteValues::LeaderboardData.Rewards = std::vector<LeaderboardRankRewardData>{{1, 0, 2, 1}, {1, 500, 0, 0}, {7, 10, 0, 0}};
    const RewardData first = LeaderboardRewardService{}.GetRewardForRank(1);
    EXPECT_EQ(first.RewardItemDataList(), (std::vector<RewardItemData>{{ItemType::Hint, 2}, {ItemType::Firework, 1}}));
    const RewardData seventh = LeaderboardRewardService{}.GetRewardForRank(7);
    EXPECT_EQ(seventh.RewardItemDataList(), (std::vector<RewardItemData>{{ItemType::Coin, 10}}));
    EXPECT_EQ(LeaderboardRewardService{}.GetRewardForRank(2).RewardItemDataList(),
              (std::vector<RewardItemData>{{ItemType::Coin, 50}}))
        << "a rank the remote list lacks falls back to the built-in podium";
    // No fixture cleans up here; EXPECT failures do not return early, so this still runs.
    RemoteValues::LeaderboardData.Rewards.reset();
}

}  // namespace
