#pragma once
#include <functional>

#include "Core/RemoteConfigSystem/Data/LevelEndRewardedData.h"

class ConnectivityManager;
class DailyDashService;
class DataScope;
class LeaderboardManager;
class LevelWinFlights;
class TutorialManager;
class UIManager;
class VisualFXManager;
class WeekendEventService;

// The popups after a campaign win, queued as one held batch so they show lowest priority
// number first: leaderboard reward, weekend reward, daily dash reward, rate-us, remove-ads. A
// due leaderboard intro replaces the whole batch. A popup this build has no view for is left
// out, never waited for. Main thread only.
class LevelEndPopupChain {
public:
    static constexpr const char* SOURCE = "MainPanelController";
    static constexpr int DAILY_DASH_LEVEL_END_FLOW = 1;     // the dash popup's LevelEnd flow
    static constexpr int WEEKEND_EVENT_LEVEL_END_FLOW = 1;  // the weekend popup's LevelEnd flow

    struct Dependencies {
        UIManager* Ui = nullptr;
        DataScope* Data = nullptr;
        LeaderboardManager* Leaderboard = nullptr;
        WeekendEventService* WeekendEvent = nullptr;
        DailyDashService* DailyDash = nullptr;
        ConnectivityManager* Connectivity = nullptr;
        TutorialManager* Tutorial = nullptr;
        VisualFXManager* VisualFX = nullptr;
        const LevelWinFlights* Flights = nullptr;
    };
    // The menu's entry rules this chain shares; unset ones read as "not due" (the intro: the
    // leaderboard's own test, opened as a profile popup).
    struct Rules {
        std::function<bool()> IsForcedFortuneWheelDue;
        std::function<bool()> IsLeaderboardIntroDue;
        std::function<void()> ShowLeaderboardIntro;
    };

    void Bind(Dependencies dependencies, Rules rules);

    // wasBarFull: the win filled the level-end bar (the next chapter is offered; no rate-us).
    void ShowLevelEndPopups(bool wasBarFull);
    // A popup is open, a booster or leaderboard flight holds its lock, or coins still fly.
    bool IsLevelEndPopupFlowActive() const;
    bool ShouldShowRateUsPopup() const;
    bool CanShowLevelEndFreeReward() const;

    // The rules themselves, on explicit values.
    static bool RateUsRuleHolds(int currentLevel, int lastShownLevel);
    static bool CanShowLevelEndFreeReward(const LevelEndRewardedData& data, int currentLevel, int firstPurchaseLevel);
    static bool ShouldForceShowRemoveAdsPopup(const DataScope& data);

private:
    bool IsLeaderboardIntroDue() const;
    void ShowLeaderboardIntro();
    bool IsConnected() const;
    bool CanOpen(const char* viewName) const;

    Dependencies _deps;
    Rules _rules;
};
