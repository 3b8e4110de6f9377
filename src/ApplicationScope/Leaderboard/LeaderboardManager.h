#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationScope/Data/RewardData.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

class ConnectivityManager;
class LeaderboardBotService;
class LeaderboardRewardService;
class ProfileService;
class TimeManager;

enum class LeaderboardTutorialStep : int32_t {
    Intro = 0,
    Icon = 1,
    Info = 2,
    Completed = 3,
};

// The 24-hour race of the player against 49 bots, entirely on the device. A season starts with
// the first campaign win after the last one was settled; each campaign win adds the level's
// width times height. An expired season is settled only while online. Every season value
// lives in the player config (c_2870..c_2884); season times are seconds of the time manager's
// clock. Main thread only.
class LeaderboardManager final : public VorelManager {
public:
    static constexpr const char* LOG_TAG = "Leaderboard";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // connectivity; when unlocked brings the season up to date
    void Reset() override;

    // ---- season and score ----
    bool IsUnlocked() const;
    bool HasActiveSeason() const;
    bool IsWaitingForNextSeason() const;
    bool HasUnsettledSeason() const;
    int64_t GetStoredSeasonEnd() const;  // repairs a missing end from the season key
    // isDailyPuzzle is true for every level that is not a campaign level.
    void BeginLevel(bool isDailyPuzzle);
    void EndLevel();
    // A campaign win's points; ignored for 0 or less, when locked, when the season was settled
    // during the level, or while an expired season waits to be settled.
    void AddPlayerScore(int amount);
    std::vector<LeaderboardEntry> GetLeaderboardList();
    int GetPlayerRank();  // 0 while the player has no points
    int GetPlayerScore() const;
    void SetPlayerScore(int score);  // debug
    void ClearRegisteredLevelWin() { _hasRegisteredLevelWin = false; }
    void EnsureCurrentSeason();

    int LastScoreGain() const { return _lastScoreGain; }
    int RankBeforeLastScoreGain() const { return _rankBeforeLastScoreGain; }
    bool HasRegisteredLevelWin() const { return _hasRegisteredLevelWin; }
    bool IsRegularLevelInProgress() const { return _regularLevelInProgress; }
    bool HasSeasonEndedDuringLevel() const { return _seasonEndedDuringLevel; }
    bool IsConnected() const;

    // ---- player name ----
    std::string GetPlayerName() const;          // "Player" while none is stored
    void SetPlayerName(std::string_view name);  // sanitised; a new suggestion when nothing is left
    std::string CreateSuggestedPlayerName();    // unique against the current bots when unlocked

    // ---- tutorial ----
    bool ShouldShowIntro() const;
    bool HasCompletedIntro() const;
    bool ShouldStartIconTutorial() const;
    bool ShouldStartInfoTutorial() const;
    bool ShouldShowJoinPopup() const;
    bool HasPendingTutorial() const;
    void MarkIntroCompleted();
    void MarkIconTutorialCompleted();
    void MarkTutorialCompleted();
    LeaderboardTutorialStep GetTutorialStep() const;
    void SetTutorialStep(LeaderboardTutorialStep step);

    // ---- rewards ----
    RewardData GetRewardForRank(int rank) const;
    bool HasPendingReward() const;
    int GetPendingRewardRank() const;
    bool HasPendingLeaderboardFrameReward() const;
    bool ClaimReward();
    std::vector<LeaderboardEntry> GetFinishedPodium() const;

    // ---- debug (the reward popup's preview and the debug options) ----
    // The first three rows with the player moved to rank (1 to 3) by a debug score; nothing stored.
    std::vector<LeaderboardEntry> CreateDebugRewardPodium(int rank);
    bool DebugIncludesLeaderboardFrame(int rank) const;  // rank 1 while the frame is still locked
    // The rank's reward, and with the frame a first place and the frame unlocked and selected; one commit.
    void DebugGrantRankReward(int rank, bool includesLeaderboardFrame);
    // Ends the running season now with the player at rank 1 to 3 and settles its reward; false
    // (nothing changed) for another rank or without a running season. Raises no OnSeasonSettled.
    bool DebugFinishSeasonAtRank(int rank);
    // The score that puts the player at rank among entries without the player (sorted, best first).
    static int DebugScoreForRank(const std::vector<LeaderboardEntry>& others, int rank);

    // ---- events ----
    engine::Event<> OnSeasonSettled;

private:
    int64_t Now() const;
    void StartNewSeason();
    void SettleSeason();
    void BeginAwaitingNextSeason(int lastScore);
    void SendRaceResult(int rank, int score);
    std::vector<LeaderboardEntry> BuildEntries() const;
    // The entries with the player given the debug score of rank and placed there, ranks assigned.
    std::vector<LeaderboardEntry> BuildEntriesWithPlayerAtRank(int rank) const;
    void StartSeasonTimer();
    void OnSeasonEnded();
    void OnConnectionUpdated(bool isConnected);
    void LoadBotNamesIfNeeded();
    void ReleaseBotNames();
    int AvatarCount() const;
    int FrameCount() const;

    TimeManager* _timeManager = nullptr;                            // injected
    ProfileService* _profileService = nullptr;                      // injected
    LeaderboardBotService* _leaderboardBotService = nullptr;        // injected
    LeaderboardRewardService* _leaderboardRewardService = nullptr;  // injected
    ConnectivityManager* _connectivityManager = nullptr;            // injected
    std::shared_ptr<VorelTask> _seasonSettleTask;
    std::shared_ptr<VorelTask> _botNamesLoadTask;
    std::optional<std::string> _botNamesLanguage;
    engine::Event<bool>::Connection _connectionChanged;
    int _lastScoreGain = 0;
    int _rankBeforeLastScoreGain = 0;
    bool _hasRegisteredLevelWin = false;
    bool _regularLevelInProgress = false;
    bool _seasonEndedDuringLevel = false;
    bool _isConnected = false;  // follows the connectivity manager's reports
};
