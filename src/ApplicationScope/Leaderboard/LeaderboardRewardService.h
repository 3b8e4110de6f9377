#pragma once
#include <cstdint>
#include <vector>

#include "ApplicationScope/Data/RewardData.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "Core/ScopeSystem/VorelService.h"

class ProfileService;

enum class LeaderboardRewardState : int32_t {
    None = 0,
    Pending = 1,
    Claimed = 2,
};

// Season rewards by final rank, kept pending with the season's podium until collected; an
// uncollected reward is granted when the next season is settled. Main thread only.
class LeaderboardRewardService final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override;

    // Coin, hint and firework items of the rank's record, each only above 0. Without a remote
    // record ranks 1 to 3 get 100, 50 and 25 coins; other ranks an empty bundle.
    RewardData GetRewardForRank(int rank) const;

    bool HasPendingReward() const;
    LeaderboardRewardState CurrentState() const;
    int LastSeasonRank() const;
    bool HasPendingLeaderboardFrameReward() const;
    int PendingRewardRank() const;
    int GetPendingRewardRank() const { return PendingRewardRank(); }

    void SettleSeason(int rank, int score, const std::vector<LeaderboardEntry>& podiumEntries);
    bool ClaimReward();
    std::vector<LeaderboardEntry> GetFinishedPodium() const;
    void GrantReward(const RewardData& reward);

private:
    void SetState(LeaderboardRewardState state, int rank);

    ProfileService* _profileService = nullptr;  // injected
};
