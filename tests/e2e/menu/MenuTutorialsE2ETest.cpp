// The menu's tutorials on the real menu: when each starts, the spotlight on its tile (raised in
// place above the popup, the arrow at it, the popup's step), the tap through the pointer path
// that ends it and stores its progress, and no second showing.
#include <fmt/format.h>

#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Data/GameplayTransferData.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/Animations/TutorialArrow.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelOpenData.h"
#include "engine/io/Files.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Fixture shared by the cases here. A case calls BootToMenu, sets stored progress and remote
// values, and then either opens the menu again or calls MenuTutorials directly. A spotlight case
// notes the tile's parent, sibling index and centre before the spotlight is shown, since raising
// the tile changes its parent, and hands those values to ExpectSpotlight and ExpectPutBack.
class MenuTutorialsE2ETest : public MenuTestApp {
protected:
    // A player well past the first levels, the daily puzzle open from level 30; the offers the
    // menu may push on entry are off so the tutorials have the screen. The shipped leaderboard
    // stays: its intro is due, and its profile popup has no view yet, so it must hold nothing up.
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        // A fatal assertion inside a helper returns from that helper alone, so the call is wrapped
        // to make BootToMenu stop as well. The cases wrap their own calls to BootToMenu, OpenMenu
        // and ExpectSpotlight for the same reason.
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        // These values are set only once the booted menu is interactive, so the boot itself runs
        // on whatever configuration it loaded. They count for what happens afterwards: the next
        // OpenMenu or a direct TryStart.
        RemoteValues::FortuneWheelData.ForceShow = false;
        RemoteValues::RemoveAdsForceShow = false;
        RemoteValues::DailyDashData.IsActive = false;
        RemoteValues::WeekendEventData.IsActive = false;
        RemoteValues::DailyPuzzleData.IsActive = true;
        RemoteValues::DailyPuzzleData.StartLevel = 30;
        // Level 40 clears the daily puzzle's start at 30 and the saga road's start at 20, so a
        // tutorial that stays away in a later case is held back by something other than the level.
        Data().SetCurrentLevel(40);
        ASSERT_TRUE(Leaderboard().ShouldShowIntro()) << "the shipped leaderboard is not due; the cases need it";
    }

    // The dependency is dereferenced without a null check, so this and the accessors like it are
    // for use after the boot.
    TutorialManager& Tutorial() const { return *_app->GetDependencyInjector().GetDependency<TutorialManager>(); }
    MenuTutorials& Tutorials() const { return Panel().GetMenuTutorials(); }
    LeaderboardManager& Leaderboard() const { return *_app->GetDependencyInjector().GetDependency<LeaderboardManager>(); }
    int Stored(int key) const { return Data().GetPlayerConfig(key); }
    engine::Transform* AnimationLayer() const { return &UI().GetLayerParent(UISortingLayer::Animation)->GetTransform(); }
    static engine::ui::RectTransform& RectOf(engine::Component& view) {
        return *engine::ui::RectTransform::Of(view.GetGameObject());
    }
    // Layout changes may still be pending when a case asks for a position. The canvases are
    // brought up to date first, so that the centres taken before and after the tile is raised can
    // be compared.
    static engine::Vector3 Centre(engine::Component& view) {
        engine::ui::Canvas::ForceUpdateCanvases();
        return RectOf(view).WorldCenter();
    }

    // The spotlight of a running tutorial: its tile raised where it stood, the arrow at it and
    // the popup of its step queued by the tutorial manager.
    void ExpectSpotlight(engine::Component& tile, engine::Vector3 centreBefore, TutorialPopupStep step) {
        // Raising means a change of parent: the tile hangs directly under the Animation layer
        // while it is spotlighted. Parent and sibling index therefore have to be noted beforehand,
        // because they can't be read back from the raised tile.
        EXPECT_EQ(tile.GetTransform().Parent(), AnimationLayer()) << "the tile is above the popup's overlay";
        const engine::Vector3 centre = Centre(tile);
        // The new parent may have a different origin, so the world centre is compared rather than
        // a local position. A thousandth of a unit is allowed for float rounding.
        EXPECT_NEAR(centre.x, centreBefore.x, 1e-3f);
        EXPECT_NEAR(centre.y, centreBefore.y, 1e-3f);
        TutorialArrow* arrow = Tutorial().GetTutorialArrow();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetTransform().Parent(), &tile.GetTransform()) << "the arrow points at the tile";
        // This has to be fatal, because the next two lines read through the optional.
        ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
        EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, step);
        EXPECT_EQ(Tutorial().ShownPopupOpenData()->Source, "TutorialManager");
        EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked()) << "the rest of the menu waits for the tap";
    }

    // The tile back in its place after the tutorial ended.
    void ExpectPutBack(engine::Component& tile, engine::Transform* parentBefore, int siblingBefore) {
        // The sibling index matters as much as the parent: a tile returned to the right column at
        // another index would stand in a different slot. The missing arrow and the idle manager
        // show that the whole step has ended, so this helper doesn't suit a moment when a
        // following tutorial may already be running.
        EXPECT_EQ(tile.GetTransform().Parent(), parentBefore);
        EXPECT_EQ(tile.GetTransform().GetSiblingIndex(), siblingBefore);
        EXPECT_EQ(Tutorial().GetTutorialArrow(), nullptr);
        EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    }
};

// The tutorial passes through two states that are checked apart: active, when it has claimed the
// screen, and spotlight shown, when the tile is raised and the popup is up. The tile's original
// place is read between the two. The tap must then store the next step, put the tile back and open
// the level, and a second visit to the menu must stay quiet.
TEST_F(MenuTutorialsE2ETest, TheDailyTileIsSpotlightedInPlaceAndItsTapOpensTheDailyLevelAtItsNextStepOnce) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    // The wait is long because the tutorial holds back until the tiles have finished popping in,
    // which the check after it confirms.
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsDailyPuzzleButtonTutorialActive(); }, 600))
        << "the daily tutorial never started";
    EXPECT_TRUE(Panel().IsShowHideSequenceComplete()) << "it waits for the tiles to pop in";
    engine::Transform* parentBefore = daily.GetTransform().Parent();
    const int siblingBefore = daily.GetTransform().GetSiblingIndex();
    const engine::Vector3 centreBefore = Centre(daily);
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSpotlightShown(MenuTutorialType::DailyPuzzleButton); }, 120));
    ASSERT_NO_FATAL_FAILURE(ExpectSpotlight(daily, centreBefore, TutorialPopupStep::DailyPuzzleButtonInfo));
    EXPECT_FALSE(daily.IsParentLayoutGroupEnabled()) << "its column lets go of it meanwhile";
    Steps(30);
    // The card, the arrow and the tile each in sight: the arrow drawn under the tile pointing up
    // at it, the card below the arrow.
    TutorialPopupController* popup = UI().GetTutorialPopupController();
    // The chain tests each pointer before the next one is used, and it is fatal because the card's
    // rectangle is read through them below.
    ASSERT_TRUE(popup != nullptr && popup->IsOpen() && popup->GetTutorialPopup() != nullptr);
    engine::ui::Canvas::ForceUpdateCanvases();
    // Here y grows upwards and a rectangle's y is its lower edge. With a tile whose lower edge is
    // at 100, an arrow at 70 passes the first comparison, and a card with y 10 and height 40 has
    // its top edge at 50, under the arrow, and passes the second.
    const engine::Rect tileRect = RectOf(daily).WorldRect();
    const engine::Rect cardRect = popup->GetTutorialPopup()->GetTutorialPanel()->WorldRect();
    const engine::Vector3 arrow = Tutorial().GetTutorialArrow()->GetArrowWorldPosition();
    const auto* arrowSprite = Tutorial().GetTutorialArrow()->GetGameObject().GetComponentInChildren<engine::ui::SpriteRenderer>();
    ASSERT_NE(arrowSprite, nullptr);
    // A renderer can be present with no picture behind its sprite, in which case the position
    // checks would still pass with nothing to see.
    EXPECT_NE(arrowSprite->GetSprite().Info(), nullptr) << "the arrow has a picture to draw";
    EXPECT_LT(arrow.y, tileRect.y) << "the arrow sits under the tile";
    EXPECT_LT(cardRect.y + cardRect.height, arrow.y) << "the card sits under the arrow";

    // Only the spotlighted tile moves on: the start button stays where it is.
    Tap(View().GetStartLevelMenuView()->GetGameObject());
    // A tap that got through would need a moment to start opening the scene, so a few steps pass
    // before checking that nothing happened.
    Steps(10);
    EXPECT_FALSE(_app->IsSceneOpening());
    EXPECT_TRUE(Tutorials().IsDailyPuzzleButtonTutorialActive());

    Tap(daily.GetGameObject());
    // The step is read straight after the tap, with no further waiting. The button tutorials store
    // their progress with the tap itself, unlike the info tutorials, which store it after their
    // popup has hidden.
    EXPECT_EQ(Stored(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), static_cast<int>(DailyPuzzleTutorialStep::FirstWord));
    ExpectPutBack(daily, parentBefore, siblingBefore);
    EXPECT_TRUE(daily.IsParentLayoutGroupEnabled());
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the tap did not open the daily level";
    auto* dailyPuzzle = _app->GetDependencyInjector().GetDependency<DailyPuzzleManager>();
    // A running level alone could also be a campaign level. The active session is what tells the
    // daily puzzle apart.
    EXPECT_TRUE(dailyPuzzle->IsSessionActive());
    EXPECT_TRUE(StepUntil([&] { return Tutorial().IsDailyPuzzleForcedWordStepActive(); }, 300))
        << "the daily level starts the level part of its tutorial";

    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    // That nothing starts can only be shown by letting time pass. The menu gets 240 steps in which
    // a repeated tutorial would have the chance to begin.
    Steps(240);
    EXPECT_FALSE(Tutorials().IsDailyPuzzleButtonTutorialActive()) << "shown once";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
}

// Each tutorial waits for its stored progress, its feature and a free screen.
TEST_F(MenuTutorialsE2ETest, EachTutorialStartsOnlyWhenItsProgressAndItsFeatureAllow) {
    // This case doesn't reopen the menu. It calls TryStart on the booted menu and reads the result
    // at once, so what it tests is the start conditions, not the moment the menu asks for them.
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::LeaderboardData.IsActive = true;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Completed));
    // A row sets all the state the conditions read, so no row depends on the one before it. The
    // numbers are stored values: for the leaderboard 0 is the intro, 1 the icon and 2 the info
    // button; for the saga 0 is before the button, 1 in progress and 2 done. The rows come in
    // pairs around a condition: with a start level of 30, level 30 starts the daily tutorial and
    // 29 does not, and the icon needs a score above 0 while the info button starts with 0.
    const struct {
        const char* name;
        MenuTutorialType type;
        int level;
        bool dailyActive;
        int dailyStep;
        int sagaPhase;
        int leaderboardStep;
        int leaderboardScore;
        bool starts;
    } cases[] = {
        {"daily at its start level", MenuTutorialType::DailyPuzzleButton, 30, true, 0, 0, 3, 0, true},
        {"daily below its start level", MenuTutorialType::DailyPuzzleButton, 29, true, 0, 0, 3, 0, false},
        {"daily switched off", MenuTutorialType::DailyPuzzleButton, 40, false, 0, 0, 3, 0, false},
        {"daily already tapped", MenuTutorialType::DailyPuzzleButton, 40, true, 1, 0, 3, 0, false},
        {"saga button without a saga journey", MenuTutorialType::SagaJourneyButton, 40, true, 3, 0, 3, 0, false},
        {"saga info while the saga is in progress", MenuTutorialType::SagaJourneyInfo, 40, true, 3, 1, 3, 0, true},
        {"saga info before the saga button", MenuTutorialType::SagaJourneyInfo, 40, true, 3, 0, 3, 0, false},
        {"saga info once done", MenuTutorialType::SagaJourneyInfo, 40, true, 3, 2, 3, 0, false},
        {"leaderboard icon with a score", MenuTutorialType::LeaderboardIcon, 40, true, 3, 0, 1, 5, true},
        {"leaderboard icon with no score", MenuTutorialType::LeaderboardIcon, 40, true, 3, 0, 1, 0, false},
        {"leaderboard icon still at the intro", MenuTutorialType::LeaderboardIcon, 40, true, 3, 0, 0, 5, false},
        {"leaderboard icon below its start level", MenuTutorialType::LeaderboardIcon, 9, true, 3, 0, 1, 5, false},
        {"leaderboard info at its step", MenuTutorialType::LeaderboardInfo, 40, true, 3, 0, 2, 0, true},
        {"leaderboard info before the icon", MenuTutorialType::LeaderboardInfo, 40, true, 3, 0, 1, 5, false},
    };
    for (const auto& c : cases) {
        Data().SetCurrentLevel(c.level);
        RemoteValues::DailyPuzzleData.IsActive = c.dailyActive;
        Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, c.dailyStep);
        Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, c.sagaPhase);
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, c.leaderboardStep);
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, c.leaderboardScore);
        // All stored values and remote values of the row must be in place before this call, since
        // the outcome is read right after it without a step in between.
        Tutorials().TryStart(c.type);
        EXPECT_EQ(Tutorials().IsActive(c.type), c.starts) << c.name;
        // Ends whatever the row started without a tap, so nothing is stored and the next row finds
        // no tutorial running. It is called for the refused rows too, where there is nothing to
        // end.
        Tutorial().EndMenuStep();
        // Both locks are checked for all rows because the tutorials don't share one: the saga info
        // tutorial takes the gameplay UI lock, the leaderboard info tutorial the main menu lock. A
        // lock left behind would keep the player's taps from working.
        EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << c.name << ": the lock outlived the tutorial";
        EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked()) << c.name << ": the lock outlived the tutorial";
    }
    // One at a time: a running tutorial keeps the others from starting.
    Data().SetCurrentLevel(40);
    RemoteValues::DailyPuzzleData.IsActive = true;
    // Taken alone, both tutorials would be allowed now: the daily one at level 40 with step 0, the
    // leaderboard info one at step 2. The second is thus refused because the first is running and
    // for no other reason.
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 0);
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, 2);
    Tutorials().TryStartDailyPuzzleButtonTutorial();
    Tutorials().TryStartLeaderboardInfoTutorial();
    EXPECT_TRUE(Tutorials().IsDailyPuzzleButtonTutorialActive());
    EXPECT_FALSE(Tutorials().IsLeaderboardInfoTutorialActive());
}

// Covers the gap between active and shown, when the tutorial has already switched off the tile's
// layout group but has not yet raised the tile or queued its popup. Leaving at that moment must
// undo the first part and never reach the second.
TEST_F(MenuTutorialsE2ETest, LeavingTheMenuWhileATutorialStartsShowsNothingStoresNothingAndGivesTheTileBack) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    DailyPuzzleMenuView& daily = *View().GetDailyPuzzleMenuView();
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsDailyPuzzleButtonTutorialActive(); }, 600));
    Steps(15);  // past the first wait: the column has let go of the tile
    // These two checks pin the moment the case depends on. If the tutorial's waits change so that
    // 15 steps no longer land between letting go of the tile and showing it, the case stops here
    // instead of testing something else.
    ASSERT_FALSE(daily.IsParentLayoutGroupEnabled());
    ASSERT_FALSE(Tutorials().IsSpotlightShown(MenuTutorialType::DailyPuzzleButton));

    _app->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::Campaign));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }));
    // The level may start tutorials of its own (a booster's); the menu's is gone.
    EXPECT_EQ(Tutorial().MenuStep(), nullptr);
    // The optional is tested first, so the step is read only if a popup is up. The check passes
    // with no popup at all and also with one that belongs to the level.
    EXPECT_FALSE(Tutorial().ShownPopupOpenData().has_value() &&
                 Tutorial().ShownPopupOpenData()->Step == TutorialPopupStep::DailyPuzzleButtonInfo);
    // The reference was taken before the scene changed and is still used here, so the case relies
    // on the menu's view staying alive while the level runs.
    EXPECT_TRUE(daily.IsParentLayoutGroupEnabled()) << "the column has its tile back";
    EXPECT_NE(daily.GetTransform().Parent(), AnimationLayer());
    // Since the step has not moved, the player still gets this tutorial on a later visit to the
    // menu.
    EXPECT_EQ(Stored(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), static_cast<int>(DailyPuzzleTutorialStep::ButtonIntro))
        << "nothing stored";
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
}

// Icon -> Info only after the popup has hidden; a tap while no tutorial runs opens at once and
// stores nothing.
TEST_F(MenuTutorialsE2ETest, TheLeaderboardIconTutorialMovesItsStepOnTheTapAndATapWithoutItOpensAtOnce) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    // Only one tutorial runs at a time and at level 40 the daily one would be due on entry, so it
    // is switched off to leave the screen to the leaderboard.
    RemoteValues::DailyPuzzleData.IsActive = false;
    RemoteValues::LeaderboardData.IsActive = true;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Icon));
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, 12);
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 600));
    LeaderboardMenuView& tile = *View().GetLeaderboardMenuView();
    ASSERT_TRUE(tile.IsVisible());

    // Remembers how long the log is, so the search after the tap looks only at lines the tap
    // caused.
    size_t before = Lines().size();
    Tap(tile.GetGameObject());
    Steps(5);
    // The panel has no view to look at, so the log line written on the attempt to open it serves
    // as proof that the tap arrived.
    EXPECT_NE(FindLine("LeaderboardPanel has no view", before), std::string::npos) << "the tap opens the panel at once";
    // With step Icon and a score of 12 the tutorial was allowed, yet opening the menu did not
    // start it. The tap was an ordinary one and must leave the step alone, or the tutorial would
    // be lost before it was shown.
    EXPECT_EQ(Leaderboard().GetTutorialStep(), LeaderboardTutorialStep::Icon);

    // The level-win flow's trigger.
    engine::Transform* parentBefore = tile.GetTransform().Parent();
    const int siblingBefore = tile.GetTransform().GetSiblingIndex();
    const engine::Vector3 centreBefore = Centre(tile);
    Tutorials().TryStartLeaderboardIconTutorial();
    ASSERT_TRUE(Tutorials().IsLeaderboardIconTutorialActive());
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSpotlightShown(MenuTutorialType::LeaderboardIcon); }, 120));
    ASSERT_NO_FATAL_FAILURE(ExpectSpotlight(tile, centreBefore, TutorialPopupStep::LeaderboardIconInfo));
    EXPECT_FALSE(View().IsEventsLeftPanelLayoutGroupEnabled());
    Steps(30);

    // A season that ended meanwhile would ask to join; the tutorial's tap still opens the board.
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_AWAITING_NEXT_SEASON_KEY, 1);
    // Makes sure the join popup really is due. Without this the later check that it stayed away
    // would prove nothing.
    ASSERT_TRUE(Leaderboard().ShouldShowJoinPopup());
    // The mark must be taken again: the first tap already wrote the same panel line, and a search
    // from the old mark would find that one and pass at once.
    before = Lines().size();
    Tap(tile.GetGameObject());
    ExpectPutBack(tile, parentBefore, siblingBefore);
    EXPECT_TRUE(View().IsEventsLeftPanelLayoutGroupEnabled());
    // The tile is back immediately after the tap, but the panel opens only when the popup has
    // hidden, so this part has to wait.
    ASSERT_TRUE(StepUntil([&] { return FindLine("LeaderboardPanel has no view", before) != std::string::npos; }, 120));
    EXPECT_EQ(FindLine("LeaderboardJoinPopupController", before), std::string::npos) << "the tutorial led to the join popup";
    EXPECT_EQ(Leaderboard().GetTutorialStep(), LeaderboardTutorialStep::Info);
    // The score still allows the icon tutorial. It is refused because the stored step has moved on
    // from Icon to Info.
    Tutorials().TryStartLeaderboardIconTutorial();
    EXPECT_FALSE(Tutorials().IsLeaderboardIconTutorialActive()) << "shown once";
}

// The info buttons' tutorials, whose panels come later: each takes its own lock, waits its own
// delay, queues its popup first, and stores its end only once the popup has hidden, just before
// the button's own action.
TEST_F(MenuTutorialsE2ETest, TheInfoButtonTutorialsStoreTheirEndOnlyAfterTheirPopupHasHidden) {
    // Neither panel is opened here. The case drives MenuTutorials through TryStart and Complete
    // and passes its own action in place of the button's, which lets it see what was stored at the
    // moment the action ran.
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::DailyPuzzleData.IsActive = false;
    RemoteValues::LeaderboardData.IsActive = true;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Completed));
    // One row for each info tutorial. The lock is kept as a pointer to its accessor and fetched
    // when it is checked, and startValue and endValue are the stored values that allow the
    // tutorial and that mark it as done.
    const struct {
        MenuTutorialType type;
        VorelLock& (*lock)();
        int key, startValue, endValue;
        double delay;  // seconds
        TutorialPopupStep step;
    } cases[] = {
        {MenuTutorialType::SagaJourneyInfo, &InputLock::GameplayUIInputLock, Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY,
         static_cast<int>(TutorialPhaseEnum::InProgress), static_cast<int>(TutorialPhaseEnum::Completed), 0.2,
         TutorialPopupStep::SagaJourneyInfoButton},
        {MenuTutorialType::LeaderboardInfo, &InputLock::MainMenuInputLock, Keys::LEADERBOARD_TUTORIAL_STEP_KEY,
         static_cast<int>(LeaderboardTutorialStep::Info), static_cast<int>(LeaderboardTutorialStep::Completed), 0.5,
         TutorialPopupStep::LeaderboardInfoButton},
    };
    for (const auto& c : cases) {
        const int index = static_cast<int>(c.type);
        Data().UpdatePlayerConfig(c.key, c.startValue);
        Tutorials().TryStart(c.type);
        ASSERT_TRUE(Tutorials().IsActive(c.type)) << index;
        EXPECT_TRUE(c.lock().IsLocked()) << index;
        // Unscaled time is used so that a changed time scale can't distort the measured delay. The
        // clock is read right after TryStart, which is where the delay begins.
        const double startedAt = engine::Time::UnscaledTime();
        ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSpotlightShown(c.type); }, 120)) << index;
        const double waited = engine::Time::UnscaledTime() - startedAt;
        // The wait is seen in whole steps, so it may run a little over but not under. For the saga
        // row, with a delay of 0.2, anything from 0.199 to just under 0.3 seconds passes; for the
        // leaderboard row, 0.499 to just under 0.6.
        EXPECT_GE(waited, c.delay - 1e-3) << index << ": shown before its delay";
        EXPECT_LT(waited, c.delay + 0.1) << index;
        ASSERT_TRUE(Tutorial().ShownPopupOpenData().has_value());
        EXPECT_EQ(Tutorial().ShownPopupOpenData()->Step, c.step);
        Steps(30);

        int actions = 0;
        // Starts at -1, which is neither row's end value, so an action that never ran can't look
        // like one that found the right progress.
        int storedAtAction = -1;
        // The action counts its calls and reads the stored value while it runs. It holds these
        // locals by reference, so the loop must not move on before it has run, which the wait
        // below makes sure of.
        Tutorials().Complete(c.type, [&] {
            ++actions;
            storedAtAction = Stored(c.key);
        });
        EXPECT_FALSE(c.lock().IsLocked()) << index << ": the lock goes with the tap";
        EXPECT_FALSE(Tutorials().IsActive(c.type));
        // If the action has already run by now, the end value is rightly stored and there is
        // nothing to compare. The early value is checked only while the action is still waiting.
        if (actions == 0) {
            EXPECT_EQ(Stored(c.key), c.startValue) << index << ": stored before the popup hid";
        }
        ASSERT_TRUE(StepUntil([&] { return actions > 0; }, 120)) << index << ": the button's action never ran";
        EXPECT_EQ(storedAtAction, c.endValue) << index;
        // The wait above ends at the first call, so further steps are needed to catch a second
        // one.
        Steps(30);
        EXPECT_EQ(actions, 1);
        Tutorials().TryStart(c.type);
        EXPECT_FALSE(Tutorials().IsActive(c.type)) << index << ": shown once";
    }
}

// The saga journey runs on the remote service's word: a road that began yesterday, open from
// level 20.
TEST_F(MenuTutorialsE2ETest, TheSagaTileTutorialWaitsForAMidwayDailyTutorialAndItsTapStoresInProgress) {
    // Going back 86400 seconds and keeping only the date puts the start at the previous day's
    // midnight, between 24 and 48 hours ago. At 15:00 on the 10th it is 00:00 on the 9th, 39 hours
    // back, so the road has begun whatever the time of day.
    const engine::DateTime yesterday = engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400);
    // Written before BootToMenu so that the boot finds it; the road's settings come in through
    // this file rather than through RemoteValues as the other features' do. In the format string
    // doubled braces stand for a single one, and the padding turns month 3 into 03 to keep the
    // date's width fixed.
    ASSERT_TRUE(engine::io::Files::WriteAllText(
        _dir / "remote_config.json",
        fmt::format(R"({{"saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                    R"("combo_active":false,"feature_start_date":"{0:04}-{1:02}-{2:02} 00:00:00","postcard_ids":[1],)"
                    R"("road_step_count":20,"road_rewards":[]}}}})",
                    yesterday.year, yesterday.month, yesterday.day)));
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    auto* saga = _app->GetDependencyInjector().GetDependency<SagaJourneyService>();
    // The daily tutorial is midway (its level part to come): the saga one waits.
    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::FirstWord));
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    // A locked road would also show no tutorial, and the check that it waits would then pass for
    // the wrong reason.
    ASSERT_TRUE(saga->IsUnlocked()) << "the saga journey did not open; the case needs it";
    SagaJourneyMenuView& tile = *View().GetSagaJourneyMenuView();
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }, 600));
    ASSERT_TRUE(tile.IsVisible());
    // The menu is already interactive, so these steps give the saga tutorial time in which it
    // could have started. The daily button tutorial can't be what blocks it, as its own step has
    // been passed.
    Steps(60);
    EXPECT_FALSE(Tutorials().IsSagaJourneyButtonTutorialActive());

    Data().UpdatePlayerConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::Completed));
    // With the daily tutorial completed the menu is opened afresh, so that the tutorials are
    // considered again with the new progress.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSagaJourneyButtonTutorialActive(); }, 600))
        << "the saga tutorial never started";
    engine::Transform* parentBefore = tile.GetTransform().Parent();
    const int siblingBefore = tile.GetTransform().GetSiblingIndex();
    const engine::Vector3 centreBefore = Centre(tile);
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSpotlightShown(MenuTutorialType::SagaJourneyButton); }, 120));
    ASSERT_NO_FATAL_FAILURE(ExpectSpotlight(tile, centreBefore, TutorialPopupStep::SagaJourneyButtonInfo));
    Steps(30);

    const size_t before = Lines().size();
    Tap(tile.GetGameObject());
    // InProgress is stored with the tap, before the road opens. It is also the one phase from
    // which the road's info tutorial may start, so the second half of this case depends on it.
    EXPECT_EQ(Stored(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY), static_cast<int>(TutorialPhaseEnum::InProgress));
    // The tile is back in its place; the road's own tutorial may already have begun.
    EXPECT_EQ(tile.GetTransform().Parent(), parentBefore);
    // Parent and index are checked by hand because ExpectPutBack also demands that no arrow and no
    // tutorial exist, which the road's own tutorial could break at this point.
    EXPECT_EQ(tile.GetTransform().GetSiblingIndex(), siblingBefore);
    EXPECT_FALSE(Tutorials().IsSagaJourneyButtonTutorialActive());
    (void)before;
    ASSERT_TRUE(StepUntil([&] { return UI().IsSagaJourneyPanelOpen(); }, 120))
        << "the tap goes on to the saga road once the popup has hidden";

    // On the road the info tutorial follows: the road's own info button is raised in place and
    // pointed at, the road's other buttons wait, and its tap ends the tutorial and opens the info.
    auto& road = *UI().GetScreen<SagaJourneyPanelController>();
    SagaJourneyPanel& roadView = *road.GetSagaJourneyPanel();
    VorelPressEffectButton& info = *roadView.GetInfoButton();
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSagaJourneyInfoTutorialActive(); }, 120)) << "no info tutorial on the road";
    const engine::Vector3 infoBefore = Centre(info);
    engine::Transform* infoParent = info.GetTransform().Parent();
    const int infoSibling = info.GetTransform().GetSiblingIndex();
    ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSpotlightShown(MenuTutorialType::SagaJourneyInfo); }, 120));
    ASSERT_NO_FATAL_FAILURE(ExpectSpotlight(info, infoBefore, TutorialPopupStep::SagaJourneyInfoButton));
    // ExpectSpotlight has already found the main menu lock held, so on the road both locks are
    // closed during this tutorial.
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked()) << "the road's other buttons wait";
    Steps(30);
    Tap(roadView.GetBackButton()->GetGameObject());
    Steps(5);
    EXPECT_TRUE(road.IsOpen()) << "back does nothing during the tutorial";
    // Clears earlier toasts, so the one found below can only be the answer to this tap.
    Toasts().Reset();
    Tap(info.GetGameObject());
    ExpectPutBack(info, infoParent, infoSibling);
    // Polled rather than read at once, because this tutorial stores its end after its popup has
    // hidden.
    EXPECT_TRUE(StepUntil(
        [&] { return Stored(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY) == static_cast<int>(TutorialPhaseEnum::Completed); },
        120));
    // The info screen is not built on this version: the tap says so.
    EXPECT_TRUE(StepUntil([&] { return Toasts().IsToastTextActive(); }, 120)) << "the info tap went unanswered";
    EXPECT_EQ(Toasts().LastText(), LocalizationSystem::Localize("id_coming_soon"));
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());

    UI().CloseSagaJourneyPanel();
    ASSERT_TRUE(StepUntil([&] { return !road.IsOpen(); }, 60));
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    Steps(240);
    EXPECT_FALSE(Tutorials().IsSagaJourneyButtonTutorialActive()) << "shown once";
    // Shows the road directly, without the tile, so the info tutorial gets its usual chance to
    // start on a fresh opening and has only the stored Completed phase to stop it.
    road.Show(SagaJourneyPanelOpenData{});
    Steps(60);
    EXPECT_FALSE(Tutorials().IsSagaJourneyInfoTutorialActive()) << "the info tutorial is shown once";
}

}  // namespace
// The leaderboard tile stands in the left column; the card under it stays on screen whether the
// column stands low (the menu) or high (the level-completed screen).
TEST_F(MenuTutorialsE2ETest, TheLeaderboardIconTutorialsCardStaysInsideTheSafeAreaInBothStates) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    RemoteValues::DailyPuzzleData.IsActive = false;
    RemoteValues::LeaderboardData.IsActive = true;
    Data().UpdatePlayerConfig(Keys::LEADERBOARD_PLAYER_SCORE_KEY, 12);
    // These bounds are measured from the middle of the screen, so the card's corners are brought
    // into the same measure before they are compared.
    const engine::Rect safe = _app->GetDependencyInjector().GetDependency<SafeAreaService>()->GetSafeAreaBounds();
    for (const char* source : {"ingame_back_to_menu", "level_completed"}) {
        SCOPED_TRACE(source);
        // Set anew in both rounds, because the tap at the end of a round moves the step on to Info
        // and the next round's tutorial would be refused.
        Data().UpdatePlayerConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, static_cast<int>(LeaderboardTutorialStep::Icon));
        ASSERT_NO_FATAL_FAILURE(OpenMenu(source));
        // The level-completed screen starts the tutorial itself once its flow is over.
        ASSERT_TRUE(
            StepUntil([&] { return View().IsMenuState() ? MenuInteractive() : View().IsLevelWinAnimationComplete(); }, 60 * 90));
        // In the menu round this call is what starts the tutorial. In the level-completed round it
        // may already be running, and the call then changes nothing.
        Tutorials().TryStartLeaderboardIconTutorial();
        ASSERT_TRUE(StepUntil([&] { return Tutorials().IsSpotlightShown(MenuTutorialType::LeaderboardIcon); }, 300));
        Steps(30);
        engine::ui::Canvas::ForceUpdateCanvases();
        TutorialPopup* popup = nullptr;
        // Finds the popup by walking the scene's objects. If there were more than one, the last
        // one found would be measured.
        for (engine::GameObject* root : engine::Scene::GetRootObjects()) {
            for (TutorialPopup* found : root->GetComponentsInChildren<TutorialPopup>(false)) popup = found;
        }
        ASSERT_NE(popup, nullptr);
        // Screen pixels are canvas units here (the reference phone), measured from the middle.
        const auto corners = popup->GetTutorialPanel()->GetWorldCorners();
        // Without a canvas the camera stays null and is passed on as such to the conversion below.
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(popup->GetGameObject());
        const engine::ui::Camera* camera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
        const engine::Vector2 low = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 high = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        // Half the height is taken off to count from the middle: on a screen 2000 high, a corner
        // at 300 becomes -700 and is held against the safe area's lower bound. Half a unit of
        // slack absorbs rounding.
        const float middle = static_cast<float>(engine::Screen::Height()) * 0.5f;
        EXPECT_GE(low.y - middle, safe.YMin() - 0.5f) << "the card runs below the safe area";
        EXPECT_LE(high.y - middle, safe.YMax() + 0.5f) << "the card runs above the safe area";
        // Ends the tutorial the way a player would and lets its popup hide, so the next round
        // starts with no tutorial running and finds no leftover card.
        Tap(View().GetLeaderboardMenuView()->GetGameObject());
        Steps(60);
    }
}
}  // namespace menutest
