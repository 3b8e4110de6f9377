#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ApplicationScope/Leaderboard/LeaderboardBotData.h"
#include "Core/ScopeSystem/VorelService.h"

class TimeManager;

// The 49 bots of the current season: planned when a season starts, saved under c_2872, reloaded
// while the record still fits the season, moved forward with the season's elapsed minutes and
// set to their final scores at settle. Once the player passes the base target, the six leading
// bots become a shadow roster and the nearest ones chase the player. Main thread only.
class LeaderboardBotService final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;  // clears the bots, the language names and the season

    // ---- season ----
    void CreateBots(int64_t seasonKey, int botCount, int avatarCount, int frameCount, int lastScore, int lastRank);
    void EnsureBots(int64_t seasonKey, int botCount, int avatarCount, int frameCount, int lastScore, int lastRank);
    bool LoadBotsIfSaved(int64_t seasonKey, int botCount);  // false when neither kept nor loaded
    // As LoadBotsIfSaved, but a season being settled keeps bots planned under increase values the
    // remote table no longer lists: their scores are what the player raced against.
    bool LoadBotsForSettle(int64_t seasonKey, int botCount);
    void ApplyTimelineProgress();  // saves when a score rose
    void ApplySeasonEndScores();   // saves
    void OnPlayerScored(int playerScore);

    // ---- queries ----
    const std::vector<LeaderboardBotData>& GetBots() const { return _bots; }
    std::set<std::string> GetUsedNames() const;
    const std::vector<std::string>& BotNames() const { return _languageBotNames; }
    void SetLanguageBotNames(std::vector<std::string> names) { _languageBotNames = std::move(names); }
    int64_t SeasonKey() const { return _seasonKey; }
    int BaseTarget() const { return _baseTarget; }
    bool IsShadowRosterLocked() const { return _shadowRosterLocked; }
    int GetElapsedMinutes() const;

private:
    bool AreBotsUsable(int64_t seasonKey, int botCount, bool checkAmounts = true) const;
    bool TryLoadBots(int64_t seasonKey, int botCount, bool checkAmounts = true);
    bool AreTimelinesValid(const std::vector<LeaderboardBotData>& bots, bool checkAmounts = true) const;
    void RefreshLiveScores();
    void LockShadowRoster();
    void Save();

    TimeManager* _timeManager = nullptr;  // injected
    std::vector<LeaderboardBotData> _bots;
    int64_t _seasonKey = 0;
    int64_t _seasonStartUnix = 0;
    int _baseTarget = 0;
    bool _shadowRosterLocked = false;
    std::vector<std::string> _languageBotNames;
};
