#pragma once
#include "ApplicationScope/Data/RewardData.h"
#include "Core/ScopeSystem/VorelService.h"

// Season rewards by final rank, from the remote leaderboard record.
class LeaderboardRewardService final : public VorelService {
public:
    // Coin, hint and firework items of the rank's record, each only above 0. Without a remote
    // record ranks 1 to 3 get 100, 50 and 25 coins; other ranks an empty bundle.
    RewardData GetRewardForRank(int rank) const;
};
