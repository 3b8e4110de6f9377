/*
 * Turns a season's final rank into a stored reward and pays it out later. SettleSeason writes the
 * state, rank, frame flag and podium to the player config, ClaimReward pays the items and marks
 * the state claimed, and the queries read the same keys back. No copy is held in memory, so a
 * pending reward is whatever the config says. Without a data scope the queries answer as if
 * nothing were stored and the writers do nothing.
 */
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"

#include <optional>

#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/io/JsonText.h"

namespace {
// Writes at most TOP_THREE_COUNT entries, in the order given, under "Entries". The keys must match
// those GetFinishedPodium reads, since both work on the same stored text.
RecordJson PodiumJson(const std::vector<LeaderboardEntry>& entries) {
    RecordJson array = RecordJson::array();
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(LeaderboardConstants::TOP_THREE_COUNT); ++i) {
        const LeaderboardEntry& e = entries[i];
        RecordJson row = RecordJson::object();
        row["Rank"] = e.Rank;
        row["Name"] = e.Name;
        row["Score"] = e.Score;
        row["AvatarId"] = e.AvatarId;
        row["FrameId"] = e.FrameId;
        row["LeaderboardWinCount"] = e.LeaderboardWinCount;
        row["IsPlayer"] = e.IsPlayer;
        array.push_back(std::move(row));
    }
    RecordJson record = RecordJson::object();
    record["Entries"] = std::move(array);
    return record;
}
}  // namespace

void LeaderboardRewardService::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardRewardService, VorelService>().Inject(_profileService);
}

RewardData LeaderboardRewardService::GetRewardForRank(int rank) const {
    std::optional<LeaderboardRankRewardData> record;
    // The first remote record with this rank wins. A record whose amounts are all 0 still counts
    // as found, so it gives an empty bundle and not the default coins.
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
        // This check also guards the array index below: rank 2 reads DEFAULT_COINS[1] and yields a
        // single item of 50 coins.
        if (rank < 1 || rank > 3) return RewardData{};
        record = LeaderboardRankRewardData{rank, DEFAULT_COINS[rank - 1], 0, 0};
    }
    std::vector<RewardItemData> items;
    if (record->Coin > 0) items.emplace_back(ItemType::Coin, record->Coin);
    if (record->Hint > 0) items.emplace_back(ItemType::Hint, record->Hint);
    if (record->Firework > 0) items.emplace_back(ItemType::Firework, record->Firework);
    return RewardData(std::move(items));
}

LeaderboardRewardState LeaderboardRewardService::CurrentState() const {
    const DataScope* dataScope = GetDataScope();
    const int stored =
        dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_STATE_KEY) : 0;
    // A stored number other than 1 or 2 is read as None, so an unknown value can't be cast into a
    // state the enum doesn't have.
    return stored == 1 || stored == 2 ? static_cast<LeaderboardRewardState>(stored) : LeaderboardRewardState::None;
}

int LeaderboardRewardService::LastSeasonRank() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetPlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_LAST_RANK_KEY) : 0;
}

// Both conditions matter because SetState stores the rank for None and Claimed too: a season
// finished in place 7 leaves rank 7 with state None.
bool LeaderboardRewardService::HasPendingReward() const {
    const int rank = LastSeasonRank();
    return CurrentState() == LeaderboardRewardState::Pending && rank >= 1 && rank <= 3;
}

// The flag only tells whether this win brought the frame; the frame itself was already unlocked
// when the season was settled.
bool LeaderboardRewardService::HasPendingLeaderboardFrameReward() const {
    const DataScope* dataScope = GetDataScope();
    return HasPendingReward() && dataScope != nullptr &&
           dataScope->GetPlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_INCLUDES_FRAME_KEY) == 1;
}

int LeaderboardRewardService::PendingRewardRank() const { return HasPendingReward() ? LastSeasonRank() : 0; }

void LeaderboardRewardService::SettleSeason(int rank, int score, const std::vector<LeaderboardEntry>& podiumEntries) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    // Opened before the claim so that the old reward, the profile changes and the new season's
    // state all fall within one booking.
    DataScope::Booking booking(dataScope);
    // Must run before anything below is written, because the claim reads the old rank and state
    // that SetState overwrites.
    ClaimReward();  // at most one reward is ever pending
    // A top rank with a score of 0 earns nothing. The rank is still stored, while the frame flag
    // and podium of the earlier season are cleared.
    if (rank < 1 || rank > 3 || score <= 0) {
        SetState(LeaderboardRewardState::None, rank);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_INCLUDES_FRAME_KEY, 0);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_PODIUM_KEY, "");
        return;
    }
    int includesFrame = 0;
    if (rank == 1 && _profileService != nullptr) {
        // Read before the unlock below, which would otherwise always make it 0.
        includesFrame = _profileService->IsLeaderboardFrameUnlocked() ? 0 : 1;
        // The win is counted before the frame is unlocked. With the frame unlocked, a stored count
        // of 0 already reads as 1, so the reverse order would turn a first win into 2.
        _profileService->AddLeaderboardWin();
        _profileService->UnlockAndSelectLeaderboardFrame();
    }
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_INCLUDES_FRAME_KEY, includesFrame);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_PODIUM_KEY, PodiumJson(podiumEntries).dump());
    SetState(LeaderboardRewardState::Pending, rank);
}

bool LeaderboardRewardService::ClaimReward() {
    if (!HasPendingReward()) return false;
    // Every item of the reward and the claimed state: one commit.
    DataScope::Booking booking(GetDataScope());
    const int rank = LastSeasonRank();
    // The amounts are looked up at the time of the claim, so a remote table that changed after the
    // season was settled decides what is paid.
    GrantReward(GetRewardForRank(rank));
    // Moving to Claimed makes a second call return false and grant nothing. The rank is kept and
    // the podium text is not touched, so GetFinishedPodium still works after the claim.
    SetState(LeaderboardRewardState::Claimed, rank);
    return true;
}

// Rebuilds the podium from the stored text. Empty text or an unexpected outer shape gives an empty
// list, and rows that aren't objects are skipped.
std::vector<LeaderboardEntry> LeaderboardRewardService::GetFinishedPodium() const {
    std::vector<LeaderboardEntry> podium;
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return podium;
    const std::string text = dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::LEADERBOARD_REWARD_PODIUM_KEY);
    if (text.empty()) return podium;
    const RecordJson json = engine::io::ParseJson<RecordJson>(text, false);
    if (!json.is_object() || !json.contains("Entries") || !json["Entries"].is_array()) return podium;
    for (const RecordJson& row : json["Entries"]) {
        if (!row.is_object()) continue;
        LeaderboardEntry entry;
        entry.Rank = row.value("Rank", 0);
        entry.Name = row.contains("Name") && row["Name"].is_string() ? row["Name"].get<std::string>() : std::string{};
        entry.Score = row.value("Score", 0);
        entry.AvatarId = row.value("AvatarId", 0);
        entry.IsPlayer = row.value("IsPlayer", false);
        // The player's frame and win count come from the live profile, not from the stored row, so
        // the podium shows a frame chosen or won after the entries were collected. The other rows
        // keep their stored values.
        if (entry.IsPlayer && _profileService != nullptr) {
            entry.FrameId = _profileService->GetSelectedFrameId();
            entry.LeaderboardWinCount = _profileService->GetLeaderboardWinCount();
        } else {
            entry.FrameId = row.value("FrameId", 0);
            entry.LeaderboardWinCount = row.value("LeaderboardWinCount", 0);
        }
        podium.push_back(std::move(entry));
    }
    return podium;
}

// Adds each item to the inventory under the leaderboard's source. It neither checks nor changes
// the reward state, so ClaimReward is what prevents a double payment.
void LeaderboardRewardService::GrantReward(const RewardData& reward) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    for (const RewardItemData& item : reward.RewardItemDataList()) {
        dataScope->UpdateInventoryItemAmount(static_cast<int>(item.ItemType), item.Value, LeaderboardConstants::REWARD_SOURCE);
    }
}

// State and rank are written together because HasPendingReward judges them as a pair.
void LeaderboardRewardService::SetState(LeaderboardRewardState state, int rank) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_REWARD_STATE_KEY, static_cast<int>(state));
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_LAST_RANK_KEY, rank);
}
