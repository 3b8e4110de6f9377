#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class ConnectivityManager;
class DailyDashService;
class ILevelCompletedPanel;
class LeaderboardManager;
class ResourcesScope;
class UIManager;
class VisualFXManager;
class VorelTask;
namespace engine {
class Transform;
}

// The level win's currencies flown into the menu tiles: one daily dash item into the dash tile,
// six leaderboard tokens into the leaderboard tile (then the score gain and, when the rank
// improved, the rank-up), and boosters from reward popups into the active bottom button. Each
// flight holds its own key on the main menu input lock until it lands; a flight whose target
// is destroyed, or whose effect ends without landing, gives its lock back then. Callbacks of a
// flight that was released meanwhile (hide, a newer show) do nothing. Main thread only.
class LevelWinFlights {
public:
    static constexpr const char* BOOSTER_COLLECT_INPUT_LOCK_KEY = "MainPanelBoosterCollectInputLock";
    static constexpr const char* DAILY_DASH_COLLECT_INPUT_LOCK_KEY = "MainPanelDailyDashCollectInputLock";
    static constexpr const char* LEADERBOARD_COLLECT_INPUT_LOCK_KEY = "MainPanelLeaderboardCollectInputLock";
    static constexpr int LEADERBOARD_CURRENCY_COLLECT_ITEM_COUNT = 6;
    static constexpr float CURRENCY_COLLECT_SCALE = 0.5f;
    static constexpr float BOOSTER_COLLECT_SCALE = 1.0f;

    struct Dependencies {
        UIManager* Ui = nullptr;  // runs the watch over flight targets
        VisualFXManager* VisualFX = nullptr;
        DailyDashService* DailyDash = nullptr;
        LeaderboardManager* Leaderboard = nullptr;
        ConnectivityManager* Connectivity = nullptr;
        ResourcesScope* Resources = nullptr;
    };

    LevelWinFlights() = default;
    ~LevelWinFlights();
    LevelWinFlights(const LevelWinFlights&) = delete;
    LevelWinFlights& operator=(const LevelWinFlights&) = delete;

    void Bind(Dependencies dependencies, ILevelCompletedPanel* panel);

    // ---- locks ----
    void AcquireBoosterCollectLock();
    void ReleaseBoosterCollectLock();
    void ClearBoosterCollectLock();
    void AcquireDailyDashCollectLock();
    void ReleaseDailyDashCollectLock();
    void AcquireLeaderboardCollectLock();
    void ReleaseLeaderboardCollectLock();
    // Every lock back (the panel hides, or shows anew); callbacks of earlier flights go stale.
    void ReleaseAll();
    bool IsDailyDashCollectInFlight() const { return _isDailyDashCollectLocked; }
    bool IsLeaderboardCollectInFlight() const { return _isLeaderboardCollectLocked; }
    int BoosterCollectLockCount() const { return _boosterCollectLockCount; }
    int LeaderboardPendingHitCount() const { return _leaderboardPendingHitCount; }

    // ---- the tiles as they were before this win ----
    void ShowDailyDashMenuViewForLevelWin();
    void ShowLeaderboardMenuViewForLevelWin();
    void RefreshDailyDashMenuView();
    void RefreshLeaderboardMenuView();

    // ---- flights ----
    // False when nothing flies (the dash has no progress or did not count this win).
    bool PlayDailyDashCurrencyCollectAnimation();
    // False when nothing flies; the registered win is then cleared at once.
    bool PlayLeaderboardTileCollectAnimation();
    bool ShouldPlayLeaderboardTileCollect() const;
    bool HasLeaderboardRankImproved() const;
    bool ShouldPlayStartedLabel() const;
    void PlayBoosterCollectAnimation(const std::string& boosterSprite, engine::Vector3 startWorldPosition, float startDelay,
                                     float sourceWorldWidth);
    // Development builds: adds the score and replays the token flight; false when none started.
    bool DebugPlayLeaderboardCurrencyCollect(int scoreGain);

private:
    void OnDailyDashCurrencyCollectComplete(int flight);
    void OnLeaderboardTileCollectHit(int flight);
    void OnLeaderboardTokensEnded(int flight);
    void PlayLeaderboardScoreGain(int flight);
    void OnLeaderboardScoreGainComplete(int flight);
    void OnLeaderboardRankUpComplete(int flight);
    void CompleteLeaderboardCollect(int flight);
    void OnBoosterCollectComplete(int flight);
    bool IsConnected() const;
    // Gives the flight's lock back once its target is gone, unless it landed first.
    void WatchTarget(engine::Transform* target, std::function<bool()> isStillHeld, std::function<void()> release);

    Dependencies _deps;
    ILevelCompletedPanel* _panel = nullptr;
    // Flights compare their number with these: a release in between makes them stale.
    int _dailyDashFlight = 0;
    int _leaderboardFlight = 0;
    int _nextFlight = 0;
    std::vector<int> _boosterFlights;  // landed or not yet
    int _boosterCollectLockCount = 0;
    bool _isDailyDashCollectLocked = false;
    bool _isLeaderboardCollectLocked = false;
    int _leaderboardPendingHitCount = 0;
    int _rankBeforeFlight = 0;
    std::vector<std::shared_ptr<VorelTask>> _watches;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
