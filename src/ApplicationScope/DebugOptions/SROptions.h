#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/DebugOptions/DebugExpressionScenario.h"
#include "engine/core/Event.h"
#include "services/DebugPanel/DebugPanel.h"

class DataScope;

// The build a process runs as; the debug options exist only in development and editor builds.
struct DebugBuildFlags {
    bool development = false;
    bool editor = false;
    bool levelEditor = false;
    static DebugBuildFlags Current();  // as this binary was built
};

// The options object of the development builds' debug panel: switches, values and buttons that
// reach into the level, the stock, the date, the daily features, the tournament and the ads.
// It keeps a few values of its own; every other option reads and writes state owned elsewhere,
// and a button that needs a scene object looks it up when pressed and only warns when it is
// absent. One object per process. Main thread only.
class SROptions {
public:
    static constexpr const char* LOG_TAG = "SrOptions";
    static constexpr const char* DOWNLOADED_LEVEL_CHECK_LOG_CONTEXT = "DownloadedLevelCheck";
    static constexpr const char* SHORT_FREE_PACK_COOLDOWN_PREF_KEY = "sr_short_free_pack_cooldown";
    static constexpr int DEBUG_LEADERBOARD_COLLECT_SCORE_GAIN = 30;
    static constexpr const char* INVENTORY_SOURCE = "sr_options";

    // ---- start-up ----
    // After the first scene has loaded: in a development or editor build creates the object,
    // keeps it as Current and hands it to the debug panel; a release build starts neither.
    static void OnStartup(DebugBuildFlags flags = DebugBuildFlags::Current());
    static SROptions* Current() { return _current.get(); }
    static void ResetForTests();

    // The panel's rows for this object, in its categories.
    std::vector<services::DebugOption> Options();

    // ---- 01. Level ----
    int GetSetCurrentLevel() const;
    void SetSetCurrentLevel(int value);
    void WinLevel();
    bool GetShowFirstLetter() const;
    void SetShowFirstLetter(bool value);
    void LevelCheck();
    bool GetSaveLevelActive() const;
    void SetSaveLevelActive(bool value);

    // ---- 03. Inventory ----
    int CoinsToAdd = 0;
    int HintBoosterToAdd = 0;
    int FireworkBoosterToAdd = 0;
    void UpdateInventory();

    // ---- 05. Gameplay ----
    int GetMaxSingleColumnWordCount() const;
    void SetMaxSingleColumnWordCount(int value);
    int GetLevelEndProgress() const;
    void SetLevelEndProgress(int value);
    bool GetShortFreePackCooldown() const;
    void SetShortFreePackCooldown(bool value);
    void ShowAllExtraWords();
    bool GetHideCelebrationTexts() const;
    void SetHideCelebrationTexts(bool value);
    int GetLevelEndAnimationType() const;
    void SetLevelEndAnimationType(int value);
    bool GetLogsActive() const;
    void SetLogsActive(bool value);
    bool GetIncludeStackTrace() const;
    void SetIncludeStackTrace(bool value);
    bool GetFileLoggingActive() const;
    void SetFileLoggingActive(bool value);
    DebugExpressionScenario GetDebugExpressionScenario() const { return _debugExpressionScenario; }
    void SetDebugExpressionScenario(DebugExpressionScenario value);
    void ShowExpression();
    void MakePlayerPurchaser();

    // ---- 06. Ads ----
    void ShowMeditationDebugger();
    void ShowAdsMonitor();
    void HideAdsMonitor();
    bool GetBannerActive() const;
    void SetBannerActive(bool value);
    bool GetInterstitialActive() const;
    void SetInterstitialActive(bool value);
    bool GetSkipRewarded() const;
    void SetSkipRewarded(bool value);

    // ---- 07. Background ----
    int GetActiveBackgroundIndex() const;
    void SetActiveBackgroundIndex(int value);
    void SetActiveBackground();

    // ---- 08. Daily Puzzle / Daily Dash ----
    int GetAddDebugDays() const;
    void SetAddDebugDays(int value);
    void ResetDailyPuzzle();
    void ResetDailyDash();

    // ---- 09. Utility / Fortune Wheel ----
    void SendLogs();
    void CompleteFortuneWheel();
    void ResetFortuneWheelData();

    // ---- 10. Saga Journey ----
    void ResetSagaJourney();
    void CompleteSagaJourneyStep();
    int SagaJourneyStepNumber = 0;
    void GoToSagaJourneyStep();

    // ---- 10. / 11. Leaderboard ----
    void FinishLeaderboardAsFirst() { FinishLeaderboardAtRank(1); }
    void FinishLeaderboardAsSecond() { FinishLeaderboardAtRank(2); }
    void FinishLeaderboardAsThird() { FinishLeaderboardAtRank(3); }
    void FinishLeaderboardAtRank(int rank);
    void PlayLeaderboardCurrencyCollect();
    int GetLeaderboardTileCount() const;
    void SetLeaderboardTileCount(int value);

    // ---- property change notices ----
    // Raises PropertyChanged (the panel's own event), then the standard notification.
    void OnPropertyChanged(const std::string& name);
    engine::Event<const std::string&> PropertyChanged;
    engine::Event<const std::string&> InterfacePropertyChangedEventHandler;

    // The downloaded level check over explicit folders (LevelCheck uses the assets folder's).
    static void CheckLevelLists(const std::filesystem::path& levelListRoot, const std::filesystem::path& levelRoot);
    // Year x 10000 + month x 100 + day of the game time (debug days included).
    static int TodayDateKey();

private:
    static DataScope* Data();

    int _setCurrentLevel = 1;
    int _activeBackgroundIndex = -1;  // -1: follow the stored index
    DebugExpressionScenario _debugExpressionScenario = DebugExpressionScenario::ComebackNice;

    static inline std::unique_ptr<SROptions> _current;
};
