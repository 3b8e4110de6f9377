// Every debug option of the development build, set or pressed through the panel of the running
// game, checked on the state it owns elsewhere: the level, the stock, the background, the date,
// the daily features, the saga road, the tournament and the ads switches; in the menu (where the
// level buttons only warn) and in a level. Also the panel's window over the game: opened by its
// corner taps, closed by the back key without the game going back.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ApplicationScope/DebugOptions/DebugLevelFlags.h"
#include "ApplicationScope/DebugOptions/SROptions.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "GameplayScope/Board/Data/TargetWordTileLayoutSolver.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardScrollView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeRankView.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardTopThreeView.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Screen.h"
#include "services/Ads/LocalAdsMediation.h"
#include "services/DebugPanel/DebugPanel.h"
#include "services/DebugPanel/DebugPanelOverlay.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/ScopedOverride.h"

using services::DebugPanel;

namespace {

namespace Keys = PlayerConfigKeyConstants;

// The expected levels are worked out from this value: 32 once the first test sets START_LEVEL + 2,
// and 31 after the win in the last but one. The leaderboard steps assert that the tournament is
// unlocked, so a lower value can stop them.
constexpr int START_LEVEL = 30;  // past the tournament's unlock

// Fixture shared by the tests. It boots the real game to its menu and drives the panel by option
// name through the static DebugPanel calls, which need no open window. The checks then read the
// owning system, the prefs or the log rather than the panel's answer alone.
class DebugOptionsE2ETest : public menutest::MenuTestApp {
protected:
    // Holds ASSERTs, which return from this function and not from the test that called it. Callers
    // therefore wrap it in ASSERT_NO_FATAL_FAILURE, or a failed boot would run on into code that
    // expects a live menu.
    void BootToMenu(int level = START_LEVEL) {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        // Goes straight to the prefs because the game is not booted yet. These writes have to stay
        // above Boot() so that the session starts on the wanted level with the intro already done.
        engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::CURRENT_LEVEL_KEY), level);
        // The leaderboard's intro is behind the player: its popup would take the taps.
        engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::LEADERBOARD_TUTORIAL_STEP_KEY),
                                  static_cast<int>(LeaderboardTutorialStep::Completed));
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); })) << "the menu never took input";
    }
    int Config(int key) const { return Data().GetPlayerConfig(key); }
    int Item(ItemType item) const { return Data().GetInventoryItemAmount(static_cast<int>(item)); }
    // Takes numbers, so switches are passed as 0 or 1. An enum option is set by its name through
    // DebugPanel::Apply instead.
    bool Set(const std::string& name, int value) { return DebugPanel::SetValue(name, value); }
    // True means that the press was taken, not that the option did its work. In the menu the level
    // buttons return true and just log a warning, so the effect has to be checked separately.
    bool Press(const std::string& name) { return DebugPanel::Press(name); }
    // Looks for the text in the log gathered by the test app. Part of a line is enough, as with
    // the level check below, where only the start of the line is given.
    bool Said(const std::string& line) { return FindLine(line) != std::string::npos; }
    // Everything written so far is on disk.
    static bool Flushed() { return !engine::io::Prefs::HasPendingChanges(); }

    // The switches the options change, back as they were after each test.
    ScopedOverride<int> _debugDays{TimeManager::AddDebugDaysToCurrentDate, 0};
    // The second argument is the value a test starts from, chosen as different from what the tests
    // set: true here and 0 through the panel, 9 columns and then 5. An option that does nothing
    // therefore fails its check. As fixture members they are restored by their destructors, also
    // when an ASSERT ends the test early.
    ScopedOverride<bool> _saveLevel{GameManager::SaveLevelActive, true};
    ScopedOverride<bool> _firstLetter{GridManager::ShowFirstLetter, false};
    ScopedOverride<bool> _hideText{LevelWinFlow::HideCelebrationText, false};
    ScopedOverride<int> _animationType{MainPanel::LevelEndAnimationType, 0};
    ScopedOverride<int> _maxColumn{TargetWordTileLayoutSolver::MaxSingleColumnWordCount, 9};
    ScopedOverride<bool> _banner{BannerService::BannerActive, true};
    ScopedOverride<bool> _interstitial{AdvertisementManager::DebuggerInterActive, true};
    ScopedOverride<bool> _skipRewarded{AdvertisementManager::DebuggerRewardedSkipActive, false};
};

// One long pass, grouped like the panel's sections, and the order counts. The level set in section
// 01 is the one the purchase is booked at, and the debug days added in section 08 shift the date
// that the fortune wheel checks expect. Moving a block means rechecking the values that later
// blocks take from it.
TEST_F(DebugOptionsE2ETest, EveryOptionReachesTheStateItOwnsFromTheMenu) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_TRUE(DebugPanel::IsInitialized()) << "the development build started no panel";
    ASSERT_NE(SROptions::Current(), nullptr);
    // TavrixLog offers these switches through getters and setters, with no variable that a
    // ScopedOverride could hold, so their state is kept by hand and put back at the end of the
    // test.
    const bool wasDisplaying = TavrixLog::DisplayLoggingActive();
    const bool wasFile = TavrixLog::FileLoggingActive();
    const bool wasStack = TavrixLog::IncludeStackTrace();

    // ---- 01. Level ----
    Data().UpdatePlayerConfig(Keys::LEVEL_END_PROGRESS_KEY, 0);
    EXPECT_EQ(DebugPanel::Value("SetCurrentLevel"), START_LEVEL);
    // The option has a floor of 1: both 0 and -4 give level 1, while 32 is stored as it is.
    EXPECT_TRUE(Set("SetCurrentLevel", 0));
    EXPECT_EQ(Data().GetCurrentLevel(), 1) << "level 0 sets level 1";
    EXPECT_TRUE(Set("SetCurrentLevel", -4));
    EXPECT_EQ(Data().GetCurrentLevel(), 1);
    EXPECT_TRUE(Set("SetCurrentLevel", START_LEVEL + 2));
    EXPECT_EQ(Data().GetCurrentLevel(), START_LEVEL + 2);
    // Jumping to a level must not leave a half-played board stored for it, or the level would
    // resume instead of starting fresh.
    EXPECT_FALSE(Data().HasActiveLevelProgress(START_LEVEL + 2));
    EXPECT_TRUE(Set("ShowFirstLetter", 1));
    EXPECT_TRUE(GridManager::ShowFirstLetter);
    EXPECT_TRUE(Set("SaveLevelActive", 0));
    EXPECT_FALSE(GameManager::SaveLevelActive);
    EXPECT_TRUE(Press("LevelCheck"));
    // The word "english" comes from the language chosen in BootToMenu. The text stops before the
    // results, which depend on the level data.
    EXPECT_TRUE(Said("[DownloadedLevelCheck]: english - level list 0 - "));
    // Outside a level the level buttons only warn.
    for (const char* button : {"WinLevel", "ShowAllExtraWords", "ShowExpression"}) EXPECT_TRUE(Press(button)) << button;
    // The tag and severity are part of the match, so a warning turned into an info line would fail
    // here.
    EXPECT_TRUE(Said("[Warning][SrOptions]: Win Level can only be used during gameplay."));
    EXPECT_TRUE(Said("[Warning][SrOptions]: Show All Extra Words can only be used during gameplay."));
    EXPECT_TRUE(Said("[Warning][SrOptions]: Show Expression can only be used during gameplay."));
    EXPECT_EQ(Data().GetCurrentLevel(), START_LEVEL + 2) << "a warning changed the level";

    // ---- 03. Inventory ----
    const int coins = Item(ItemType::Coin);
    const int hints = Item(ItemType::Hint);
    const int fireworks = Item(ItemType::Firework);
    // Setting the fields only stages the amounts; the stock changes when UpdateInventory is
    // pressed. With -5 coins, 2 hints and the firework field left at 0, the coins drop by 5, the
    // hints rise by 2 and the fireworks stay.
    EXPECT_TRUE(Set("CoinsToAdd", -5));
    EXPECT_TRUE(Set("HintBoosterToAdd", 2));
    EXPECT_TRUE(Press("UpdateInventory"));
    EXPECT_EQ(Item(ItemType::Coin), coins - 5) << "a negative amount removes coins";
    EXPECT_EQ(Item(ItemType::Hint), hints + 2);
    EXPECT_EQ(Item(ItemType::Firework), fireworks) << "a field at 0 is skipped";
    for (const char* field : {"CoinsToAdd", "HintBoosterToAdd", "FireworkBoosterToAdd"}) {
        // The fields go back to 0 after the update. As a field at 0 is skipped, pressing the
        // button again does not add the same amounts twice.
        EXPECT_EQ(DebugPanel::Value(field), 0) << field;
    }
    // No frames are stepped between the press and this check, so the button has to commit its own
    // changes rather than leave them to a later save.
    EXPECT_TRUE(Flushed()) << "the inventory update was not committed";

    // ---- 05. Gameplay ----
    EXPECT_TRUE(Set("MaxSingleColumnWordCount", 5));
    EXPECT_EQ(TargetWordTileLayoutSolver::MaxSingleColumnWordCount, 5);
    EXPECT_TRUE(Set("LevelEndProgress", 3));
    // Read twice on purpose: once by its raw key and once through the getter the game uses, so
    // both have to agree on the stored value.
    EXPECT_EQ(Config(Keys::LEVEL_END_PROGRESS_KEY), 3);
    EXPECT_EQ(Data().GetLevelEndProgress(), 3);
    EXPECT_TRUE(Set("ShortFreePackCooldown", 1));
    // This switch sits under its own prefs key, outside the player config, which is why it is read
    // from Prefs directly.
    EXPECT_EQ(engine::io::Prefs::GetInt(SROptions::SHORT_FREE_PACK_COOLDOWN_PREF_KEY), 1);
    EXPECT_TRUE(Flushed()) << "the cooldown switch was not flushed";
    EXPECT_EQ(DebugPanel::Value("ShortFreePackCooldown"), 1);
    // The controller is fetched by view name as a general popup controller. The cast gives null if
    // another type is registered under that name, and the ASSERT stops the test before it is used.
    auto* shop = dynamic_cast<ShopPopupController*>(UI().GetPopupController(ShopPopupController::VIEW_NAME));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetActiveFreePackCooldownSeconds(), 1800) << "the shop's free pack keeps its long cooldown";
    EXPECT_TRUE(Set("ShortFreePackCooldown", 0));
    // The shop has to look at the switch on each call: the same controller answers 1800 seconds
    // (30 minutes) with it on and 28800 seconds (8 hours) right after it is turned off.
    EXPECT_EQ(shop->GetActiveFreePackCooldownSeconds(), 28800);
    // The default of -1 tells a stored 0 from a missing key, so turning the switch off must write
    // the value.
    EXPECT_EQ(engine::io::Prefs::GetInt(SROptions::SHORT_FREE_PACK_COOLDOWN_PREF_KEY, -1), 0);
    EXPECT_TRUE(Set("HideCelebrationTexts", 1));
    EXPECT_TRUE(LevelWinFlow::HideCelebrationText);
    EXPECT_TRUE(Set("LevelEndAnimationType", 2));
    EXPECT_EQ(MainPanel::LevelEndAnimationType, 2);
    // Set to the opposite of the current state, so the check proves a change whichever way the
    // process started.
    EXPECT_TRUE(Set("IncludeStackTrace", wasStack ? 0 : 1));
    EXPECT_EQ(TavrixLog::IncludeStackTrace(), !wasStack);
    EXPECT_TRUE(Set("FileLoggingActive", wasFile ? 0 : 1));
    EXPECT_EQ(TavrixLog::FileLoggingActive(), !wasFile);
    EXPECT_TRUE(Set("LogsActive", 0));
    EXPECT_FALSE(TavrixLog::DisplayLoggingActive());
    // Logging goes back on before the steps that follow, since many of them look for lines in the
    // log.
    EXPECT_TRUE(Set("LogsActive", 1));
    // Apply takes the option as "name=value" text and resolves the enum by the name of its value.
    EXPECT_TRUE(DebugPanel::Apply("DebugExpressionScenario=WinningWord"));
    EXPECT_EQ(SROptions::Current()->GetDebugExpressionScenario(), DebugExpressionScenario::WinningWord);
    // With the receipt id at 0 the player does not count as a purchaser, so the first press takes
    // the path that makes them one.
    Data().UpdatePlayerConfig(Keys::IAP_RECEIPT_ID_KEY, 0);
    EXPECT_TRUE(Press("MakePlayerPurchaser"));
    EXPECT_TRUE(Data().IsPlayerPurchaser());
    // The current level at the time of the press is recorded, here 32 from the level section.
    EXPECT_EQ(Config(Keys::FIRST_PURCHASE_LEVEL_KEY), START_LEVEL + 2);
    EXPECT_TRUE(Flushed());
    EXPECT_TRUE(Said(fmt::format("Became an IAP user at level {0}.", START_LEVEL + 2)));
    // A second press must leave the purchase alone: it answers with the level of the first one
    // instead of booking another.
    EXPECT_TRUE(Press("MakePlayerPurchaser"));
    EXPECT_TRUE(Said(fmt::format("Already an IAP user. First purchase level: {0}.", START_LEVEL + 2)));

    // ---- 06. Ads ----
    auto& network = dynamic_cast<services::LocalAdsMediation&>(services::IAdsMediation::Current());
    // Opened just so that its closing can be seen. The button has to hide the panel when it brings
    // up the mediation screen.
    DebugPanel::Open();
    EXPECT_TRUE(Press("ShowMeditationDebugger"));
    EXPECT_TRUE(network.IsMediationDebuggerShowing()) << "no mediation debugger screen";
    EXPECT_FALSE(DebugPanel::IsOpen()) << "the panel stays under the network's screen";
    network.HideMediationDebugger();
    AdUnitStateDebugger* monitor = TavrixAds::GetAdUnitStateDebugger();
    ASSERT_NE(monitor, nullptr) << "the development build has no ads monitor";
    EXPECT_TRUE(Press("ShowAdsMonitor"));
    // The monitor has a window of its own, apart from the debug panel, so its overlay is asked
    // whether it shows.
    EXPECT_TRUE(monitor->GetOverlay()->IsWindowOpen());
    EXPECT_TRUE(Press("HideAdsMonitor"));
    EXPECT_FALSE(monitor->GetOverlay()->IsWindowOpen());
    EXPECT_TRUE(Set("BannerActive", 0));
    EXPECT_FALSE(BannerService::BannerActive);
    EXPECT_TRUE(Set("InterstitialActive", 0));
    EXPECT_FALSE(AdvertisementManager::DebuggerInterActive);
    EXPECT_TRUE(Set("SkipRewarded", 1));
    EXPECT_TRUE(AdvertisementManager::DebuggerRewardedSkipActive);

    // ---- 07. Background ----
    Data().UpdatePlayerConfig(Keys::ACTIVE_BACKGROUND_INDEX_KEY, 1);
    EXPECT_EQ(DebugPanel::Value("ActiveBackgroundIndex"), 1) << "reads the stored index until one is written";
    EXPECT_TRUE(Set("ActiveBackgroundIndex", -5));
    // Negative indexes are raised to 0, so -5 reads back as 0.
    EXPECT_EQ(DebugPanel::Value("ActiveBackgroundIndex"), 0);
    EXPECT_TRUE(Set("ActiveBackgroundIndex", 2));
    // The stored index is checked after this press: the option picks the index and the button
    // applies it to the player's config.
    EXPECT_TRUE(Press("SetActiveBackground"));
    EXPECT_EQ(Config(Keys::ACTIVE_BACKGROUND_INDEX_KEY), 2);
    EXPECT_TRUE(Said("[Info][SrOptions]: Active background set to index 2."));

    // ---- 08. Daily Puzzle and Daily Dash ----
    const engine::DateTime before = TimeManager::GetLocalDateTimeStatic();
    // Shifts the game's date without touching the device clock. It stays in force for the rest of
    // this test, so the date keys below are compared with the shifted date.
    EXPECT_TRUE(Set("AddDebugDays", 3));
    EXPECT_EQ(TimeManager::AddDebugDaysToCurrentDate, 3);
    const engine::DateTime after = TimeManager::GetLocalDateTimeStatic();
    // Three days are 259200 seconds. The hour of tolerance leaves room for the time that passes
    // between the two readings.
    EXPECT_NEAR(static_cast<double>(engine::UnixSecondsFromDateTime(after) - engine::UnixSecondsFromDateTime(before)),
                3.0 * 86400.0, 3600.0);
    EXPECT_TRUE(
        Said(fmt::format("Debug days set to 3. Game date is now {0:04}-{1:02}-{2:02}.", after.year, after.month, after.day)));
    // Filled with values other than the defaults first, so that a reset that does nothing cannot
    // pass.
    Data().SaveDailyPuzzleStatistics(DailyPuzzleStatistics{4, 9, 2, 3, 20270101});
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_KEY, 5);
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY, 2);
    EXPECT_TRUE(Press("ResetDailyPuzzle"));
    EXPECT_EQ(Data().GetDailyPuzzleStatistics(), DailyPuzzleStatistics{});
    EXPECT_EQ(Config(Keys::DAILY_PUZZLE_PROGRESS_KEY), 0);
    EXPECT_EQ(Config(Keys::DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY), 0);
    EXPECT_FALSE(Data().HasActiveDailyLevelProgress());
    EXPECT_TRUE(Said("Daily puzzle data has been reset."));
    Data().UpdateInventoryItemAmount(static_cast<int>(ItemType::DailyDashCurrency), 4, "test");
    for (int key : {Keys::DAILY_DASH_DATE_KEY, Keys::DAILY_DASH_STATE_KEY, Keys::DAILY_DASH_INTRO_SHOWN_DATE_KEY}) {
        // The 7 is no real date or state, just something other than 0 for the reset to clear.
        Data().UpdatePlayerConfig(key, 7);
    }
    EXPECT_TRUE(Press("ResetDailyDash"));
    EXPECT_EQ(Item(ItemType::DailyDashCurrency), 0);
    for (int key : {Keys::DAILY_DASH_DATE_KEY, Keys::DAILY_DASH_STATE_KEY, Keys::DAILY_DASH_INTRO_SHOWN_DATE_KEY}) {
        EXPECT_EQ(Config(key), 0) << key;
    }
    EXPECT_TRUE(Flushed());
    EXPECT_TRUE(Said("Daily dash data has been reset. A fresh dash starts on the next level or menu refresh."));

    // ---- 09. Utility and Fortune Wheel ----
    EXPECT_TRUE(Press("SendLogs"));
    const int today = SROptions::TodayDateKey();
    // The key packs the date into one number as year * 10000 + month * 100 + day, so 4 January
    // 2027 becomes 20270104. Keys in this form sort in date order.
    EXPECT_EQ(today, after.year * 10000 + after.month * 100 + after.day) << "today's key follows the debug days";
    // Taken from the remote config rather than written as a number, so the test still holds when
    // the spin counts are changed there.
    const int spins = RemoteValues::FortuneWheelData.FreeSpinCount + RemoteValues::FortuneWheelData.RewardedSpinCount;
    EXPECT_TRUE(Press("CompleteFortuneWheel"));
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_DATE_KEY), today);
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), spins);
    // The total fills both sides of the fraction: with 4 spins the line ends in "(4/4)".
    EXPECT_TRUE(Said(fmt::format("Fortune wheel completed for today. Remaining spins: 0 ({0}/{0}).", spins)));
    auto* wheel = UI().GetScreen<FortuneWheelPanelController>();
    ASSERT_NE(wheel, nullptr);
    // No frame is stepped after the press, so the menu's tile and the wheel's controller must
    // already know the new count. Writing the config without telling them would fail here.
    EXPECT_EQ(Panel().GetRemainingFortuneWheelSpinCount(), 0) << "the wheel's tile still offers spins";
    EXPECT_FALSE(wheel->HasRemainingSpin());
    EXPECT_TRUE(Press("ResetFortuneWheelData"));
    EXPECT_EQ(Config(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY), 0);
    // The reset starts today over rather than clearing the date. The key stays on the shifted day,
    // the count returns to 0 and the slices are those of the remote config.
    EXPECT_EQ(Data().GetFortuneWheelDateKey(), today);
    EXPECT_EQ(Data().GetFortuneWheelSlices(), RemoteValues::FortuneWheelData.Slices);
    EXPECT_TRUE(Said("Fortune wheel data has been reset. All daily spins are available again."));
    EXPECT_EQ(Panel().GetRemainingFortuneWheelSpinCount(), spins);
    EXPECT_TRUE(wheel->HasFreeSpin());
    // The controller keeps an active date of its own, which has to match the stored key after the
    // reset.
    EXPECT_EQ(wheel->GetActiveDateKey(), today);

    // ---- 10. Saga Journey ----
    for (int key : {Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, Keys::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY,
                    Keys::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY}) {
        Data().UpdatePlayerConfig(key, 3);
    }
    Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, "1,2");
    EXPECT_TRUE(Press("ResetSagaJourney"));
    for (int key : {Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, Keys::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY,
                    Keys::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, Keys::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY,
                    Keys::SAGA_JOURNEY_NEXT_LEVEL_START_KEY, Keys::SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY}) {
        // The reset clears more keys than were filled above: the displayed step, the pending
        // postcard and the next level start must be 0 as well.
        EXPECT_EQ(Config(key), 0) << key;
    }
    EXPECT_EQ(Data().GetPlayerConfigString(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY), "");
    EXPECT_EQ(Data().GetPlayerConfigString(Keys::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY), "");
    EXPECT_TRUE(Said("Saga journey data has been reset. The active road restarts on the next menu refresh."));
    // The option counts steps from 1 while the config stores how many are completed, so the stored
    // value is the step less one, and not below 0: 5 stores 4, 1 stores 0, and 0 is treated like
    // step 1. The log prints the step again, giving 1, 1 and 5.
    for (const auto& [step, completed] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{5, 4}}) {
        // Planted again in each round, so that every jump has to clear a waiting reward by itself.
        // A reward left over would belong to a step the player is no longer on.
        Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, 2);
        EXPECT_TRUE(Set("SagaJourneyStepNumber", step));
        EXPECT_TRUE(Press("GoToSagaJourneyStep"));
        EXPECT_EQ(Config(Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY), completed) << "step " << step;
        EXPECT_EQ(Config(Keys::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY), 0);
        EXPECT_TRUE(Said(fmt::format("Saga journey step set to {0}.", completed + 1)));
    }
    EXPECT_TRUE(Press("CompleteSagaJourneyStep"));
    // The expected number is read back from the config after the press, which ties the logged
    // count to the stored one.
    EXPECT_TRUE(Said(fmt::format("Saga journey step count set to {0}.", Config(Keys::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY))));

    // ---- 10. and 11. Leaderboard ----
    auto& leaderboard = *_app->GetDependencyInjector().GetDependency<LeaderboardManager>();
    // The tournament opens by level, and the level section left the player on 32. The steps below
    // need the unlocked state.
    ASSERT_TRUE(leaderboard.IsUnlocked());
    leaderboard.AddPlayerScore(10);  // a campaign win starts the season and its bots
    ASSERT_TRUE(leaderboard.HasActiveSeason());
    EXPECT_TRUE(Set("LeaderboardTileCount", -3));
    EXPECT_EQ(Config(Keys::LEADERBOARD_PLAYER_SCORE_KEY), 0) << "a negative count sets 0 points";
    EXPECT_TRUE(Said("Leaderboard tile count set to 0."));
    // The option replaces the score instead of adding to it: after -3 gave 0, setting 500 gives
    // exactly 500, and the panel reads the same value back.
    EXPECT_TRUE(Set("LeaderboardTileCount", 500));
    EXPECT_EQ(leaderboard.GetPlayerScore(), 500);
    EXPECT_EQ(DebugPanel::Value("LeaderboardTileCount"), 500);
    EXPECT_EQ(leaderboard.GetPlayerRank(), 1) << "the bots did not take in the new score";
    const auto podium = leaderboard.CreateDebugRewardPodium(2);
    // The podium comes as three entries in rank order, so index 1 holds rank 2. The size is
    // asserted before that entry is read.
    ASSERT_EQ(podium.size(), 3u);
    EXPECT_TRUE(podium[1].IsPlayer) << "the preview's podium puts the player second";
    EXPECT_EQ(podium[1].Rank, 2);
    // Taken before the previews so that the checks after them compare with this exact state.
    // Nothing is claimed in between, and coins are paid on the claim alone.
    const int coinsBeforePreview = Item(ItemType::Coin);
    const int scoreBeforePreview = leaderboard.GetPlayerScore();
    for (const char* button : {"FinishLeaderboardAsFirst", "FinishLeaderboardAsSecond", "FinishLeaderboardAsThird"}) {
        EXPECT_TRUE(Press(button));
    }
    EXPECT_EQ(Item(ItemType::Coin), coinsBeforePreview) << "a preview pays nothing";
    EXPECT_EQ(leaderboard.GetPlayerScore(), scoreBeforePreview) << "a preview changes the season";
    EXPECT_FALSE(leaderboard.HasPendingReward());
    // Without the reward popup's view the preview says so instead of opening nothing.
    const bool previewBuilt = UI().HasPopupView("LeaderboardRewardFullScreenPopup");
    // Compares two booleans: the line has to be there when the popup's view exists and has to be
    // absent when it does not.
    EXPECT_EQ(Said("Leaderboard reward preview opened for rank 3."), previewBuilt);
    // The tile's flight needs the tile on the menu (after the tournament's intro); either way the
    // press answers.
    EXPECT_TRUE(Press("PlayLeaderboardCurrencyCollect"));
    EXPECT_TRUE(Said("Leaderboard currency collect started with +30 score.") ||
                Said("[Warning][SrOptions]: Leaderboard currency collect could not start. Leaderboard must be unlocked and no "
                     "collect can be in flight."));

    // Restored for the next tests in this process.
    TavrixLog::SetDisplayLoggingActive(wasDisplaying);
    TavrixLog::SetFileLoggingActive(wasFile);
    TavrixLog::SetIncludeStackTrace(wasStack);
}

// The tournament's options on its own screens: "Tile Count" rebuilds the open race panel's rows at
// once, and a first place's preview shows the still-locked frame and pays it, once and on disk,
// through the debug grant, without touching the season.
TEST_F(DebugOptionsE2ETest, TheLeaderboardOptionsRefreshTheOpenPanelAndThePreviewPaysTheFrameOnce) {
    // Set before the boot, so the connection check further down finds a network whatever the
    // machine running the test has.
    engine::net::NetworkStatus::SetSimulated(true);
    // Clears the simulated state in its destructor, so an ASSERT that leaves the test early does
    // not pass a forced connection on to the next test.
    struct Offline {
        ~Offline() { engine::net::NetworkStatus::SetSimulated(std::nullopt); }
    } restoreNetwork;
    // The daily puzzle's tile tutorial would hold the menu.
    engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY),
                              static_cast<int>(DailyPuzzleTutorialStep::Completed));
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    auto& injector = _app->GetDependencyInjector();
    LeaderboardManager& leaderboard = *injector.GetDependency<LeaderboardManager>();
    ProfileService& profile = *injector.GetDependency<ProfileService>();
    ConnectivityManager& connectivity = *injector.GetDependency<ConnectivityManager>();
    // The answer to the check arrives over later frames, so the test steps until the manager
    // reports a connection.
    connectivity.RequestConnectionCheck();
    ASSERT_TRUE(StepUntil([&] { return connectivity.IsConnected(); }, 600)) << "the case needs a connection";
    // The intros the menu pushes on entry, closed as a player would.
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition also acts: on each poll it closes the popup on top, since closing one
            // intro can bring up the next. It holds once no popup is left, no forced flow is
            // waiting and the menu takes input.
            if (UI().IsAnyPopupOpen()) UI().TryHideActivePopup();
            return !UI().IsAnyPopupOpen() && !Panel().IsWaitingForForceShowFlow() && MenuInteractive();
        },
        600))
        << "the menu's intros kept it";
    // Starts the season and gives the player the 10 points that the open panel is first expected
    // to show.
    leaderboard.AddPlayerScore(10);
    ASSERT_TRUE(leaderboard.HasActiveSeason());

    // The race panel open: the player leads the podium with the season's points.
    Panel().ShowLeaderboardPanel();
    auto* controller = UI().GetScreen<LeaderboardPanelController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(StepUntil([&] { return controller->IsOpen(); }, 300)) << "the panel never opened";
    LeaderboardPanel& panel = *controller->GetLeaderboardPanel();
    // The rows are filled over several frames while the panel animates in. Reading them earlier
    // could find a half-built list.
    ASSERT_TRUE(StepUntil([&] { return !panel.GetScrollView()->IsRefreshingEntries() && !panel.IsShowAnimationPending(); }, 300));
    // Finds the score shown for the player wherever it stands, as a change of points can move the
    // player between the podium and the list. The three podium places are searched first, then the
    // rows. An empty text means the player is in neither, which fails each comparison below.
    const auto playerScoreShown = [&]() -> std::string {
        for (int place = 0; place < 3; ++place) {
            if (LeaderboardTopThreeRankView* view = panel.GetTopThreeView()->Place(place); view->IsPlayerBase())
                return view->ScoreText();
        }
        for (const LeaderboardEntryViewData& row : panel.GetScrollView()->Entries()) {
            if (row.IsPlayer) return std::to_string(row.Score);
        }
        return "";
    };
    ASSERT_EQ(playerScoreShown(), "10");
    EXPECT_TRUE(Set("LeaderboardTileCount", 777));
    // Read straight after the option is set, with no frame in between, so the rows have to be
    // rebuilt within the call itself.
    EXPECT_EQ(playerScoreShown(), "777") << "the open panel kept its old rows";
    EXPECT_TRUE(Set("LeaderboardTileCount", -1));
    // The floor of 0 has to reach the screen too: -1 is shown as 0. The player may have dropped
    // off the podium by now, which the helper allows for.
    EXPECT_EQ(playerScoreShown(), "0");
    EXPECT_TRUE(Set("LeaderboardTileCount", 900));
    panel.OnHideButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return !controller->IsOpen() && MenuInteractive(); }, 600)) << "the menu did not come back";

    // Closed, the panel is not asked: the option still writes the points.
    EXPECT_TRUE(Set("LeaderboardTileCount", 950));
    // This 950 is also the baseline for the end of the test, where the preview must have left the
    // season's score unchanged.
    EXPECT_EQ(leaderboard.GetPlayerScore(), 950);

    // A first place while the frame is locked: the preview offers the frame and pays it.
    ASSERT_FALSE(profile.IsLeaderboardFrameUnlocked());
    // Balances before the preview. The payment is checked as an exact difference from them, so a
    // missing or doubled grant shows up.
    const int coins = Item(ItemType::Coin), hints = Item(ItemType::Hint), fireworks = Item(ItemType::Firework);
    // Read before the preview opens, so the expected amounts come from the leaderboard's own table
    // and not from what the popup paid.
    const RewardData first = leaderboard.GetRewardForRank(1);
    EXPECT_TRUE(Press("FinishLeaderboardAsFirst"));
    EXPECT_TRUE(Said("Leaderboard reward preview opened for rank 1."));
    auto* reward = UI().GetScreen<LeaderboardRewardFullScreenPopupController>();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(StepUntil([&] { return reward->IsOpen(); }, 600)) << "the preview never opened";
    LeaderboardRewardFullScreenPopup& popup = *reward->GetRewardPopup();
    VorelPressEffectButton& collect = *popup.GetCollectButton();
    // The button is not interactable while the popup animates, so the tap waits for it and then
    // steps two frames to let the click take effect. The ASSERT returns from the lambda alone,
    // hence the ASSERT_NO_FATAL_FAILURE around its calls.
    const auto tapCollect = [&] {
        ASSERT_TRUE(StepUntil([&] { return collect.IsInteractable(); }, 600)) << "the button never answered";
        collect.Click();
        Steps(2);
    };
    ASSERT_NO_FATAL_FAILURE(tapCollect());  // opens the box
    // The same button has two jobs, opening and then claiming. Waiting for this state makes sure
    // the next tap is the claim.
    ASSERT_TRUE(StepUntil([&] { return reward->IsAwaitingClaim(); }, 600));
    EXPECT_TRUE(popup.IsFrameRewardShown()) << "the preview of a first place hid the locked frame";
    EXPECT_EQ(Item(ItemType::Coin), coins) << "opening the box paid";
    ASSERT_NO_FATAL_FAILURE(tapCollect());  // claims
    // Clicked directly, without waiting for the button to be interactable. The exact balances
    // below prove that this tap pays nothing: a double claim would leave coins + 2 * paidCoins.
    collect.Click();                        // a second claim tap while it closes
    ASSERT_TRUE(StepUntil([&] { return !reward->IsOpen(); }, 600)) << "the claim did not close the preview";
    using Popup = LeaderboardRewardFullScreenPopupController;
    const int paidCoins = Popup::GetRewardAmount(first, ItemType::Coin);
    const int paidHints = Popup::GetRewardAmount(first, ItemType::Hint);
    const int paidFireworks = Popup::GetRewardAmount(first, ItemType::Firework);
    // Without a real coin amount the balance check below would pass even if nothing had been paid.
    ASSERT_GT(paidCoins, 0);
    EXPECT_EQ(Item(ItemType::Coin), coins + paidCoins);
    EXPECT_EQ(Item(ItemType::Hint), hints + paidHints);
    EXPECT_EQ(Item(ItemType::Firework), fireworks + paidFireworks);
    EXPECT_TRUE(profile.IsLeaderboardFrameUnlocked()) << "the preview's frame was not granted";
    // The grant also puts the frame on: it becomes the selected one, not just an unlocked one.
    EXPECT_EQ(profile.GetSelectedFrameId(), ProfileService::LEADERBOARD_FRAME_ID);
    EXPECT_EQ(profile.GetLeaderboardWinCount(), 1);
    // The profile tile is already on the menu, so it has to be refreshed by the grant itself
    // rather than when the menu is next built.
    ProfileMenuView& tile = *View().GetProfileMenuView();
    EXPECT_EQ(tile.GetWinCount(), 1) << "the menu's profile tile still shows the old win count";
    EXPECT_EQ(tile.GetFrameId(), ProfileService::LEADERBOARD_FRAME_ID);
    EXPECT_TRUE(Flushed()) << "the preview's grant is not one commit on disk";
    // Reads the coin entry from the prefs under its raw key, "i_" followed by the item's number,
    // going past the inventory that Data() answers from.
    EXPECT_EQ(engine::io::Prefs::GetInt("i_" + std::to_string(static_cast<int>(ItemType::Coin)), 0), coins + paidCoins);
    EXPECT_EQ(leaderboard.GetPlayerScore(), 950) << "the preview changed the season";
    EXPECT_TRUE(leaderboard.HasActiveSeason());
    EXPECT_FALSE(leaderboard.HasPendingReward());
    // With the frame now unlocked, a first place no longer includes it, so another preview would
    // not grant it a second time.
    EXPECT_FALSE(leaderboard.DebugIncludesLeaderboardFrame(1)) << "the frame is offered again";
}

// Runs the same buttons that just warn in the menu, now with a level open. WinLevel comes last
// because it ends the level the other two need.
TEST_F(DebugOptionsE2ETest, TheLevelButtonsActOnTheLevelInPlay) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    StartLevelMenuView* start = View().GetStartLevelMenuView();
    ASSERT_NE(start, nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap(start->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the level did not open";
    GameManager& game = Gameplay()->GetGameManager();

    EXPECT_TRUE(Press("ShowAllExtraWords"));
    // Either answer is accepted, as the level may hold no extra words to collect. The second press
    // has to find none left.
    EXPECT_TRUE(Said("[Info][SrOptions]: Collected Extra Words (") || Said("No uncollected extra words remaining."));
    EXPECT_TRUE(Press("ShowAllExtraWords"));
    EXPECT_TRUE(Said("[Info][SrOptions]: No uncollected extra words remaining.")) << "the second press found words again";

    // Taken from the gameplay scope's injector, which exists while a level is open, and not from
    // the app's injector used in the other tests.
    auto* expressions = Gameplay()->GetDependencyInjector().GetDependency<ExpressionManager>();
    ASSERT_NE(expressions, nullptr);
    DebugPanel::Open();
    EXPECT_TRUE(DebugPanel::Apply("DebugExpressionScenario=RareHardIncredible"));
    EXPECT_TRUE(Press("ShowExpression"));
    EXPECT_FALSE(DebugPanel::IsOpen()) << "the panel stays over the praise";
    // Gives the praise two frames to start before its remaining time is read.
    Steps(2);
    EXPECT_GT(expressions->GetActiveExpressionRemainingDuration(), 0.0f) << "no praise plays";

    EXPECT_TRUE(Press("WinLevel"));
    // Won and booked are two separate moments. The board reports the win first, and the player's
    // level moves from 30 to 31 later, so the second wait has a far longer limit.
    EXPECT_TRUE(StepUntil([&] { return game.IsLevelWon(); }, 60)) << "the level was not won";
    EXPECT_TRUE(StepUntil([&] { return Data().GetCurrentLevel() == START_LEVEL + 1; }, 600)) << "the win was not booked";
}

// Drives the panel by real taps and key presses instead of the static calls, to check how its
// window shares input with the game under it.
TEST_F(DebugOptionsE2ETest, TheWindowOpensFromTheCornerOverTheMenuAndTheBackKeyClosesOnlyIt) {
    // Past the back key's unlock, before any feature's popups.
    ASSERT_NO_FATAL_FAILURE(BootToMenu(6));
    // Makes the later check meaningful: a popup found after the corner taps must have been opened
    // by them.
    ASSERT_FALSE(UI().IsAnyVisiblePopupOpen());
    auto* overlay = engine::GameObject::Find(services::DebugPanelOverlay::OBJECT_NAME);
    ASSERT_NE(overlay, nullptr);
    // Four units in from the left edge and four below the full screen height: on a screen 1920
    // high this is (4, 1916).
    const engine::Vector2 corner{4.0f, static_cast<float>(engine::Screen::Height()) - 4.0f};
    for (int i = 0; i < 3; ++i) {
        _backend->Tap(corner);
        // The tap's queued frames have to run out before the next one is sent, so that the panel
        // sees three separate taps.
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 10));
    }
    ASSERT_TRUE(DebugPanel::IsOpen()) << "three corner taps did not open the panel";
    Steps(3);
    EXPECT_FALSE(UI().IsAnyVisiblePopupOpen()) << "a corner tap opened a game screen";

    // A tap on a switch row changes the switch.
    auto& panel = *overlay->GetComponent<services::DebugPanelOverlay>();
    // The tap lands at a position on the screen, so the row has to be scrolled into view first,
    // with two frames for the layout to settle.
    panel.ScrollTo("BannerActive");
    Steps(2);
    ASSERT_NO_FATAL_FAILURE(Tap(*panel.RowOf("BannerActive")->FindDescendant("Toggle")));
    // The fixture starts the banner switch at true, so a single tap has to bring it to false.
    EXPECT_FALSE(BannerService::BannerActive);

    // The menu answers a back key by offering to quit.
    const auto quitOffers = [this] {
        // Either line proves that the menu handled the back key: the quit popup was queued, or it
        // was asked for while its view was not there.
        return FindLine("Popup added to queue: QuitGamePopupController") != std::string::npos ||
               FindLine("The QuitGamePopup has no view yet") != std::string::npos;
    };
    _backend->KeyPress(engine::KeyCode::Escape);
    Steps(3);
    EXPECT_FALSE(DebugPanel::IsOpen());
    // Proving that nothing happens needs time. These frames give a late reaction of the menu the
    // chance to show up in the log.
    Steps(30);
    EXPECT_FALSE(quitOffers()) << "the back key that closed the panel also reached the menu";
    EXPECT_TRUE(MenuInteractive());
    // The counterpart to the check above: the same key now has to bring the quit offer, which
    // shows that the earlier silence came from the panel taking the key and not from a menu that
    // ignores it.
    _backend->KeyPress(engine::KeyCode::Escape);
    EXPECT_TRUE(StepUntil(quitOffers, 30)) << "with the panel closed the back key is the menu's again";
}

}  // namespace
