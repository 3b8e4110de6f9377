// The main menu's entry routing, headless through the whole game: the first launch, the menu's
// start button, every entry source and the way back from a child panel.
#include <fmt/format.h>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Services/LevelEndCelebrationsService.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/loop/Clock.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

using MainMenuE2ETest = MenuTestApp;

// Boots the whole game headless and checks which screen each entry leads to, what survives a trip
// to a child panel, and when rewards are booked. Apart from the two first-launch tests, a language
// and a played first level are set before Boot, so that the launch reaches the menu. OpenMenu then
// enters the menu with a source, and StepUntil runs frames until a state is reached or its step
// limit runs out. SetDevice copies the current device record and replaces only language, code and
// country; it has to run before Boot to affect the launch.
void SetDevice(const char* language, const char* code, const char* country) {
    engine::DeviceRecord device = engine::Device::Current();
    device.language = language;
    device.languageCode = code;
    device.country = country;
    engine::Device::Override(device);
}

// Nothing is stored beforehand, so the launch itself has to settle the language: it counts as the
// user's selection although no panel was shown.
TEST_F(MainMenuE2ETest, AFirstLaunchWhoseLanguagesAgreeGoesStraightIntoLevelOne) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the first level never opened";
    EXPECT_TRUE(LocalizationSystem::HasUserSelectedLanguage());
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), SystemLanguage::English);
    EXPECT_EQ(Data().GetCurrentLevel(), 1);
    EXPECT_FALSE(Panel().IsOpen()) << "the main panel stays up over the level";
    EXPECT_EQ(FindLine("language panel"), std::string::npos);
}

TEST_F(MainMenuE2ETest, AFirstLaunchWhoseLanguagesDifferAsksTheLanguagePanelWhichStartsLevelOneOnceAPickIsMade) {
    // English as the language with DE as the country is the disagreement that makes the launch
    // ask.
    SetDevice("English", "en", "DE");
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto* language = UI().GetScreen<LanguagePanelController>();
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(StepUntil([&] { return language->IsOpen(); }, 200)) << "the language panel was not asked";
    EXPECT_TRUE(language->GetOpenData().IsFirstLaunchFlow);
    EXPECT_FALSE(LocalizationSystem::HasUserSelectedLanguage()) << "nothing is chosen before the player picks";
    EXPECT_FALSE(Panel().IsOpen());
    // That something does not happen can only be seen after some frames have passed; without these
    // steps the check below would pass even if the level were about to open.
    Steps(30);
    EXPECT_FALSE(LevelRunning()) << "the level opened without a pick";

    // The panel runs its hide action once the player picked a language.
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::German);
    ASSERT_TRUE(static_cast<bool>(language->GetOpenData().OnHideAction));
    // The test stands in for the panel here: the language is stored first and the action called
    // second, because the action goes on into level 1.
    language->GetOpenData().OnHideAction();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the first level did not follow the pick";
    EXPECT_EQ(Data().GetCurrentLevel(), 1);
}

TEST_F(MainMenuE2ETest, TheStartButtonOfTheMenuOpensTheNextLevel) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(MenuReady());
    // Set while the game runs, so the menu is opened once more below to show the new number and
    // start that level.
    Data().SetCurrentLevel(7);
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); })) << "the menu never took input";
    EXPECT_TRUE(View().IsMenuState());
    // The format text comes from the localisation table at run time, so fmt::runtime is needed to
    // skip the compile-time format check.
    EXPECT_EQ(Menu()->GetLevelText(), fmt::format(fmt::runtime(LocalizationSystem::Localize("id_level_number")), 7));

    StartLevelMenuView* start = View().GetStartLevelMenuView();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->IsVisible());
    ASSERT_NO_FATAL_FAILURE(Tap(start->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the start button did not open the level";
    EXPECT_EQ(Data().GetCurrentLevel(), 7);
    EXPECT_FALSE(Panel().IsOpen()) << "the main panel stays up over the level";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "the scene switch releases the start button's lock";
}

// One row of the routing table: the source handed to the menu and what must follow from it. The
// scopeSource field is separate because an empty source does not stay empty; the menu scope then
// reports "MainMenuScope".
struct SourceCase {
    const char* source;
    bool isLevelCompleted;
    bool playsLogo;
    const char* scopeSource;
};

TEST_F(MainMenuE2ETest, EachEntrySourceOpensItsState) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    // The showing at boot has already played the logo once, so the cases below compare against a
    // count taken before each opening, not against fixed totals.
    EXPECT_EQ(View().LogoAnimationPlayCount(), 1) << "the first showing plays the logo";
    const SourceCase cases[] = {
        {"ingame_back_to_menu", false, true, "ingame_back_to_menu"},
        {"", false, false, "MainMenuScope"},
        {"language_change", false, true, "language_change"},
        {"level_completed", true, false, "level_completed"},
    };
    for (const SourceCase& c : cases) {
        const int logoPlays = View().LogoAnimationPlayCount();
        ASSERT_NO_FATAL_FAILURE(OpenMenu(c.source));
        // The panel positions read below are only meaningful once the show sequence has ended;
        // during it the panels may still be moving.
        ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && Panel().IsShowHideSequenceComplete(); })) << c.source;
        EXPECT_EQ(Menu()->Source(), c.scopeSource);
        EXPECT_EQ(View().IsLevelCompletedState(), c.isLevelCompleted) << c.source;
        // The difference is one play or none: "language_change" adds 1, while the empty source and
        // "level_completed" add 0.
        EXPECT_EQ(View().LogoAnimationPlayCount() - logoPlays, c.playsLogo ? 1 : 0) << c.source;
        const float eventsY = View().GetEventsLeftPanel()->AnchoredPosition().y;
        const float bottomY = View().GetBottomButtonsPanel()->AnchoredPosition().y;
        EXPECT_FLOAT_EQ(eventsY, c.isLevelCompleted ? MainPanel::EVENTS_PANEL_LEVEL_WIN_Y : MainPanel::EVENTS_PANEL_MAIN_MENU_Y)
            << c.source;
        EXPECT_FLOAT_EQ(bottomY, c.isLevelCompleted ? MainPanel::BOTTOM_BUTTONS_PANEL_LEVEL_WIN_Y
                                                    : MainPanel::BOTTOM_BUTTONS_PANEL_MAIN_MENU_Y)
            << c.source;
        EXPECT_EQ(View().GetSettingsButton()->GetGameObject().ActiveSelf(), !c.isLevelCompleted) << c.source;
        EXPECT_EQ(View().GetGameLogo()->ActiveSelf(), !c.isLevelCompleted) << c.source;
        // On the level-completed screen the way on takes taps once its flow has ended.
        EXPECT_TRUE(StepUntil([&] { return Menu()->GetPlayOnButtonObject() != nullptr; }, 60 * 30)) << c.source << ": no way on";
    }
    // A won saga step comes back to the saga road, not to the main panel.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("saga_journey_completed"));
    EXPECT_TRUE(StepUntil([&] { return UI().IsSagaJourneyPanelOpen(); }, 120)) << "the saga return opened no road";
    EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(MainMenuE2ETest, ADailyWinShowsTheResultPanelAndTheMainPanelOnlyWhenItReturns) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    // The panel has to be registered before Boot so that the daily result finds a screen to open.
    AddStandInPanel("DailyPuzzleCompletedPanel");
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The scene is opened directly instead of through OpenMenu because the result panel's open
    // data has to travel inside the transfer data.
    auto data = std::make_shared<MainMenuTransferData>(false, "daily_puzzle_completed");
    auto result = std::make_shared<DailyPuzzleCompletedPanelOpenData>();
    result->IsOpenedAfterLevelWin = true;
    data->SetDailyPuzzleCompletedPanelOpenData(result);
    _app->OpenScene(SceneType::MainMenu, data);
    // MenuReady alone could still be true for the menu from the boot; the source shows that the
    // new one has taken over.
    ASSERT_TRUE(StepUntil([&] { return MenuReady() && Menu()->Source() == "daily_puzzle_completed"; }));
    const BasePanelController* daily = UI().GetPanelController("DailyPuzzleCompletedPanel");
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->IsOpen());
    EXPECT_FALSE(Panel().IsOpen()) << "the main panel waits for the result panel";
    // The result panel closes with an empty source.
    UI().ShowMainPanel("");
    // No frame is stepped after the call above, so the main panel has to open within it.
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_TRUE(View().IsMenuState());
}

TEST_F(MainMenuE2ETest, SettingsOpenedOnTheLevelCompletedScreenReturnToItsEndStateWithoutAnimation) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && Panel().IsShowHideSequenceComplete(); }));
    ASSERT_TRUE(View().IsLevelCompletedState());
    // The level-completed screen shows no settings button; the panel opens the child itself.
    Panel().ShowSettingsPanel();
    auto* settings = UI().GetScreen<SettingsPanelController>();
    ASSERT_TRUE(StepUntil([&] { return settings->IsOpen(); }, 30));
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_TRUE(Panel().IsHiddenForChildPanel());

    // The checks that follow run without a step in between: the end state has to be there at once,
    // since a return that played the show or win animation again would not be complete yet.
    settings->HidePanel();  // and back to the main panel
    EXPECT_TRUE(View().IsLevelCompletedState()) << "the way back leads to the level-completed screen";
    EXPECT_TRUE(View().IsLevelWinAnimationComplete());
    EXPECT_TRUE(Panel().IsShowHideSequenceComplete()) << "a return from a child panel has no show animation";
    EXPECT_FALSE(Panel().IsHiddenForChildPanel());

    // From the menu state the same way back leads to the menu, still without the logo.
    View().ReturnToMainMenuState();
    // Counted before the trip to the settings, so a logo played on the way back would show as a
    // difference.
    const int logoPlays = View().LogoAnimationPlayCount();
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    ASSERT_TRUE(View().GetSettingsButton()->GetGameObject().ActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return settings->IsOpen(); }, 30)) << "the settings button did not open the settings";
    settings->HidePanel();  // and back to the main panel
    EXPECT_TRUE(View().IsMenuState());
    EXPECT_EQ(View().LogoAnimationPlayCount(), logoPlays);
    // The view may be absent; if it exists, the return must not leave its activation waiting.
    EXPECT_TRUE(View().GetDailyPuzzleMenuView() == nullptr || !View().IsDailyPuzzleMenuViewActivationPending());
}

// A full bar pays during the level-completed flow. Leaving before that moment must book the reward
// at once, and the flow must not book it a second time after the return.
TEST_F(MainMenuE2ETest, LeavingForSettingsBeforeAFullBarPaidBooksItsRewardOnceAndReturnsToTheNextChapterOffer) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(MenuReady());
    // A total of 0 would end the loop below at once and leave no bar to fill, so the case insists
    // on a positive one.
    const int total = Data().GetLevelEndProgressTotal();
    ASSERT_GT(total, 0);
    while (Data().GetLevelEndProgress() < total) Data().IncrementLevelEndProgress();  // this win fills the bar
    const int coins = Data().GetInventoryItemAmount(1);
    // Read before the menu opens, because booking sets the progress back to 0 and the expected sum
    // must not depend on values read after that.
    const int reward = Data().GetLevelEndProgressReward();
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && Panel().IsShowHideSequenceComplete(); }));
    // Guards the premise: had the bar paid already, the amounts below would match without the
    // early exit being tested at all.
    ASSERT_TRUE(Panel().GetLevelWinFlow()->IsLevelWinRewardPending()) << "the bar paid before the case could leave";

    Panel().ShowSettingsPanel();
    auto* settings = UI().GetScreen<SettingsPanelController>();
    ASSERT_TRUE(StepUntil([&] { return settings->IsOpen(); }, 30));
    EXPECT_EQ(Data().GetInventoryItemAmount(1), coins + reward) << "leaving lost the bar's reward";
    // Back at 0 means the full bar was used up together with its payout, not just paid.
    EXPECT_EQ(Data().GetLevelEndProgress(), 0);

    settings->HidePanel();  // and back to the main panel
    ASSERT_TRUE(View().IsLevelCompletedState());
    EXPECT_TRUE(View().IsNextChapterLevelCompleted());
    EXPECT_TRUE(View().GetNextChapterMenuView()->IsVisible());
    EXPECT_FALSE(View().GetBackToMainMenuButton()->GetGameObject().ActiveSelf()) << "no way back past the next chapter";
    EXPECT_FALSE(UI().CanReturnFromLevelCompletedState());
    // Gives a flow that is still running 600 steps to pay again before the amount is compared once
    // more.
    Steps(600);
    EXPECT_EQ(Data().GetInventoryItemAmount(1), coins + reward) << "the reward was booked twice";
}

// A new player at level 7 opening the game just past midnight, with the shipped defaults: the
// day's wheel comes up by itself, and once closed the menu's own panel is back and takes taps.
TEST_F(MainMenuE2ETest, AFreshLevelSevenMenuPastMidnightShowsTheDaysWheelThenItsPanel) {
    // The clock is declared before the ScopedClock that refers to it, so it is destroyed after it.
    // Both have to exist before Boot, because the launch should already see the time of 40 seconds
    // past midnight.
    engine::ManualClock clock;
    clock.SetLocal({2026, 12, 28, 0, 0, 40});
    engine::ScopedClock scopedClock(clock);
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    // There is no running app to ask before Boot, so the values go straight into the store, under
    // "c_" followed by the number of the config key.
    engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
    engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 7);
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto* wheel = UI().GetScreen<FortuneWheelPanelController>();
    // An open wheel is not enough: the close button is tapped through real input, so the menu's
    // input lock has to be released first.
    ASSERT_TRUE(StepUntil([&] { return wheel->IsOpen() && !InputLock::MainMenuInputLock().IsLocked(); }))
        << "the day's wheel did not come up";
    Tap(wheel->GetFortuneWheelPanel()->GetCloseButton()->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !wheel->IsOpen() && MenuInteractive(); }, 600)) << "the menu did not come back";
    EXPECT_TRUE(Panel().IsOpen()) << "the menu opened without its main panel";
    EXPECT_TRUE(View().IsMenuState());
    EXPECT_FALSE(UI().IsAnyPopupOpen());
}

// While a child panel covers the level-completed screen, the overlay is kept instead of hidden and
// faded in again. Leaving for the menu state is what finally takes it away.
TEST_F(MainMenuE2ETest, TheWheelOpenedOnTheLevelCompletedScreenKeepsItsOverlayUntilTheScreenIsLeft) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    AddStandInPanel(FortuneWheelPanelController::VIEW_NAME);
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen() && Panel().IsShowHideSequenceComplete(); }));
    PopupOverlay* overlay = _app->GetDependencyInjector().GetDependency<UILayerManager>()->GetPanelOverlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(StepUntil([&] { return overlay->IsShown(); }, 60));
    const float opacity = MainPanelController::LEVEL_COMPLETED_OVERLAY_OPACITY;

    Panel().ShowFortuneWheelPanel();
    auto* wheel = UI().GetScreen<FortuneWheelPanelController>();
    ASSERT_TRUE(StepUntil([&] { return wheel->IsOpen(); }, 30));
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_TRUE(overlay->IsShown()) << "the overlay went with the panel";

    wheel->HidePanel();
    UI().ShowMainPanel("");
    ASSERT_TRUE(View().IsLevelCompletedState());
    EXPECT_TRUE(overlay->IsShown());
    // Read right after the return, with no frame stepped: an overlay that had started a new fade
    // would not be at full opacity yet.
    EXPECT_FLOAT_EQ(overlay->CurrentAlpha(), opacity) << "the kept overlay faded in again";
    // The request to keep the overlay holds for one trip only and has to be cleared by the return.
    EXPECT_FALSE(Panel().KeepLevelCompletedOverlay());

    // The way back is refused while the win flow still runs, so the test waits for permission
    // before it uses it.
    ASSERT_TRUE(StepUntil([&] { return UI().CanReturnFromLevelCompletedState(); }, 60 * 30));
    UI().ReturnToMainMenuState();
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && View().IsMenuState(); }, 600));
    EXPECT_FALSE(overlay->IsShown()) << "the level-completed overlay stayed over the menu";
    EXPECT_TRUE(UI().IsMainPanelMenuState());
}

TEST_F(MainMenuE2ETest, AConnectionBackBeforeTheLeaderboardFlightKeepsTheTileAtTheRankFromBeforeTheWin) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(MenuReady());
    // Set after Boot, so that values loaded during the launch cannot overwrite it. Start level 5
    // with current level 20 puts the player well inside the leaderboard's range.
    RemoteValues::LeaderboardData.IsActive = true;
    RemoteValues::LeaderboardData.StartLevel = 5;
    Data().SetCurrentLevel(20);
    auto* connectivity = _app->GetDependencyInjector().GetDependency<ConnectivityManager>();
    auto* board = _app->GetDependencyInjector().GetDependency<LeaderboardManager>();
    // Switches the simulated network, asks for a check and steps until the manager agrees. It
    // returns false if that takes more than 60 steps, so callers have to assert the result.
    auto goOnline = [&](bool online) {
        engine::net::NetworkStatus::SetSimulated(online);
        connectivity->RequestConnectionCheck();
        return StepUntil([&] { return connectivity->IsConnected() == online; }, 60);
    };
    // The season's first points, won online; the way to the menu is offline.
    ASSERT_TRUE(goOnline(true));
    // The score has to be added between BeginLevel and EndLevel, so that the 30 points count as a
    // registered level win.
    board->BeginLevel(false);
    board->AddPlayerScore(30);
    board->EndLevel();
    ASSERT_TRUE(board->HasRegisteredLevelWin());
    // A rank of 0 or less before the gain means there was none, which is why the tile must look
    // Empty later even though the player now holds a real rank.
    ASSERT_LE(board->RankBeforeLastScoreGain(), 0);
    ASSERT_GT(board->GetPlayerRank(), 0);
    ASSERT_TRUE(goOnline(false));

    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    LeaderboardMenuView& tile = *View().GetLeaderboardMenuView();
    ASSERT_TRUE(StepUntil([&] { return tile.IsVisible(); }, 60 * 3)) << "the tile never showed for the win";
    EXPECT_EQ(tile.GetRankLook(), LeaderboardMenuView::RankLook::Offline);
    // The connection must return before the tokens fly; with a flight already under way, the tile
    // would be allowed to change its rank.
    ASSERT_FALSE(Panel().GetLevelCompletedController().Flights().IsLeaderboardCollectInFlight());
    ASSERT_TRUE(goOnline(true));
    EXPECT_EQ(tile.GetRankLook(), LeaderboardMenuView::RankLook::Empty)
        << "the tile took the rank after the win before its tokens flew";
    // Going online must not use up the win, since the flight that is still to come needs it.
    EXPECT_TRUE(board->HasRegisteredLevelWin());
}

TEST_F(MainMenuE2ETest, WithoutCelebrationTextsTheLevelCompletedScreenShowsTheGenericLine) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(MenuReady());
    auto* celebrations = _app->GetDependencyInjector().GetDependency<LevelEndCelebrationsService>();
    // Done after Boot, because the launch may load the texts and would undo an earlier reset.
    celebrations->Reset();  // as when the texts never loaded
    ASSERT_FALSE(celebrations->IsLoaded());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(StepUntil([&] { return View().IsLevelWinAnimationComplete(); }, 60 * 30));
    VorelText* celebration = View().GetLevelEndCelebrationText();
    ASSERT_NE(celebration, nullptr);
    EXPECT_TRUE(celebration->GetGameObject().ActiveInHierarchy()) << "the celebration plate stayed empty";
    EXPECT_EQ(celebration->GetText(), LocalizationSystem::Localize("id_celebration_generic_no_match"));
    // If a missing text came back as its own key, both sides of the comparison above would match,
    // so the key itself is ruled out here.
    EXPECT_NE(celebration->GetText(), "id_celebration_generic_no_match") << "the generic line has no text";
}

TEST_F(MainMenuE2ETest, TheRewardedAdsCoinsAreStoredBeforeTheirPopupShowsThem) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(MenuReady());
    const int coins = Data().GetInventoryItemAmount(1);
    // The reward is given directly, without an ad, and no frame runs before the checks. The coins
    // therefore have to be added and written to the store within this call.
    Panel().GiveLevelEndRewardedAdReward("level_end_rewarded");
    EXPECT_EQ(Data().GetInventoryItemAmount(1), coins + RemoteValues::GameEconomyData.LevelEndRewardedReward);
    // The amount in memory would be right even if it were never saved; no pending changes means it
    // has been written out.
    EXPECT_FALSE(engine::io::Prefs::HasPendingChanges()) << "a kill now would lose the coins the popup is about to show";
}

TEST_F(MainMenuE2ETest, AButtonWhoseScreenIsNotBuiltSaysSoAndKeepsTheScreenItIsOn) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    ASSERT_NO_FATAL_FAILURE(Tap(View().GetSettingsButton()->GetGameObject()));
    auto* settings = UI().GetScreen<SettingsPanelController>();
    ASSERT_TRUE(StepUntil([&] { return settings->IsShown(); }, 30));
    // Clears earlier messages, so that the text read at the end can only come from the tap below.
    Toasts().Reset();
    ASSERT_NO_FATAL_FAILURE(Tap(settings->GetSettingsPanel()->GetSaveProgressButton()->GetGameObject()));
    Steps(10);
    EXPECT_TRUE(settings->IsShown());
    EXPECT_FALSE(UI().IsAnyPopupOpen());
    EXPECT_EQ(Toasts().LastText(), LocalizationSystem::Localize("id_coming_soon"));
}

// A start tapped during the slide-in cuts the show animation short. The bar's resting position
// must not be taken from that halfway point, or later openings would end in the wrong place.
TEST_F(MainMenuE2ETest, AStartTappedWhileTheMenuSlidesInLeavesTheTopBarAtRestWhenTheMenuComesBack) {
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    MarkFirstLevelPlayed();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    engine::GameObject& settings = View().GetSettingsButton()->GetGameObject();
    engine::ui::RectTransform& bar = *engine::ui::RectTransform::Of(*settings.Parent());
    // Both reference positions are taken while the menu is at rest. The objects are held across
    // later openings, so the test relies on the view staying alive through the scene switches.
    const float restY = bar.AnchoredPosition().y;
    const engine::Vector2 settingsAt = ScreenPointOf(settings);

    // The player does not wait for the bar to slide down before starting a level.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    Steps(4);
    // Makes sure that the four steps ended inside the slide; otherwise the tap would not interrupt
    // anything.
    ASSERT_FALSE(Panel().IsShowHideSequenceComplete()) << "the show animation is already over";
    ASSERT_NO_FATAL_FAILURE(Tap(View().GetStartLevelMenuView()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the start button did not open the level";

    // Two rounds, because an offset left by the interrupted animation may only show, or add up, on
    // a later opening.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        EXPECT_FLOAT_EQ(bar.AnchoredPosition().y, restY) << "round " << round;
        // The anchored position is relative to the parent, so this also catches a bar moved along
        // with something above it; one pixel of tolerance allows for rounding.
        EXPECT_NEAR(ScreenPointOf(settings).y, settingsAt.y, 1.0f) << "the settings and coins left the screen";
    }
}

}  // namespace
}  // namespace menutest
