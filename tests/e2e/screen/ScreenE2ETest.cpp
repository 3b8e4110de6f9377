// What a player sees, checked on the draw list while the game plays headless through the real
// input path: tutorial cards, praise and the win ribbon keep the tiles and word rows they talk
// about in sight, effects stay the size of what they decorate, texts fit their boxes without
// breaking a word, and buttons answer. Run at the window's default size and at 9:16 and 9:21.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopup.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopup.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopup.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopup.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopup.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Interfaces/IQueueableController.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/TutorialArrow.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/BonusLevelService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/Expressions/ExpressionView.h"
#include "GameplayScope/UI/Expressions/HandGesturesView.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopup.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupController.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "GameplayScope/UI/InGamePanel/Views/DailyPuzzleProgressView.h"
#include "GameplayScope/UI/InGamePanel/Views/RewardedBoxView.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopup.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupController.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "LetterbreakPaths.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupController.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanel.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopup.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopup.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFullScreenPopupController.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterListItemView.h"
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterScrollView.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardInfoFullScreenPopup/LeaderboardInfoFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopup.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupController.h"
#include "MainMenuScope/UI/LeaderboardJoinPopup/LeaderboardJoinPopupOpenData.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanel.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardPanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardScrollView.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopup.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupController.h"
#include "MainMenuScope/UI/ProfilePopup/ProfilePopupOpenData.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopup.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupController.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopup.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyInfoFullScreenPopup/SagaJourneyInfoFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopup.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupController.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteRenderer.h"
#include "services/DebugPanel/DebugPanel.h"
#include "services/DebugPanel/DebugPanelOverlay.h"
#include "support/TestHttpServer.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/HostReplies.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/ScreenCheck.h"

namespace {

// A player at the given level with every tutorial on the way there done.
void StartAtLevelWithTheTutorialsBehind(int level) {
    namespace Keys = PlayerConfigKeyConstants;
    // Writes straight into the preference store under "c_" plus the key's number, the naming the
    // runs below share. It belongs in Boot's before hook: the store is open by then and the
    // loading scene is not built yet, so the game starts with these values instead of having them
    // changed under it.
    const auto set = [](int key, int value) { engine::io::Prefs::SetInt("c_" + std::to_string(key), value); };
    set(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 3);
    set(Keys::CURRENT_LEVEL_KEY, level);
    // These keys hold a phase, while the keys set to 3 around them hold a step number, so the two
    // groups take different values. The extra-word phase is missing from this list because Boot
    // has already written it before the hook runs.
    for (const int key : {Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY, Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY,
                          Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY,
                          Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY})
        set(key, 2);
    set(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3);
    set(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, 3);
}

using testsupport::DrawnItem;
using testsupport::FULL_SCREEN_EFFECTS;
using testsupport::ProtectedArea;
using testsupport::ScreenCheck;

// One window shape of the parameterised suite. The name ends up in the temporary directory, in the
// fault messages and in the GoogleTest case name, so it has to be unique and made of letters,
// digits and underscores.
struct WindowCase {
    const char* name;
    int width;
    int height;
};

// The window's default size (a 9:19.5 phone scaled to the desktop), and the short and tall phones.
constexpr WindowCase WINDOWS[] = {{"default", 426, 922}, {"nine_by_sixteen", 432, 768}, {"nine_by_twentyone", 396, 924}};

// Drives one whole game at a time and judges it by its draw list. A run calls Boot, steps frames
// with StepUntil until a state is reached, captures the screen and hands the faults to Report,
// which records each once per test. Runs over several languages stop the game and boot again
// inside one test, so the fault set, the seen cards and the counters below go on growing across
// those games.
class ScreenE2ETest : public ::testing::TestWithParam<WindowCase> {
protected:
    // The directory holds what one game writes and the remote_config.json some runs put there
    // before booting.
    void SetUp() override {
        // Window name plus process id keep the directories apart when the three window shapes, or
        // several test processes, run at the same time.
        _dir = std::filesystem::temp_directory_path() /
               ("letterbreak_screen_e2e_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
        // Process ids are reused, so a directory left by a run that died earlier could carry the
        // same name. Emptying it first keeps old preferences from turning a first launch into a
        // returning player's.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }

    // Ends the running game, as quitting would: its loop, its store and its scene.
    void StopGame() {
        // With no loop there is no game, so the call does nothing but clear the scene. That is why
        // the language loops can call it at the top of their first round, before anything was
        // booted.
        if (_loop != nullptr) {
            // The order matters: the loop shuts down while the store is still open, then the store
            // closes, and the loop goes before the backend it was constructed on. Releasing the
            // backend first would leave the loop standing on a destroyed object.
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
        }
        // Scene objects are held globally rather than by the fixture, so they are cleared here;
        // otherwise the next Boot would build its loading scene beside the old one and name
        // lookups could find objects of the previous game.
        engine::Scene::Clear();
    }

    void TearDown() override {
        // Dead ends gathered by the log sink turn into failures here, at the end of the run. A
        // test therefore goes on past the moment one was logged and still fails, with the logged
        // line as its message.
        for (const std::string& error : _errors) ADD_FAILURE() << "logged: " << error;
        StopGame();
        // The sink set in Boot captures this fixture, so it has to be taken away before the
        // fixture is destroyed. A later log line would otherwise call into a dead object.
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::Device::Reset();
        // Some runs force the network on or off. The setting is process-wide, so handing it an
        // empty optional ends the simulation before the next test in the same process.
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        testsupport::ResetProcessState();
        // Comes last, after StopGame has closed the store that was opened on this directory.
        std::filesystem::remove_all(_dir);
    }

    // First launch on a phone of the window's size. before runs once the store is open.
    void Boot(const std::function<void()>& before = {}) {
        // Puts the device and its store on this test's directory. It runs ahead of the before hook
        // so that whatever the hook writes, whether preferences or a device override such as the
        // Russian phone abroad, lands on top of the defaults set here and is not replaced by them.
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        TavrixLog::SetDisplayLoggingActive(true);
        // The sink does not fail the test on the spot. It copies matching lines into _errors,
        // which TearDown reads, since a log line may arrive deep inside a frame where an assertion
        // could not stop the test anyway.
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            // A request for a screen nobody registered, or a popup passed over without a word to
            // the player, is a dead end a player would hit.
            if (line.find("No popup is registered") != std::string_view::npos ||
                line.find("has no view and is skipped") != std::string_view::npos)
                _errors.emplace_back(line);
        });
        // The runs here leave the extra-word meter's step out of their flows; the first-levels
        // run takes it.
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::EXTRA_WORD_TUTORIAL_PHASE_KEY), 2);
        // Runs after the extra-word phase was written, so a run can overrule it: the first-levels
        // run writes 0 here to get that step back. Anything the game should find at start-up has
        // to be in place when this call returns.
        if (before) before();
        engine::platform::HeadlessConfig config;
        config.screenWidth = GetParam().width;
        config.screenHeight = GetParam().height;
        // The loop is constructed from the backend, so the backend comes first. StopGame undoes
        // the two in the opposite order.
        _backend = std::make_unique<engine::platform::HeadlessBackend>(config);
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        // Only builds the loading scene; no frame has been stepped when Boot returns. The caller
        // has to step the loop before a menu or a level can exist, which is why the runs go on
        // with a StepUntil.
        _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(_app, nullptr);
    }

    // Steps the game until a condition holds, asking before each frame, so a condition that is
    // already true costs no frame. With maxFrames 2 the order is ask, step, ask, step, ask. The
    // condition may do work of its own: several callers capture and check the screen inside it to
    // cover each frame of an animation.
    template <class F>
    bool StepUntil(F done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        // Asks once more, because the last pass of the loop ended with a step whose result has not
        // been looked at yet.
        return done();
    }
    // Steps a fixed count whatever happens, for entrances and pauses that offer no state to wait
    // for. Where such a state exists the runs use StepUntil, which does not depend on how long an
    // animation takes.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _loop->Step();
    }

    // The cast gives null unless the active scope is a level's, so a null answer means "not in a
    // level" as well as "no game". The scope changes with the scene; fetch it again after stepping
    // frames that may leave the level instead of keeping the pointer.
    GameplayScope* Gameplay() const { return _app != nullptr ? dynamic_cast<GameplayScope*>(_app->ActiveScope()) : nullptr; }
    MainMenuScope* Menu() const { return _app != nullptr ? dynamic_cast<MainMenuScope*>(_app->ActiveScope()) : nullptr; }
    // A scope alone is not enough. While the scene is still opening, or before the game manager
    // has started, the board exists but a drag would come too early, so all three conditions have
    // to hold.
    bool LevelRunning() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
    }
    // Says the menu is shown, not that it takes taps. Use MenuOffersPlay before tapping, since the
    // input lock may still be held by something running over a shown menu.
    bool MenuReady() const { return Menu() != nullptr && !_app->IsSceneOpening() && Menu()->IsShown(); }
    // The menu shows a way on that takes taps; a first launch's menu shows none, it opens level 1.
    bool MenuOffersPlay() const {
        // The null check on the play button comes last and needs the menu to exist, which
        // MenuReady has established by then; the order of these conditions guards the pointer.
        return MenuReady() && !InputLock::MainMenuInputLock().IsLocked() && Menu()->GetPlayOnButtonObject() != nullptr;
    }
    // What the menu opens by itself on a day's first visit with the shipped defaults (the day's
    // wheel past its first level, the ad-removal offer once an interstitial has been seen), closed
    // with their close buttons as a player would, until the menu takes taps with nothing over it.
    void ClosePopupsTheMenuOpensByItself(const std::string& where) {
        // The controllers are fetched once and asked again on each pass. Either popup may be
        // absent on a given run, so neither is required to appear; what is required is that the
        // menu ends up free.
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* wheel = ui->GetScreen<FortuneWheelPanelController>();
        auto* offer = ui->GetScreen<RemoveAdsPopupController>();
        auto* data = _app->GetOwnedDataScope();
        const auto settled = [&] { return !_app->IsSceneOpening() && !InputLock::MainMenuInputLock().IsLocked(); };
        // The wheel opens by itself some time after the menu shows, so a menu without popups may
        // merely be a menu whose wheel has not come yet. The wheel counts as dealt with when it is
        // not forced to show or when its stored date key is today's; without this test the helper
        // could return just before it opens.
        const auto wheelDone = [&] {
            return !RemoteValues::FortuneWheelData.ForceShow ||
                   data->GetFortuneWheelDateKey() == FortuneWheelPanelController::GetTodayDateKey(nullptr);
        };
        // Three rounds fit the longest expected course: the wheel closed in the first, the
        // ad-removal offer in the second, and the third finding the menu free and returning. A
        // menu that still has one of them open in the third round falls through to the failure
        // below.
        for (int i = 0; i < 3; ++i) {
            // Waits for either something to close or a menu that is really done. A popup has to be
            // settled too, because a tap sent while the scene opens or the menu lock is held would
            // be lost.
            ASSERT_TRUE(StepUntil([&] {
                return settled() &&
                       (wheel->IsOpen() || offer->IsOpen() || (MenuOffersPlay() && wheelDone() && !ui->IsAnyPopupOpen()));
            })) << where
                << ": the menu never settled";
            VorelButton* close = nullptr;
            // The state was reached with a popup open or with the menu free, so "neither open" can
            // only be the free menu, and that is the one successful way out of this helper.
            if (wheel->IsOpen()) {
                close = wheel->GetFortuneWheelPanel()->GetCloseButton();
            } else if (offer->IsOpen()) {
                close = offer->GetRemoveAdsPopup()->GetHideButton();
            } else {
                return;
            }
            // Goes through the real input path at the button's place on screen. A close button
            // that is covered or moved off the window therefore shows up as a popup that stays.
            Tap(ScreenPointOf(close->GetGameObject()));
            ASSERT_TRUE(StepUntil([&] { return !wheel->IsOpen() && !offer->IsOpen(); }, 300))
                << where << ": a popup the menu opened stayed after its close button";
        }
        FAIL() << where << ": the menu kept opening popups";
    }
    // Null outside a level. WinLevel calls it without a check because its loop has just found the
    // level's scope.
    TutorialManager* Tutorials() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr ? scope->GetDependencyInjector().GetDependency<TutorialManager>() : nullptr;
    }
    // Answers null unless the card is open and has its view, so callers can read null as "no card
    // shows" and use the view of a returned controller without another check.
    TutorialPopupController* TutorialCard() const {
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* popup = dynamic_cast<TutorialPopupController*>(ui->GetPopupController(TutorialPopupController::VIEW_NAME));
        return popup != nullptr && popup->IsOpen() && popup->GetTutorialPopup() != nullptr ? popup : nullptr;
    }

    // A named part lies wholly on the screen.
    void ExpectOnScreen(const std::string& where, const char* part, const ScreenCheck& screen) {
        // Bounds joins what is drawn under that name into one box. A part that drew nothing has no
        // valid box, and that is reported as a fault of its own with the listing, instead of
        // passing as "not outside the screen".
        const ProtectedArea area = ScreenCheck::Bounds(part, screen.UnderName(part));
        EXPECT_TRUE(area.box.valid) << where << ": " << part << " was not drawn\n" << screen.Listing();
        if (!area.box.valid) return;
        // One pixel of slack on each side allows for rounding: on the 426 wide window a right edge
        // at 426.8 passes and one at 427.5 fails. EXPECT rather than ASSERT lets the remaining
        // parts of the same screen be checked too.
        EXPECT_TRUE(area.box.left >= -1.0f && area.box.top >= -1.0f && area.box.right <= screen.Width() + 1.0f &&
                    area.box.bottom <= screen.Height() + 1.0f)
            << where << ": " << part << " " << area.box.ToString() << " leaves the screen";
    }
    void CheckWheel(const std::string& where) {
        // One capture serves the parts and the common rules, so both speak of the same frame even
        // while the wheel turns.
        const ScreenCheck screen = ScreenCheck::Capture();
        for (const char* part : {"Wheel", "Pointer", "SpinButton", "CloseButton", "HeaderText"}) {
            // The spin button may be missing without a fault, and is still held to the screen's
            // edges whenever it is drawn. The other parts have to be there at rest, while turning
            // and on the result.
            if (std::string(part) == "SpinButton" && screen.UnderName(part).empty()) continue;  // turning
            ExpectOnScreen(where, part, screen);
        }
        CheckCommon(where, screen);
    }
    // Answers null while there is no game or no controller, so it can be used inside a waiting
    // condition without further guards.
    LanguagePanelController* Languages() const {
        auto* ui = _app != nullptr ? _app->GetDependencyInjector().GetDependency<UIManager>() : nullptr;
        return ui != nullptr ? ui->GetScreen<LanguagePanelController>() : nullptr;
    }
    // A panel's card lies on the screen, and the frame keeps the common rules.
    void CheckPanel(const std::string& where, const char* cardName) {
        // The card is looked up by its object name, which differs from screen to screen ("Card",
        // "Base", or the popup's own name), so renaming such an object breaks the callers that
        // pass it. The common rules are checked even when the card is missing.
        const ScreenCheck screen = ScreenCheck::Capture();
        const ProtectedArea card = ScreenCheck::Bounds("card", screen.UnderName(cardName));
        EXPECT_TRUE(card.box.valid) << where << ": the card was not drawn\n" << screen.Listing();
        if (card.box.valid) {
            EXPECT_TRUE(card.box.left >= -1.0f && card.box.top >= -1.0f && card.box.right <= screen.Width() + 1.0f &&
                        card.box.bottom <= screen.Height() + 1.0f)
                << where << ": the card " << card.box.ToString() << " leaves the screen";
        }
        CheckCommon(where, screen);
    }

    // ---- what a player needs in sight ----

    static std::vector<ProtectedArea> Rows(const ScreenCheck& screen) { return screen.AreasOf<TargetWord>("word row"); }
    static std::vector<ProtectedArea> Tiles(const ScreenCheck& screen) {
        std::vector<ProtectedArea> tiles;
        for (ProtectedArea& tile : screen.AreasOf<WordLetterVisualController>("tile")) {
            // A tile on its way out (broken, flying) needs no touch.
            tiles.push_back(std::move(tile));
        }
        return tiles;
    }
    // The hand and the arrow are two types that do the same job on screen. Both get the name
    // "pointer", so a covered one reads the same in the fault text whichever kind the step uses.
    static std::vector<ProtectedArea> Pointers(const ScreenCheck& screen) {
        std::vector<ProtectedArea> pointers = screen.AreasOf<TutorialHand>("pointer");
        for (ProtectedArea& arrow : screen.AreasOf<TutorialArrow>("pointer")) pointers.push_back(std::move(arrow));
        return pointers;
    }
    static std::vector<ProtectedArea> Preview(const ScreenCheck& screen) { return screen.AreasOf<WordPreview>("word preview"); }
    // Puts several groups into one list so that a single Covering call can protect them together.
    // A group with nothing on screen simply adds nothing.
    static std::vector<ProtectedArea> Join(std::initializer_list<std::vector<ProtectedArea>> lists) {
        std::vector<ProtectedArea> all;
        for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
        return all;
    }

    // Records each fault once, with the frame's listing the first time.
    void Report(const std::string& where, const std::vector<std::string>& faults, const ScreenCheck& screen) {
        // Restarts with each call, so the long listing is printed with the first new fault of a
        // frame and not repeated for the others found in that frame.
        bool listed = false;
        for (const std::string& fault : faults) {
            // The text before the first '[' is the fault's identity. "a covers b [10, 20]" and,
            // one frame later, "a covers b [10, 21]" share the key "a covers b " and count once; a
            // text without a bracket is its own key. The place in where is not part of the key, so
            // a fault met in level 2 is not repeated for level 3 or for the next language of the
            // same test.
            if (!_reported.insert(fault.substr(0, fault.find('['))).second) continue;
            ADD_FAILURE() << GetParam().name << ", " << where << ": " << fault << (listed ? "" : "\n" + screen.Listing());
            listed = true;
        }
    }

    // The rules every frame keeps.
    void CheckCommon(const std::string& where, const ScreenCheck& screen) {
        // The shared exit of nearly every check in this class, so a rule added to EveryFrameFaults
        // reaches all the screens that pass through here without a change to the runs.
        Report(where, screen.EveryFrameFaults(FULL_SCREEN_EFFECTS), screen);
    }

    // The banner's strip belongs to the bottom bar: nothing a player must read lies under it.
    void CheckBannerBand(const std::string& where, const ScreenCheck& screen, const std::vector<ProtectedArea>& readable) {
        Report(where, screen.Covering("banner", screen.UnderName("StandInBanner"), readable), screen);
    }

    // A tutorial card once it has settled: it covers no tile, row, pointer or preview, and its
    // button stays clear of its text.
    void CheckTutorialCard(const std::string& where) {
        // The whole check works on this one frame, so the card, the tiles and the lifted parts are
        // compared where they stood together. Call it after the entrance has played; during it the
        // card is still on its way and its box says little.
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto card = screen.UnderName("TutorialPanel");
        ASSERT_FALSE(card.empty()) << where << ": the tutorial card was not drawn";
        Report(where,
               screen.Covering("tutorial card", card, Join({Tiles(screen), Rows(screen), Pointers(screen), Preview(screen)})),
               screen);
        // What a step lifts above the dimmed board (a booster, the extra-word meter) stays in its
        // bar, clear of the tiles and rows the step talks about.
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        // These three belong to the in-game panel and may not exist in a given level, hence the
        // null test. Parts that are there are checked whether or not the step lifted them, because
        // their bar should stay off the tiles and rows either way.
        for (engine::ui::RectTransform* lifted :
             {ui->GetBoosterViewRectTransform(BoosterType::Hint), ui->GetBoosterViewRectTransform(BoosterType::Firework),
              ui->GetExtraWordViewRectTransform()}) {
            if (lifted == nullptr) continue;
            engine::GameObject* owner = &lifted->GetGameObject();
            // Matches by the object's address and not by its name, so a second object with the
            // same name elsewhere in the scene cannot be mixed in.
            const auto drawn = screen.Under([owner](const engine::GameObject& object) { return &object == owner; });
            Report(where, screen.Covering(owner->Name(), drawn, Join({Tiles(screen), Rows(screen)})), screen);
        }
        // The text is the protected area and the button the thing that may cover it. Longer
        // languages push the text down towards the button, which is where the two would meet.
        const ProtectedArea text = ScreenCheck::Bounds("card text", screen.UnderName("TutorialText"));
        Report(where, screen.Covering("Got it button", screen.UnderName("GotItButton"), {text}), screen);
        std::vector<const DrawnItem*> content = screen.UnderName("TutorialText");
        for (const DrawnItem* item : screen.UnderName("GotItButton")) content.push_back(item);
        // Compares the card's box with the joint box of its text and button. The two are measured
        // as one content block, so the band looked at is what lies below the lower of them.
        Report(where,
               ScreenCheck::EmptyBottomBand("tutorial card", ScreenCheck::Bounds("tutorial card", card),
                                            ScreenCheck::Bounds("its text and button", content)),
               screen);
        CheckBannerBand(where, screen, {ScreenCheck::Bounds("tutorial card", card)});
        // The card keeps the level's title and coins in sight, and the side bars under them.
        std::vector<ProtectedArea> bars = {ScreenCheck::Bounds("top bar", screen.UnderName("TopPanel")),
                                           ScreenCheck::Bounds("bonus countdown", screen.UnderName("BonusLevelTimer"))};
        // The daily gems and the weekend box show only in some levels. Looking them up by their
        // view type yields an empty list elsewhere, so the same check fits each level.
        for (ProtectedArea& side : screen.AreasOf<DailyPuzzleProgressView>("daily gems")) bars.push_back(std::move(side));
        for (ProtectedArea& side : screen.AreasOf<RewardedBoxView>("weekend box")) bars.push_back(std::move(side));
        Report(where, screen.Covering("tutorial card", card, bars), screen);
        CheckCommon(where, screen);
        // Counts cards that were really drawn and checked, since the ASSERT above returns before
        // this line. The runs compare the count at their end, so a flow in which no card ever
        // appears cannot pass by having nothing to complain about.
        ++_cardsChecked;
    }

    // A praise or the win ribbon while it shows: the rows stay in sight, and during play the
    // tiles too.
    // restingRows: the rows where they stood when the level was won; a row that has left its
    // place (the win lets the rows fall) is no longer read.
    void CheckRibbon(const std::string& where, bool won, const std::vector<ProtectedArea>& restingRows = {}) {
        // Made to be polled: callers run it every few frames without knowing whether a ribbon
        // shows, and it returns without a fault or a count when none is drawn.
        const ScreenCheck screen = ScreenCheck::Capture();
        std::vector<const DrawnItem*> ribbon = screen.Under([](const engine::GameObject& object) {
            return object.GetComponent<ExpressionView>() != nullptr || object.GetComponent<HandGesturesView>() != nullptr;
        });
        if (ribbon.empty()) return;
        std::vector<ProtectedArea> rows;
        // During play each row is kept. After a win a row is kept if one of restingRows has its
        // name with top and height within 2 pixels: a row that rested at top 300 is still
        // protected at 301 and is let go at 305, once it falls. With won set and no resting rows
        // given, no row is protected.
        for (ProtectedArea& row : Rows(screen)) {
            const bool resting = std::any_of(restingRows.begin(), restingRows.end(), [&row](const ProtectedArea& rest) {
                return rest.name == row.name && std::abs(rest.box.top - row.box.top) < 2.0f &&
                       std::abs(rest.box.Height() - row.box.Height()) < 2.0f;
            });
            if (!won || resting) rows.push_back(std::move(row));
        }
        // Tiles count for praise because the player goes on swiping under it. After the win the
        // board has done its work, so the ribbon may lie over the tiles and just the rows at rest
        // are guarded.
        Report(where, screen.Covering(won ? "win ribbon" : "praise ribbon", ribbon, won ? rows : Join({rows, Tiles(screen)})),
               screen);
        // The level's title and coins stay in sight while it shows.
        Report(where,
               screen.Covering(won ? "win ribbon" : "praise ribbon", ribbon,
                               {ScreenCheck::Bounds("top bar", screen.UnderName("TopPanel"))}),
               screen);
        // The ribbon is itself something to read, so here it changes sides: it was the cover above
        // and is now the area the banner must leave free.
        CheckBannerBand(where, screen, {ScreenCheck::Bounds(won ? "win ribbon" : "praise ribbon", ribbon)});
        CheckCommon(where, screen);
        // Reached on frames where a ribbon was drawn, so one ribbon polled over several frames
        // raises it several times. The first-levels run asks just that it is above zero.
        ++_ribbonsChecked;
    }

    void CheckNotice(const std::string& where) {
        // Polled like CheckRibbon: with no notice on screen the call ends without a fault. When
        // one shows it must leave the preview, the rows and the tiles visible and must not be
        // dimmed itself, because a notice under the dim layer is there but cannot be read.
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto notice = screen.UnderName("NoThreeLetterNotification");
        if (notice.empty()) return;
        Report(where, screen.Covering("no-3-letter notice", notice, Join({Preview(screen), Rows(screen), Tiles(screen)})),
               screen);
        Report(where, screen.Dimmed("no-3-letter notice", notice), screen);
    }

    // Neighbouring answer slots of a row keep a visible gap between them.
    void CheckSlotGaps(const std::string& where) {
        // Works row by row: collect the boxes of the plates, sort them from left to right and
        // compare each with its neighbour. One fault per row is enough, so the inner loop stops at
        // the first gap that is too small.
        const ScreenCheck screen = ScreenCheck::Capture();
        std::vector<std::string> faults;
        for (TargetWord* row : engine::Scene::FindObjectsOfType<TargetWord>(false)) {
            std::vector<testsupport::ScreenBox> plates;
            for (TargetWordLetter* slot : row->GetGameObject().GetComponentsInChildren<TargetWordLetter>(false)) {
                // The draw list is matched by the component that drew the item. A slot may draw
                // more than its plate, such as a letter, and those boxes would give wrong edges.
                engine::Component* plate = slot->GetGameObject().GetComponent<engine::ui::SpriteRenderer>();
                for (const DrawnItem& item : screen.Items()) {
                    if (item.source == plate) plates.push_back(item.box);
                }
            }
            // Neither the child order nor the draw order is a promise about places on screen; the
            // neighbour comparison below needs the plates ordered by their left edge.
            std::sort(plates.begin(), plates.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
            for (size_t i = 1; i < plates.size(); ++i) {
                // What a window shows: edges land on whole pixels.
                const float gap = std::round(plates[i].left) - std::round(plates[i - 1].right);
                // Judged after rounding, since that is what the window shows. A left edge at 100.4
                // after a right edge at 99.6 gives 100 - 100 = 0 and fails although 0.8 lies
                // between them; 100.6 after 99.4 gives 101 - 99 = 2 and passes. The message prints
                // the unrounded distance, so it can read as a small positive number.
                if (gap < 1.0f) {
                    faults.push_back(fmt::format("answer slots of {} run together ({:.1f} px apart)",
                                                 ScreenCheck::PathOf(row->GetGameObject()),
                                                 plates[i].left - plates[i - 1].right));
                    break;
                }
            }
        }
        Report(where, faults, screen);
    }

    // The in-game panel's bars, side column and timer leave every word row and tile in sight.
    void CheckPanelKeepsOffTheBoard(const std::string& where) {
        // Takes the panel as one cover: everything drawn under its view name counts, including
        // bars and timers that appear in some levels only.
        const ScreenCheck screen = ScreenCheck::Capture();
        Report(where,
               screen.Covering("in-game panel", screen.UnderName(InGamePanel::VIEW_NAME), Join({Rows(screen), Tiles(screen)})),
               screen);
    }

    // The level's top bar runs across the window, as the menu's does, whatever the phone's shape.
    void CheckTopBarSpansTheWindow(const std::string& where) {
        const ScreenCheck screen = ScreenCheck::Capture();
        const ProtectedArea bar = ScreenCheck::Bounds("top bar", screen.UnderName("TopPanel"));
        // A level without a drawn top bar is passed over here; this check is about the bar's width
        // and not about its presence.
        if (!bar.box.valid) return;
        // A tenth of the width is left for margins: in the 426 pixel window the bar has to reach
        // 383.4 pixels. A bar laid out for one fixed phone shape would fall short in the wider
        // 9:16 window.
        if (bar.box.Width() < 0.9f * screen.Width()) {
            Report(where, {fmt::format("the top bar {} is narrower than the window", bar.box.ToString())}, screen);
        }
    }

    // ---- playing ----

    static engine::Vector2 ToScreen(engine::Vector3 world) {
        // For things that live in the world, such as the letters on the board, seen through the
        // main camera. Objects on a canvas go through ScreenPointOf, which asks the canvas for its
        // own camera.
        return engine::ui::RectTransformUtility::WorldToScreenPoint(engine::ui::Camera::Main(), world);
    }

    // Swipes a path of cells as a finger would. The path must not be empty, as its first and last
    // points are the press and the release, and the board should be unlocked and at rest: the
    // points are worked out once, before the press, and are not corrected if a tile moves during
    // the swipe.
    void Drag(GameplayScope& scope, const WordPath& path, const std::function<void()>& eachFrame = {}) {
        const GridManager& grid = scope.GetGridManager();
        std::vector<engine::Vector2> points;
        for (const Vorel2Int& cell : path) {
            WordLetter* letter = nullptr;
            // A cell without a letter means the caller's path no longer fits the board. Stopping
            // here keeps half a swipe from being sent.
            ASSERT_TRUE(grid.TryGetWordLetterAtCell(cell, letter));
            points.push_back(ToScreen(grid.GetLetterWorldPosition(*letter)));
        }
        // The events are queued, not played: NextFrame puts what follows into the next frame.
        // Three cells A, B, C become press at A, frame, move to B, frame, move to C, frame,
        // release at C, so the game sees each letter entered in a frame of its own.
        _backend->PointerDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            _backend->NextFrame();
            _backend->PointerMove(points[i]);
        }
        _backend->NextFrame();
        _backend->PointerUp(points.back());
        // Now the queued frames are played one step each. The limit of 200 ends the loop if the
        // queue does not drain, and eachFrame runs after each step, so the caller sees the frames
        // during the swipe and not only the one after it.
        for (int i = 0; i < 200 && _backend->PendingFrames() > 0; ++i) {
            _loop->Step();
            if (eachFrame) eachFrame();
        }
    }

    // A cell may exist without a letter, and a letter may still be registered while it is being
    // removed, so all three conditions are needed before a word through the cell counts as
    // playable. TryGetWordLetterAtCell fills letter, which is why it has to be evaluated first.
    static bool Live(const GridManager& grid, Vorel2Int cell) {
        WordLetter* letter = nullptr;
        return grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
    }

    // Picks the next word to swipe and the cells that spell it. An empty path means that nothing
    // is playable, and the callers assert on that. Ask again after each move, because a collected
    // word changes the board and makes earlier paths stale.
    static std::pair<std::u16string, WordPath> NextPlayableWord(GameplayScope& scope) {
        const GridManager& grid = scope.GetGridManager();
        const WordPathService& paths = scope.GetWordPathService();
        const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
        // While a tutorial forces a word, that word goes first, as the step is waiting for it. If
        // its letters cannot be found the search below still gets its turn.
        if (tutorial->IsForcedCollectionActive()) {
            std::vector<WordLetter*> letters;
            WordPath cells;
            if (grid.TryGetTutorialWordPathLetters(tutorial->AllowedWord(), letters)) {
                for (const WordLetter* letter : letters) cells.push_back(letter->Cell()->Index());
                return {tutorial->AllowedWord(), cells};
            }
        }
        const WordPathSearchResult* result = paths.CurrentResult();
        if (result == nullptr) return {};
        for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
            for (const WordPath& path : result->GetPaths(word)) {
                // A path from the search counts when it has cells, is not blocked and each of its
                // cells is live at this moment. The search result may hold several paths for one
                // word, so a dead first path does not rule the word out; the first one that passes
                // is taken.
                bool live = !path.empty() && !paths.IsPathBlocked(&path);
                for (const Vorel2Int& cell : path) live = live && Live(grid, cell);
                if (live) return {word, path};
            }
        }
        return {};
    }

    // A path over live tiles that spells the word, found by walking neighbours.
    static bool FindPath(const GridManager& grid, const std::u16string& word, WordPath& path) {
        // Depth-first search with backtracking, used for extra words, for which NextPlayableWord
        // gives no paths. On success path holds the cells in spelling order; on failure it is left
        // empty.
        const WordGrid* board = grid.Grid();
        std::function<bool(Vorel2Int, size_t)> walk = [&](Vorel2Int cell, size_t index) {
            WordLetter* letter = nullptr;
            // Neighbours are tried without a bounds check, so a start at column 0 asks for column
            // -1. This lookup has to turn such cells down, and with them holes and tiles that
            // cannot be used.
            if (!grid.TryGetWordLetterAtCell(cell, letter) || !letter->IsLive() || !letter->Cell()->IsActive()) return false;
            if (letter->Letter() != word[index]) return false;
            // Each tile may serve once in a word. Without this test a word with a letter that
            // comes back, as in A-N-A, could walk to the N and return to the same A.
            if (std::find(path.begin(), path.end(), cell) != path.end()) return false;
            path.push_back(cell);
            if (index + 1 == word.size()) return true;
            // Tries the four straight neighbours; diagonals do not count. The first branch that
            // completes the word wins, so the result is one valid path and not necessarily the one
            // a player would choose.
            for (const Vorel2Int step : {Vorel2Int{1, 0}, Vorel2Int{-1, 0}, Vorel2Int{0, 1}, Vorel2Int{0, -1}}) {
                if (walk({cell.X + step.X, cell.Y + step.Y}, index + 1)) return true;
            }
            // This cell led nowhere, so it leaves the path before the caller tries its next
            // neighbour; otherwise the dead end would stay in the path and block the cell for
            // other branches.
            path.pop_back();
            return false;
        };
        for (int y = 0; y < board->CellRows(); ++y) {
            for (int x = 0; x < board->CellColumns(); ++x) {
                // Each starting cell begins with an empty path, because the "already used" test
                // reads the same vector.
                path.clear();
                if (walk({x, y}, 0)) return true;
            }
        }
        path.clear();
        return false;
    }

    // Plays the tap to its end and returns; it does not wait for what the tap sets off. Follow it
    // with a StepUntil on the expected state.
    void Tap(engine::Vector2 point) {
        _backend->Tap(point);
        StepUntil([&] { return _backend->PendingFrames() == 0; }, 10);
    }
    static engine::Vector2 ScreenPointOf(engine::GameObject& object) {
        // The object must be part of the interface: the reference cast throws std::bad_cast when
        // its transform is not a RectTransform.
        auto& rect = dynamic_cast<engine::ui::RectTransform&>(object.GetTransform());
        // A layout changed in this frame may not have been applied yet. Bringing the canvases up
        // to date first makes the corners match what is drawn, so the tap does not aim at the old
        // place.
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = rect.GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (10, 20) and (50,
        // 40) give (30, 30). Taking the corners instead of the position keeps the point central
        // whatever the object's pivot is.
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f,
                                     (corners[0].z + corners[2].z) / 2.0f};
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
        return engine::ui::RectTransformUtility::WorldToScreenPoint(
            canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr, middle);
    }

    // Every tutorial card that shows is checked once it has settled, and dismissed when it waits
    // for its "Got it".
    void ReadTutorialCards(const std::string& where) {
        // Reads a chain of cards, four at most per call. It ends early when no card shows, when a
        // card waits for something other than its button, or when the same card comes up again,
        // and then hands back to the caller, who plays the next word.
        for (int i = 0; i < 4; ++i) {
            Steps(40);  // the card's entrance
            TutorialPopupController* card = TutorialCard();
            if (card == nullptr) return;
            const TutorialPopupOpenData* data = card->GetTutorialOpenData();
            // Step and word index are packed into one number, so step 3 with forced word 1 is 31.
            // Cards without data get -1, which no packed pair of non-negative values can give.
            const int step = data != nullptr ? static_cast<int>(data->Step) * 10 + data->ForcedWordIndex : -1;
            // The insert happens in each round; only its result is weighed with i. A card already
            // seen is checked again when it is the first of a call, since the board has changed
            // since the last move, but from the second round on a repeat means that the tap
            // brought nothing new, and the loop ends.
            if (!_cardsSeen.insert({where, step}).second && i > 0) return;
            CheckTutorialCard(fmt::format("{}, tutorial card {}", where, step));
            VorelButton* gotIt = card->GetTutorialPopup()->GetGotItButton();
            // This step has no button to press: the tap on the lifted meter is what ends it, so it
            // leaves here before the Got it handling below.
            if (data != nullptr && data->Step == TutorialPopupStep::ExtraWordInfo) {
                ASSERT_NO_FATAL_FAILURE(TapTheLiftedExtraWordMeter(where));
                return;
            }
            // Without an active Got it the card is waiting for its swipe. Returning leaves it
            // open, and the caller's next drag plays the forced word.
            if (gotIt == nullptr || !gotIt->GetGameObject().ActiveInHierarchy()) return;
            // Remembered before the tap, because afterwards the same controller may already carry
            // the data of the following step.
            const TutorialPopupStep before = data != nullptr ? data->Step : TutorialPopupStep::ForcedSwipeWord;
            Tap(ScreenPointOf(gotIt->GetGameObject()));
            // Got it ends its step: the card goes, or shows the step that follows.
            StepUntil(
                [&] {
                    TutorialPopupController* now = TutorialCard();
                    return now == nullptr || now->GetTutorialOpenData() == nullptr || now->GetTutorialOpenData()->Step != before;
                },
                120);
        }
    }

    // The extra-word step waits for a tap on the meter it lifted: the tap opens the words found,
    // whose close button leads back to the board.
    void TapTheLiftedExtraWordMeter(const std::string& where) {
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        engine::ui::RectTransform* meter = ui->GetExtraWordViewRectTransform();
        // A missing meter or popup would make the rest meaningless, so these stop the helper; the
        // caller wraps it to stop as well.
        ASSERT_NE(meter, nullptr);
        Tap(ScreenPointOf(meter->GetGameObject()));
        auto* popup = dynamic_cast<ExtraWordsPopupController*>(ui->GetPopupController(ExtraWordsPopupController::VIEW_NAME));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(StepUntil([&] { return popup->IsOpen(); }, 300)) << where << ": the meter's tap opened nothing";
        // Lets the entrance finish before the common rules judge the popup; half scaled in, its
        // texts and buttons are not yet at their size.
        Steps(40);
        CheckCommon(where + ", extra words", ScreenCheck::Capture());
        Tap(ScreenPointOf(popup->GetExtraWordsPopup()->GetHideButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !popup->IsOpen(); }, 300)) << where << ": the extra words stayed";
        // Set after the popup has opened and closed again, so the first-levels run can tell that
        // the step was passed in full and not merely shown.
        _extraWordStepSeen = true;
    }

    // Plays the level word by word, checking what shows on the way, until the menu is back.
    void WinLevel(int level) {
        // Plays one level from its start to the menu and needs a running level. Each round reads
        // the cards, waits for the board, and swipes one target word; then the win, the
        // level-completed screen and the popups after it are followed. Failed steps return from
        // here only, so calls are wrapped in ASSERT_NO_FATAL_FAILURE.
        const std::string where = fmt::format("level {}", level);
        bool extraPlayed = false;
        for (int played = 0; Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon(); ++played) {
            // A cap on the moves: a swipe that is accepted by nobody would leave the same word
            // playable for ever, and this turns that into a failure instead of an endless loop.
            ASSERT_LT(played, 20) << where << ": the level is not being won";
            ASSERT_NO_FATAL_FAILURE(ReadTutorialCards(where));
            // The board stays locked while an intro or a collection plays. A drag sent into the
            // lock would be ignored and counted as a move.
            ASSERT_TRUE(StepUntil([] { return !InputLock::GameplayInputLock().IsLocked(); }, 900)) << where << ": board locked";
            GameplayScope& scope = *Gameplay();
            CheckNotice(where + ", start");
            // Bars, slots and rows are at rest before the first move, so the layout checks that do
            // not depend on play run once per level here.
            if (played == 0) {
                CheckSlotGaps(where);
                CheckTopBarSpansTheWindow(where);
                CheckPanelKeepsOffTheBoard(where);
            }
            // Waits for a round without a forced word and without a card, since a tutorial step
            // expects its own word. The flag is set before trying, so a board without a findable
            // extra word is not searched again in later rounds.
            if (!extraPlayed && !Tutorials()->IsForcedCollectionActive() && TutorialCard() == nullptr) {
                extraPlayed = true;
                PlayExtraWord(scope, where);
            }
            const auto [word, path] = NextPlayableWord(scope);
            // An unfinished level with no playable target word is a failure in itself, and it also
            // keeps Drag from being called with an empty path.
            ASSERT_FALSE(path.empty()) << where << ": nothing playable";
            const std::string move = where + ", " + engine::text::Utf16ToUtf8(word);
            Drag(scope, path);
            WatchMove(move);
        }
        // The win: its ribbon, then the way back to the menu.
        const std::vector<ProtectedArea> restingRows = Rows(ScreenCheck::Capture());
        // Follows the win frame by frame until the menu is up. Every fourth frame is captured,
        // which is enough to meet a ribbon that stays for a while and keeps the run short. The
        // rows captured just before are the places CheckRibbon compares with.
        for (int i = 0; i < 600 && !MenuReady(); ++i) {
            _loop->Step();
            if (i % 4 == 0) {
                CheckRibbon(where + ", win", true, restingRows);
                const ScreenCheck screen = ScreenCheck::Capture();
                Report(where + ", win", screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
            }
        }
        // The loop above watches for 600 frames at most. A slower way back is not a fault yet, so
        // this waits on with the default limit before it gives up.
        ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << where << ": the won level never returned to the menu";
        // The level-completed screen's entrance keeps its titles on the screen; then the screen
        // once it has played.
        StepUntil(
            [&] {
                // The condition itself does the checking, so each frame of the entrance is
                // covered, including those in which titles fly in. Its result is not asserted: a
                // popup queued on this screen may keep the way on closed, and that is for
                // ReadChainPopups to handle.
                const ScreenCheck screen = ScreenCheck::Capture();
                Report(where + ", level-completed entrance", screen.OffScreenText(), screen);
                return MenuOffersPlay();
            },
            900);
        ASSERT_NO_FATAL_FAILURE(ReadChainPopups(where));
        CheckCommon(where + ", level-completed screen", ScreenCheck::Capture());
    }

    // The popups the level-completed screen queues (the rating question, the remove-ads offer):
    // each is checked once it has settled, then closed as a player would.
    void ReadChainPopups(const std::string& where) {
        // Closes the popups in the order in which they come. Each round waits for a popup or a
        // free menu; when neither known popup is open the chain has ended and the helper returns.
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        for (int i = 0; i < 4; ++i) {
            StepUntil([&] { return ui->IsAnyVisiblePopupOpen() || MenuOffersPlay(); }, 300);
            VorelButton* close = nullptr;
            std::string name;
            // The two controllers are looked at in turn, and the one that is open supplies both
            // the name for the messages and the button to press.
            if (auto* rateUs = ui->GetScreen<RateUsPopupController>(); rateUs->IsOpen()) {
                name = "rate us";
                close = rateUs->GetRateUsPopup()->GetHideButton();
            } else if (auto* offer = ui->GetScreen<RemoveAdsPopupController>(); offer->IsOpen()) {
                name = "remove ads";
                close = offer->GetRemoveAdsPopup()->GetHideButton();
            }
            if (close == nullptr) return;
            Steps(90);  // its entrance (and the stars' hint)
            CheckPanel(where + ", " + name + " after the level", "Base");
            Tap(ScreenPointOf(close->GetGameObject()));
            // Waits until no popup is visible at all, so the next round does not mistake the one
            // that is closing for a new one.
            ASSERT_TRUE(StepUntil([&] { return !ui->IsAnyVisiblePopupOpen(); }, 300)) << where << ": the " << name << " stayed";
            ++_chainPopupsChecked;
        }
    }

    // The frames after a move: praise, effects and notices.
    void WatchMove(const std::string& where) {
        // Watches at most 600 frames, and stops sooner if the level ends or if, after the first 90
        // frames, no collect lock is held any more. The minimum is needed because a praise can
        // start a little after the swipe, when a short move may already have released its locks.
        for (int i = 0; i < 600; ++i) {
            GameplayScope* scope = Gameplay();
            if (scope == nullptr || scope->GetGameManager().IsLevelWon()) return;
            if (scope->GetCollectManager().HeldCollectLockCount() == 0 && i > 90) return;
            _loop->Step();
            // Capturing is done on every third frame, the ribbon on every twelfth: frame 9 is
            // checked for effects and the notice, frame 12 for the ribbon too. Twelve has to stay
            // a multiple of three, as the frames between never reach that line.
            if (i % 3 != 0) continue;
            const ScreenCheck screen = ScreenCheck::Capture();
            Report(where, screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
            if (i % 12 == 0) CheckRibbon(where + ", praise", false);
            CheckNotice(where);
        }
    }

    // One extra word when the board holds one: its flight and its spark.
    void PlayExtraWord(GameplayScope& scope, const std::string& where) {
        // Does nothing when the level has no data or lists no extra words, so it can be tried on
        // any level.
        const LevelData* level = scope.GetGameManager().CurrentLevelData();
        if (level == nullptr || !level->ExtraWords.has_value()) return;
        for (const auto& extra : *level->ExtraWords) {
            WordPath path;
            // Extra words are tried in the level's order and those that cannot be spelled with the
            // live tiles now are skipped. The first that can is played, and the helper is done.
            if (!FindPath(scope.GetGridManager(), extra.Word, path)) continue;
            const std::string move = where + ", extra " + engine::text::Utf16ToUtf8(extra.Word);
            // The flight may begin while the swipe is still being released, so effects are checked
            // on the frames of the drag itself, and WatchMove takes over after it.
            Drag(scope, path, [&] {
                const ScreenCheck screen = ScreenCheck::Capture();
                Report(move, screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
            });
            WatchMove(move);
            return;
        }
    }

    // ---- the leaderboard's popups ----

    template <class Controller>
    Controller* OpenPopup(const char* viewName) const {
        // Gives the controller only while its popup is open. Null covers a missing game, an
        // unknown name, another controller type and a closed popup, so callers can use it directly
        // as a condition.
        if (_app == nullptr) return nullptr;
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* popup = ui != nullptr ? dynamic_cast<Controller*>(ui->GetPopupController(viewName)) : nullptr;
        return popup != nullptr && popup->IsOpen() ? popup : nullptr;
    }
    // Either popup may start the intro, so the runs wait for one or the other before calling
    // PassLeaderboardIntro.
    bool LeaderboardPopupOpen() const {
        return OpenPopup<ProfilePopupController>(ProfilePopupController::VIEW_NAME) != nullptr ||
               OpenPopup<LeaderboardJoinPopupController>(LeaderboardJoinPopupController::VIEW_NAME) != nullptr;
    }

    // The leaderboard tile's spotlight, shown once the player has a score: a tap on the tile ends it.
    bool LeaderboardIconSpotlight() const {
        // The controllers are asked for after the menu is known to be ready, which makes this
        // usable as a waiting condition while scenes change.
        if (!MenuReady()) return false;
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
        return panel != nullptr && panel->GetMenuTutorials().IsSpotlightShown(MenuTutorialType::LeaderboardIcon);
    }
    void TapLeaderboardTile() {
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        Tap(ScreenPointOf(ui->GetMainPanelController()->GetMainPanel()->GetLeaderboardMenuView()->GetGameObject()));
        // Waiting for the spotlight to go tells that the tap reached the tile. Without it the next
        // helper would look for the board while the tutorial still covers the menu.
        ASSERT_TRUE(StepUntil([&] { return !LeaderboardIconSpotlight(); }, 300)) << "the tile's tap did not end its spotlight";
    }

    // The board the tile's tutorial opens goes on with the info button's step: its tap, the
    // explanation closed once it has played, and the board hidden.
    void PassLeaderboardInfoTutorial(const std::string& where) {
        // Walks a fixed chain, tile, board, info step, explanation, and back to the menu, and
        // waits for each state before the next tap. The board must be opened by the tutorial: an
        // ordinary visit need not show the info step this waits for.
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* board = ui->GetScreen<LeaderboardPanelController>();
        auto* info = ui->GetScreen<LeaderboardInfoFullScreenPopupController>();
        ASSERT_TRUE(StepUntil([&] { return board->IsOpen(); }, 300)) << where << ": the tile's tutorial did not open the board";
        LeaderboardPanel& panel = *board->GetLeaderboardPanel();
        ASSERT_TRUE(StepUntil([&] { return panel.IsInfoTutorialCircleShown(); }, 300)) << where << ": no info step";
        Tap(ScreenPointOf(panel.GetInfoButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return info->IsOpen(); }, 300)) << where << ": the info button led nowhere";
        // The explanation opens before its close button does; a tap sent in between would find
        // nothing to press.
        ASSERT_TRUE(StepUntil([&] { return info->GetInfoPopup()->IsCloseButtonActive(); }, 300));
        Tap(ScreenPointOf(info->GetInfoPopup()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !info->IsOpen(); }, 300)) << where << ": the explanation stayed";
        Tap(ScreenPointOf(panel.GetHideButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !board->IsOpen(); }, 300)) << where << ": the board stayed";
    }

    // A dialog once its opening has settled: whole words, no silent button, and the buttons
    // clear of the texts.
    void CheckDialog(const std::string& where, const std::vector<std::string>& buttons, const std::vector<std::string>& texts) {
        // Looks at a dialog after a fixed pause, then protects the named texts from each named
        // button. The names are object names and have to be drawn: a missing one stops the check,
        // so a renamed object is noticed instead of silently dropping out.
        Steps(30);
        const ScreenCheck screen = ScreenCheck::Capture();
        std::vector<ProtectedArea> protectedTexts;
        for (const std::string& text : texts) {
            const auto drawn = screen.UnderName(text);
            ASSERT_FALSE(drawn.empty()) << where << ": " << text << " was not drawn\n" << screen.Listing();
            protectedTexts.push_back(ScreenCheck::Bounds(text, drawn));
        }
        for (const std::string& button : buttons) {
            const auto drawn = screen.UnderName(button);
            ASSERT_FALSE(drawn.empty()) << where << ": " << button << " was not drawn\n" << screen.Listing();
            Report(where, screen.Covering(button, drawn, protectedTexts), screen);
        }
        CheckCommon(where, screen);
        // Counted after the whole check. The intro adds two, one for the profile and one for the
        // join popup, which is the number the first-levels run expects at its end.
        ++_dialogsChecked;
    }

    // Finds a button whose label is missing or blank. A text of spaces alone counts as blank, as
    // find_first_not_of finds no other character in it.
    static void ExpectCaption(const std::string& where, VorelButton* button) {
        ASSERT_NE(button, nullptr) << where;
        const VorelText* caption = button->GetButtonText();
        EXPECT_TRUE(caption != nullptr && caption->GetText().find_first_not_of(' ') != std::string::npos)
            << where << ": " << button->GetGameObject().Name() << " has no caption";
    }

    // The leaderboard intro: the profile popup without a way out but save, then the join popup.
    void PassLeaderboardIntro(const std::string& where) {
        // Can be entered at either popup. With the profile open it saves, which leads on to the
        // join popup, and then goes through the second block; with just the join popup open it
        // starts there, as the language run uses it.
        if (auto* profile = OpenPopup<ProfilePopupController>(ProfilePopupController::VIEW_NAME)) {
            ASSERT_TRUE(profile->IsLeaderboardIntro()) << where << ": the profile opened outside the intro";
            ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", profile intro", {"SaveButton", "AvatarTab", "FrameTab"},
                                                {"Header", "NameInput", "Preview"}));
            ExpectCaption(where, profile->GetProfilePopup()->GetSaveButton());
            // Pressed through the button's own Click and not by a tap at its place: this helper is
            // about the flow and the look of the dialogs, and CheckDialog has already compared the
            // buttons' places.
            profile->GetProfilePopup()->GetSaveButton()->Click();
            ASSERT_TRUE(StepUntil(
                [&] { return OpenPopup<LeaderboardJoinPopupController>(LeaderboardJoinPopupController::VIEW_NAME) != nullptr; },
                300))
                << where << ": saving the intro led nowhere";
        }
        if (auto* join = OpenPopup<LeaderboardJoinPopupController>(LeaderboardJoinPopupController::VIEW_NAME)) {
            ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", join", {"JoinButton", "HideButton"}, {"Header", "Description"}));
            ExpectCaption(where, join->GetJoinPopup()->GetJoinButton());
            join->GetJoinPopup()->GetJoinButton()->Click();
            ASSERT_TRUE(StepUntil([&] { return !LeaderboardPopupOpen(); }, 300)) << where << ": the join popup stayed";
        }
    }

    // The wait is part of the helper, so a caller may use it as soon as the menu is on its way. It
    // returns once the tap is played, while the level is still to open.
    void TapPlay() {
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << "the menu's way on never took taps";
        Tap(ScreenPointOf(*Menu()->GetPlayOnButtonObject()));
    }

    // Root of one test's data. It outlives StopGame, so preferences written for one language are
    // still there when the next is booted, unless the run empties the directory itself.
    std::filesystem::path _dir;
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    // Not owned here: the loading scene built in Boot provides it, and each Boot sets it anew.
    ApplicationScope* _app = nullptr;
    // Filled by the log sink during play and turned into failures in TearDown.
    std::vector<std::string> _errors;
    // Keys of the faults already recorded, as cut by Report. It is not emptied between the games
    // of one test.
    std::set<std::string> _reported;
    // Pairs of place and packed step number, written by ReadTutorialCards to notice a card that
    // comes up again.
    std::set<std::pair<std::string, int>> _cardsSeen;
    // The counters from here on record that something was seen. The runs assert on them because
    // most checks find no fault when their subject is absent.
    int _cardsChecked = 0;
    int _dialogsChecked = 0;
    int _ribbonsChecked = 0;
    int _chainPopupsChecked = 0;
    bool _extraWordStepSeen = false;
};

// Looks at each frame from the first to the start of level 1, with its own loop in place of
// StepUntil, since a menu that flashes up for a single frame is the very thing it hunts for.
TEST_P(ScreenE2ETest, TheLoadingScreenHasItsBackgroundBarAndWholeWordsAndNoMenuShowsThrough) {
    Boot();
    bool sawLoading = false;
    for (int frame = 0; frame < 4000 && !LevelRunning(); ++frame) {
        _loop->Step();
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto loading = screen.UnderName("LoadingScreen");
        const auto menu = screen.Under([](const engine::GameObject& object) { return object.Name() == MainPanel::VIEW_NAME; });
        // Frames on which the loading screen is not drawn are left to the menu check below;
        // sawLoading makes sure at the end that there were others.
        if (!loading.empty()) {
            sawLoading = true;
            CheckCommon(fmt::format("loading frame {}", frame), screen);
            const ProtectedArea background = ScreenCheck::Bounds("background", screen.UnderName("LoadingBackground"));
            // The background has to cover 99 percent of the window: at 426 by 922 that is 388,844
            // of 392,772 square pixels. The small rest allows for edges that do not fall on whole
            // pixels.
            EXPECT_TRUE(background.box.valid && background.box.Area() >= 0.99f * screen.Width() * screen.Height())
                << "the loading screen has no background\n"
                << screen.Listing();
            // The first frames, 0 to 5, may show a bar without a fill, because there is no
            // progress to draw yet. From frame 6 on an empty bar is a fault.
            EXPECT_FALSE(screen.UnderName("LoadingBarFill").empty() && frame > 5) << "the loading bar draws no fill\n"
                                                                                  << screen.Listing();
        }
        // A first launch goes straight into level 1: the menu never shows on the way (drawn
        // behind the loading screen's background is out of sight).
        const ProtectedArea cover = ScreenCheck::Bounds("loading background", screen.UnderName("LoadingBackground"));
        bool menuSeen = false;
        for (const DrawnItem* item : menu) {
            // Out of sight takes three things: the loading background is drawn, it comes later in
            // the draw order than the menu's item, and it covers nearly the whole window. Such a
            // cover drawn before the item would lie behind it and hide nothing.
            const bool hidden =
                cover.box.valid && cover.drawnAt > item->index && cover.box.Area() >= 0.99f * screen.Width() * screen.Height();
            // Items that are almost transparent, with an alpha of 0.05 or less, do not count as
            // seen.
            menuSeen = menuSeen || (!hidden && item->maxAlpha > 0.05f);
        }
        EXPECT_FALSE(menuSeen) << "frame " << frame << ": the main menu shows before level 1\n" << screen.Listing();
        // One failure with its listing tells enough; going on would repeat it for each further
        // frame.
        if (menuSeen) break;
    }
    EXPECT_TRUE(sawLoading) << "the loading screen was never drawn";
    ASSERT_TRUE(LevelRunning());
    // The level may start in the frame in which the loading screen is being removed, so it gets
    // two frames to go.
    Steps(2);
    EXPECT_TRUE(ScreenCheck::Capture().UnderName("LoadingScreen").empty()) << "the loading screen stays over level 1";
}

// A single game played on through the first levels, the longest flow of the suite. It lets the
// tutorials, the leaderboard's intro and the popups after a level come in their natural order,
// where the other runs store them as done.
TEST_P(ScreenE2ETest, TheFirstLevelsKeepTheirTilesAndRowsInSight) {
    constexpr int LAST_LEVEL = 21;
    // The extra-word meter's step too: its popup is built.
    Boot([] { engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::EXTRA_WORD_TUTORIAL_PHASE_KEY), 0); });
    for (int level = 1; level <= LAST_LEVEL; ++level) {
        // Between two levels the menu can stop at four different places, and which one depends on
        // the level. Waiting for whichever comes first lets the same loop body serve them all.
        ASSERT_TRUE(StepUntil([&] {
            return LevelRunning() || LeaderboardPopupOpen() || LeaderboardIconSpotlight() || MenuOffersPlay();
        })) << "level "
            << level << ": no level and no way on\n"
            << ScreenCheck::Capture().Listing();
        // The order of these blocks follows the game: the intro's popups come first, saving and
        // joining may bring up the tile's spotlight, and the way on is free after that. Each block
        // is skipped when its state does not hold.
        if (LeaderboardPopupOpen()) {
            ASSERT_NO_FATAL_FAILURE(PassLeaderboardIntro(fmt::format("before level {}", level)));
            ASSERT_TRUE(StepUntil([&] { return LeaderboardIconSpotlight() || MenuOffersPlay(); }))
                << "level " << level << ": the menu stayed locked";
        }
        if (LeaderboardIconSpotlight()) {
            ASSERT_NO_FATAL_FAILURE(TapLeaderboardTile());
            ASSERT_NO_FATAL_FAILURE(PassLeaderboardInfoTutorial(fmt::format("before level {}", level)));
            ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << "level " << level << ": the menu stayed locked";
        }
        // On the first round the launch has led straight into level 1, so there is no play button
        // to tap.
        if (!LevelRunning()) {
            ASSERT_NO_FATAL_FAILURE(TapPlay());
        }
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "level " << level << " did not open";
        // Catches a level that is replayed or skipped. Without it the loop could pass by winning
        // the same level again and again.
        ASSERT_EQ(Gameplay()->CurrentLevelIndex(), level);
        ASSERT_NO_FATAL_FAILURE(WinLevel(level));
    }
    // From here on the counters are read, to show that the long run really met what it is meant to
    // check.
    EXPECT_GT(_cardsChecked, 5) << "the tutorial cards were not seen";
    EXPECT_TRUE(_extraWordStepSeen) << "the extra-word meter's step was not seen";
    EXPECT_GT(_ribbonsChecked, 0) << "no ribbon was seen";
    EXPECT_GT(_chainPopupsChecked, 0) << "the rating question after level 13 was not seen";
    // Two dialogs, the profile and the join popup, once each. Four would mean that the intro came
    // back before a later level, and zero that it did not show.
    EXPECT_EQ(_dialogsChecked, 2) << "the leaderboard intro was not seen once at its start level";
}

// A bonus level whose words fill the objective area up to the top bar: its countdown, the side
// bar and the bottom bar leave every row in sight once the intro has gone.
TEST_P(ScreenE2ETest, ABonusLevelsCountdownLeavesAFullObjectiveAreaInSight) {
    // The dash would open over the menu first; it has its own runs.
    ASSERT_TRUE(engine::io::Files::WriteAllText(_dir / "remote_config.json",
                                                R"({"daily_dash_data":{"is_active":false,"first_level":25,"rewards":[]}})"));
    // The stored level makes the menu's play button open this level directly, without winning the
    // levels before it.
    Boot([] { StartAtLevelWithTheTutorialsBehind(35); });  // a bonus level of six rows
    ASSERT_NO_FATAL_FAILURE(ClosePopupsTheMenuOpensByItself("bonus level"));
    ASSERT_NO_FATAL_FAILURE(TapPlay());
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the bonus level did not open";
    // Guards the choice of level: if the level list changes and 35 loses its timer, the run says
    // so instead of checking an ordinary level.
    ASSERT_TRUE(Gameplay()->GetDependencyInjector().GetDependency<BonusLevelService>()->IsTimerActive())
        << "level 35 is no bonus level";
    ASSERT_TRUE(StepUntil([] { return !InputLock::GameplayInputLock().IsLocked(); }, 900)) << "the intro kept the board";
    Steps(30);
    // The panel check below passes trivially when the countdown is not drawn, so its presence is
    // established first.
    ASSERT_FALSE(ScreenCheck::Capture().UnderName("BonusLevelTimer").empty()) << "no countdown shows";
    CheckPanelKeepsOffTheBoard("bonus level 35");
}

// A Russian phone bought abroad: the country's language differs from the device's. The first
// launch asks in the language panel, whose texts fit, and then opens level 1 in Russian, whose
// cards keep their button off their text.
TEST_P(ScreenE2ETest, AFirstLaunchOnARussianPhoneAbroadAsksTheLanguageAndReachesLevelOneInRussian) {
    // The device is replaced inside the hook, after Boot has prepared the default one and before
    // the loading scene is built. Starting from a copy of the current record leaves its other
    // fields as they were.
    Boot([] {
        engine::DeviceRecord device = engine::Device::Current();
        device.language = "Russian";
        device.languageCode = "ru";
        device.country = "US";
        engine::Device::Override(device);
    });
    // The panel is waited for together with the end of the scene's opening, since a tap on its
    // button during the opening would be lost.
    ASSERT_TRUE(StepUntil([&] { return Languages() != nullptr && Languages()->IsOpen() && !_app->IsSceneOpening(); }))
        << "the first launch did not ask for the language";
    Steps(5);
    CheckPanel("first-launch language panel", "Card");
    LanguagePanel& panel = *Languages()->GetLanguagePanel();
    // Nothing has been tapped yet, so this is the panel's own suggestion: the device's language
    // and not that of the country.
    EXPECT_EQ(panel.PendingSelectedLanguage(), SystemLanguage::Russian);
    // Applying without choosing takes that suggestion over. The two checks after the level has
    // opened tell apart a language that is merely active from one that was stored as the player's
    // choice.
    Tap(ScreenPointOf(panel.GetApplyButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the first launch stopped before level 1";
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), SystemLanguage::Russian);
    EXPECT_TRUE(LocalizationSystem::HasUserSelectedLanguage()) << "no language was stored";
    ASSERT_NE(Tutorials(), nullptr);
    for (int level = 1; level <= 2; ++level) {
        // The first round is already in level 1 and skips this; the second comes from the menu to
        // which WinLevel has returned.
        if (MenuReady()) {
            ASSERT_NO_FATAL_FAILURE(TapPlay());
        }
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "level " << level << " did not open";
        ASSERT_NO_FATAL_FAILURE(WinLevel(level));
    }
    EXPECT_GT(_cardsChecked, 1);
}

// The leaderboard's own screens in the languages with the longest words: the race panel with the
// player's pinned card and its explanation, the season reward (closed box, then opened), the
// profile on both tabs and the join popup.
TEST_P(ScreenE2ETest, TheLeaderboardScreensKeepTheirWordsWholeAndTheirButtonsClearInFourLanguages) {
    // The clock stands still until the test moves it, so the season's time left is the same in
    // each run. The clock is declared before the scope that installs it and is therefore destroyed
    // after it.
    engine::ManualClock clock;
    clock.SetLocal({2027, 2, 10, 8, 0, 0, 0});
    engine::ScopedClock scopedClock(clock);
    Boot([] {
        namespace Keys = PlayerConfigKeyConstants;
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::LEADERBOARD_TUTORIAL_STEP_KEY), 3);
        // The daily tile's spotlight would stand over these screens; it has its own runs.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY), 3);
        // The race needs a connection. It is simulated before the game is built, and the
        // connection check further down makes the manager take notice.
        engine::net::NetworkStatus::SetSimulated(true);
    });
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "start-up did not open the menu";
    auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
    auto* rewards = _app->GetDependencyInjector().GetDependency<LeaderboardRewardService>();
    auto* leaderboard = _app->GetDependencyInjector().GetDependency<LeaderboardManager>();
    auto* connectivity = _app->GetDependencyInjector().GetDependency<ConnectivityManager>();
    auto* reward = ui->GetScreen<LeaderboardRewardFullScreenPopupController>();
    auto* board = ui->GetScreen<LeaderboardPanelController>();
    auto* info = ui->GetScreen<LeaderboardInfoFullScreenPopupController>();
    ASSERT_TRUE(ui != nullptr && rewards != nullptr && reward != nullptr && board != nullptr && info != nullptr);
    // A season twelve hours in, the player twentieth: the pinned card sits at the list's foot.
    // The daily tile stays away: its calendar is checked with its own screens.
    RemoteValues::DailyPuzzleData.IsActive = false;
    // So do the menu's own offers, which a return to the menu would push between these screens.
    RemoteValues::FortuneWheelData.ForceShow = false;
    RemoteValues::RemoveAdsForceShow = false;
    RemoteValues::DailyDashData.IsActive = false;
    RemoteValues::WeekendEventData.IsActive = false;
    // Changed on the running game, after the menu is up, and not through the stored preferences,
    // so the menu has already opened as for the lower level.
    _app->GetOwnedDataScope()->SetCurrentLevel(40);
    // The connection state is not there by itself: it has to be asked for and takes some frames to
    // arrive.
    connectivity->RequestConnectionCheck();
    ASSERT_TRUE(StepUntil([&] { return connectivity->IsConnected(); }, 600));
    // A first score enters the player into the race, and the clock is then moved twelve hours on,
    // from 08:00 to 20:00 of the same day, so that the other entries are read as they stand later
    // in the season.
    leaderboard->AddPlayerScore(10);
    clock.AdvanceSeconds(12 * 3600.0);
    std::vector<LeaderboardEntry> others = leaderboard->GetLeaderboardList();
    // The score for rank 20 is worked out from the others alone. Left in the list, the player's
    // own old entry would take a place and shift the rank by one.
    std::erase_if(others, [](const LeaderboardEntry& entry) { return entry.IsPlayer; });
    leaderboard->SetPlayerScore(LeaderboardManager::DebugScoreForRank(others, 20));
    // The season settled below uses the same 1 and 900 as the first entry here, so the result
    // shown and the podium agree.
    const std::vector<LeaderboardEntry> podium = {
        {1, "Anneliese", 900, 2, 100, 1, true}, {2, "Bartholomew", 700, 4, 1, 0, false}, {3, "Tomek", 650, 1, 0, 0, false}};
    // Unlike most language runs this one stays in a single game and switches the language live.
    // Each round must therefore end with its popups closed and the menu back, or the next would
    // open over them.
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish, SystemLanguage::Russian}) {
        LocalizationSystem::SetSelectedLanguage(language);
        const std::string where = LocalizationSystem::ToLanguageName(language);

        // The menu's own state is asked for besides MenuReady, because popups and panels of the
        // previous round may still be leaving while the scene is already ready.
        ASSERT_TRUE(StepUntil([&] { return MenuReady() && ui->IsMainPanelMenuState() && !ui->IsAnyPopupOpen(); }, 600)) << where;
        ui->GetMainPanelController()->ShowLeaderboardPanel();
        ASSERT_TRUE(StepUntil([&] { return board->IsOpen(); }, 300)) << where << ": the race panel never opened";
        LeaderboardPanel& panel = *board->GetLeaderboardPanel();
        ASSERT_TRUE(StepUntil(
            [&] {
                // Checked on each frame of the opening: texts that are scaled or moved in can
                // overflow their boxes for a moment, which a look at the end would miss.
                CheckCommon(where + ", race panel opening", ScreenCheck::Capture());
                return !panel.IsShowAnimationPending() && !panel.IsShowAnimationRunning();
            },
            300));
        // The player was put on rank 20 so that the own card does not fit into the first stretch
        // of the list and has to be pinned.
        EXPECT_TRUE(panel.GetScrollView()->IsStickyPlayerCardPinned()) << where << ": the player's card is not pinned";
        ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", race panel", {"ContinueButton", "HideButton", "InfoButton"},
                                            {"Title", "Timer", "TopThree", "StickyPlayerCard"}));
        ExpectCaption(where, panel.GetContinueButton());
        // The ranking scrolled by a finger, both ways: the cells it recycles drawn again.
        for (const float direction : {1.0f, -1.0f}) {
            const float x = static_cast<float>(GetParam().width) / 2.0f;
            const float middle = static_cast<float>(GetParam().height) / 2.0f;
            const float reach = static_cast<float>(GetParam().height) / 6.0f * direction;
            // A finger drag through the middle of the list. With a height of 922 the middle is 461
            // and the reach 153.7: the first pass goes from 307.3 down to 614.7, the second, with
            // the sign turned, back up. The second pass also brings back cells that the first one
            // sent out of view.
            _backend->Drag({x, middle - reach}, {x, middle + reach}, 8);
            StepUntil([&] { return _backend->PendingFrames() == 0; }, 60);
            Steps(20);
            CheckCommon(where + ", race panel scrolled", ScreenCheck::Capture());
        }
        // Opened by a direct Click; the button's place and its distance from the texts were judged
        // by the dialog check above.
        panel.GetInfoButton()->Click();
        ASSERT_TRUE(StepUntil([&] { return info->IsOpen(); }, 300)) << where << ": the explanation never opened";
        LeaderboardInfoFullScreenPopup& explanation = *info->GetInfoPopup();
        ASSERT_TRUE(StepUntil([&] { return explanation.IsCloseButtonActive(); }, 300));
        // No buttons are named: this screen is left by a tap, so the check is about its texts and
        // the common rules.
        ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", race explanation", {},
                                            {"Header", "Description1", "Description2", "Description3", "TapToContinue"}));
        explanation.GetCloseButton()->Click();
        ASSERT_TRUE(StepUntil([&] { return !info->IsOpen(); }, 300)) << where;
        panel.GetHideButton()->Click();
        ASSERT_TRUE(StepUntil([&] { return !board->IsOpen() && MenuReady() && ui->IsMainPanelMenuState(); }, 300)) << where;

        // Settling the season comes before the popup is shown, because the popup presents the
        // outcome that the service holds. It is done again for each language, as the claim at the
        // end of a round uses the reward up.
        rewards->SettleSeason(1, 900, podium);
        ui->ShowLeaderboardRewardFullScreenPopup(LeaderboardRewardFullScreenPopupOpenData{});
        ASSERT_TRUE(StepUntil([&] { return reward->IsOpen(); }, 300)) << where;
        VorelPressEffectButton* collect = reward->GetRewardPopup()->GetCollectButton();
        // One button serves twice: the first press opens the box, the second claims what is in it.
        // It is there before it can be pressed, so the wait is for it to become interactable.
        ASSERT_TRUE(StepUntil([&] { return collect->IsInteractable(); }, 600)) << where << ": the claim button never came";
        ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", reward box closed", {"CollectButton"}, {"Header", "Title", "Podium"}));
        ExpectCaption(where, collect);
        collect->Click();
        // Tells the two presses apart. Without this wait the second press could fall into the
        // opening and the popup would stay.
        ASSERT_TRUE(StepUntil([&] { return reward->IsAwaitingClaim(); }, 300)) << where;
        ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", reward box open", {"CollectButton"},
                                            {"Title", "RewardBox", "CoinReward", "HintReward", "FireworkReward"}));
        {
            // Once they have landed.
            ASSERT_TRUE(StepUntil([&] { return !reward->GetRewardPopup()->IsOpenSequenceRunning(); }, 300)) << where;
            Steps(2);
            const ScreenCheck screen = ScreenCheck::Capture();
            std::vector<ProtectedArea> amounts;
            for (const char* name : {"CoinReward", "HintReward", "FireworkReward"}) {
                // The three amounts are objects of the same name, "Amount", so each is picked out
                // by its parent's name as well. Looking for "Amount" alone would join all three
                // into one box, and a ragged row could not be seen.
                amounts.push_back(ScreenCheck::Bounds(name, screen.Under([name](const engine::GameObject& object) {
                    return object.Name() == "Amount" && object.Parent() != nullptr && object.Parent()->Name() == name;
                })));
            }
            Report(where + ", reward box open", ScreenCheck::RaggedRow("reward amounts", amounts), screen);
        }
        // The second press: the reward is claimed and the popup closes.
        collect->Click();
        ASSERT_TRUE(StepUntil([&] { return !reward->IsOpen(); }, 300)) << where;

        ProfilePopupOpenData profileData;
        profileData.Source = "MainPanelController";
        // Opened from the menu and not as the leaderboard's intro, so this time a HideButton is
        // among the buttons that have to be drawn.
        ui->ShowProfilePopup(profileData);
        ASSERT_TRUE(
            StepUntil([&] { return OpenPopup<ProfilePopupController>(ProfilePopupController::VIEW_NAME) != nullptr; }, 300))
            << where;
        auto* profile = OpenPopup<ProfilePopupController>(ProfilePopupController::VIEW_NAME);
        ASSERT_NO_FATAL_FAILURE(CheckDialog(where + ", profile avatars", {"SaveButton", "HideButton", "AvatarTab", "FrameTab"},
                                            {"Header", "NameInput", "Preview", "AvatarsPanel"}));
        // The tab is switched through the controller, and the second check names the headings of
        // the frames, which proves that the other tab's content is the one on screen.
        profile->ShowFrameTab();
        ASSERT_NO_FATAL_FAILURE(
            CheckDialog(where + ", profile frames", {"SaveButton", "HideButton", "AvatarTab", "FrameTab"},
                        {"Header", "NameInput", "Preview", "LeaderboardFrameHeading", "ClassicFrameHeading"}));
        profile->GetProfilePopup()->GetHideButton()->Click();
        ASSERT_TRUE(StepUntil([&] { return !LeaderboardPopupOpen(); }, 300)) << where;

        ui->ShowLeaderboardJoinPopup(LeaderboardJoinPopupOpenData{});
        ASSERT_TRUE(StepUntil([&] { return LeaderboardPopupOpen(); }, 300)) << where;
        // With only the join popup open, the helper skips its profile part and presses Join, which
        // also closes the popup for the next round.
        ASSERT_NO_FATAL_FAILURE(PassLeaderboardIntro(where));
    }
}

// The wheel at rest, turning and on its result, and the daily result page, in the four
// longest-reading languages: whole words that fit, every button with something to do, the
// wheel and the page on the screen.
TEST_P(ScreenE2ETest, TheWheelAndTheDailyResultFitInEveryLanguageChecked) {
    // Each language gets a game of its own on the same directory, so that all texts are built in
    // that language from the start and the wheel can open itself anew.
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        StopGame();
        // The preferences of the previous round are still in the directory. Writing the wheel's
        // date back to 0 is what makes it open again; with today's key in place the second
        // language would wait for it in vain.
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 10);
            // Each language's run is the wheel's first show of a day.
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY), 0);
        });
        // Returns the controller while the wheel is open and the scene has settled, else null, so
        // the same lambda serves as the waiting condition and as the way to the controller.
        auto wheelOpen = [this] {
            auto* ui = _app != nullptr ? _app->GetDependencyInjector().GetDependency<UIManager>() : nullptr;
            auto* wheel = ui != nullptr ? ui->GetScreen<FortuneWheelPanelController>() : nullptr;
            return wheel != nullptr && wheel->IsOpen() && !_app->IsSceneOpening() ? wheel : nullptr;
        };
        // Past the wheel's first level the menu opens it by itself once a day.
        ASSERT_TRUE(StepUntil([&] { return wheelOpen() != nullptr; })) << name << ": the wheel did not open itself";
        FortuneWheelPanelController& wheel = *wheelOpen();
        Steps(30);
        CheckWheel(name + " wheel");
        Tap(ScreenPointOf(wheel.GetFortuneWheelPanel()->GetSpinButton()->GetGameObject()));
        // The spin is followed by its states, animating, collecting, input free, and the checks
        // sit between them. The fixed pauses only choose the moment within a state.
        ASSERT_TRUE(StepUntil([&] { return wheel.GetFortuneWheelPanel()->IsSpinAnimating(); }, 60)) << name << ": no spin";
        Steps(60);
        CheckWheel(name + " wheel turning");
        ASSERT_TRUE(StepUntil([&] { return wheel.GetFortuneWheelPanel()->IsCollecting(); }, 900)) << name << ": no landing";
        Steps(100);
        CheckWheel(name + " wheel result");
        // The result is shown while the wheel still holds its input. A tap on the close button
        // before the release would be swallowed and the wheel would stay open.
        ASSERT_TRUE(StepUntil([&] { return !wheel.GetFortuneWheelPanel()->IsSpinInputLocked(); }, 600));
        Tap(ScreenPointOf(wheel.GetFortuneWheelPanel()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !wheel.IsOpen(); }, 120)) << name << ": the wheel did not close";

        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        // Values for a page that is full but plausible: five flags with four set agree with 4
        // earned of at most 5 gems, so the page is not checked on a state in which its own numbers
        // contradict each other.
        DailyPuzzleCompletedPanelOpenData data;
        data.GamesPlayed = 12;
        data.DiamondCount = 31;
        data.EarnedGemCount = 4;
        data.MaxGemCount = 5;
        data.GemEarnedFlagsInOrder = {true, true, false, true, true};
        data.CurrentStreak = 3;
        data.MaxStreak = 9;
        ASSERT_TRUE(StepUntil([&] { return !InputLock::MainMenuInputLock().IsLocked(); }, 300));
        // The page is opened from the callback that runs when the main panel has gone, so the two
        // do not lie over each other. The callback takes the data by value, as it may run in a
        // later frame.
        ui->HideMainPanel([ui, data] { ui->ShowDailyPuzzleCompletedPanel(data); });
        auto* result = ui->GetScreen<DailyPuzzleCompletedPanelController>();
        ASSERT_TRUE(StepUntil([&] { return result->IsOpen(); }, 120)) << name << ": the result page did not open";
        // The page brings its panels in one after another; the long pause lets the last of them
        // arrive before each is looked for by name.
        Steps(150);
        const ScreenCheck screen = ScreenCheck::Capture();
        for (const char* part : {"DescriptionPanel", "StatsPanel", "ResultPanel", "ProgressPanel", "SharePanel", "ButtonPanel"}) {
            ExpectOnScreen(name + " daily result", part, screen);
        }
        CheckCommon(name + " daily result", screen);
        Tap(ScreenPointOf(result->GetDailyPuzzleCompletedPanel()->GetContinueButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !result->IsOpen(); }, 120)) << name << ": continue did not close the page";
    }
}

// A player's first daily puzzle in the four longest-reading languages: its cards (the swipe, the
// gem) keep the board, the rows and the gem counter beside them in sight.
TEST_P(ScreenE2ETest, TheFirstDailyPuzzlesCardsKeepTheGemCounterInSightInEveryLanguageChecked) {
    // Needs a player who has passed the daily puzzle's start level, 10 in the configuration
    // written below, but has not seen its tutorial. The wheel is switched off in the same file, as
    // it would open over the tile's spotlight.
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish, SystemLanguage::Russian}) {
        const std::string name = LocalizationSystem::ToLanguageName(language) + " first daily puzzle";
        StopGame();
        ASSERT_TRUE(engine::io::Files::WriteAllText(
            _dir / "remote_config.json",
            R"({"daily_puzzle_data":{"is_active":true,"start_level":10,"progress_bar_reward":40,"progress_bar_objectives":[50]},)"
            R"("fortune_wheel_data":{"is_active":false,"start_level":5,"force_show":false}})"));
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            // The helper marks the daily tutorial as done along with the others, so the line after
            // it has to set that one back to 0. In the other order the spotlight would not come.
            StartAtLevelWithTheTutorialsBehind(12);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::DAILY_PUZZLE_TUTORIAL_STEP_KEY), 0);
        });
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        ASSERT_TRUE(StepUntil([&] {
            // The panel is asked for when the menu is ready and not before, and the spotlight test
            // is skipped while it is null.
            MainPanelController* panel = MenuReady() ? ui->GetMainPanelController() : nullptr;
            return panel != nullptr && panel->GetMenuTutorials().IsSpotlightShown(MenuTutorialType::DailyPuzzleButton);
        })) << name
            << ": the daily tile's spotlight never showed";
        Steps(60);
        DailyPuzzleMenuView* tile = ui->GetMainPanelController()->GetMainPanel()->GetDailyPuzzleMenuView();
        ASSERT_NE(tile, nullptr);
        Tap(ScreenPointOf(tile->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << name << ": the tile opened no puzzle";
        // The counter runs on over the languages. Taking its value here lets the check at the end
        // count this language's cards alone.
        const int before = _cardsChecked;
        // Four moves are enough to meet both cards, and the puzzle need not be won. The loop also
        // ends if it is won sooner.
        for (int move = 0; move < 4 && Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon(); ++move) {
            ASSERT_NO_FATAL_FAILURE(ReadTutorialCards(name));
            // Each round plays one word after the cards are read, since the gem's card comes up in
            // the course of play and not at the start.
            ASSERT_TRUE(StepUntil([] { return !InputLock::GameplayInputLock().IsLocked(); }, 900)) << name << ": board locked";
            const auto [word, path] = NextPlayableWord(*Gameplay());
            ASSERT_FALSE(path.empty()) << name << ": nothing playable";
            Drag(*Gameplay(), path);
            Steps(60);
        }
        EXPECT_GE(_cardsChecked - before, 2) << name << ": the swipe and gem cards were not both seen";
    }
}

// The in-game settings card in the four longest-reading languages: the house card with its
// title on the header band, whole words that fit, every button with something to do.
TEST_P(ScreenE2ETest, TheInGameSettingsCardFitsInEveryLanguageChecked) {
    // Level 3 is used as an ordinary level without its tutorials, so no card stands between the
    // player and the settings button.
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish, SystemLanguage::Russian}) {
        const std::string name = LocalizationSystem::ToLanguageName(language) + " in-game settings";
        StopGame();
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            StartAtLevelWithTheTutorialsBehind(3);
        });
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        // A returning player lands in the menu and has to tap on; a launch that leads into the
        // level directly skips this.
        if (!LevelRunning()) {
            ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
            ASSERT_NO_FATAL_FAILURE(TapPlay());
        }
        // A running level is not enough: the panel may still be sliding in, and the tap would aim
        // at where the button is on its way.
        ASSERT_TRUE(StepUntil([&] { return LevelRunning() && ui->IsInGamePanelStable(); })) << name << ": no level";
        Tap(ScreenPointOf(ui->GetInGamePanelController()->GetInGamePanel()->GetSettingsButton()->GetGameObject()));
        InGameSettingsPopupController* settings = ui->GetInGameSettingsPopupController();
        ASSERT_TRUE(StepUntil([&] { return settings->IsOpen(); }, 120)) << name << ": the settings did not open";
        Steps(40);
        CheckPanel(name, "Base");
        const ScreenCheck screen = ScreenCheck::Capture();
        // CheckPanel has taken its own capture, but no frame was stepped in between, so this one
        // shows the same picture. The title is measured against the header band because a longer
        // title may wrap or slide off it.
        Report(name, screen.TitleOffTheHeaderBand("the in-game settings", screen.UnderName("Header")), screen);
        auto* view = dynamic_cast<InGameSettingsPopup*>(settings->GetPopup());
        ASSERT_NE(view, nullptr);
        Tap(ScreenPointOf(view->GetHideButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !settings->IsOpen(); }, 120)) << name << ": its close button did not close it";
    }
}

// The settings, the language panel and its list of every language in the four longest-reading
// languages: whole words that fit, every button with something to do, the card on the screen.
TEST_P(ScreenE2ETest, TheSettingsAndLanguagePanelsFitInEveryLanguageChecked) {
    // Goes through three screens that open out of one another, settings, language panel and list
    // of languages, each checked before the next is opened from it.
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        StopGame();
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
        });
        // The menu has to take taps before the settings are opened, as the tap on their button
        // goes through the same input lock as the way on.
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* settings = ui->GetScreen<SettingsPanelController>();
        Tap(ScreenPointOf(ui->GetMainPanelController()->GetMainPanel()->GetSettingsButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return settings->IsShown(); }, 60)) << name << ": the settings did not open";
        Steps(5);
        CheckPanel(name + " settings", "Card");
        // A toast lands in the middle of the card: it reads there, not white on cream.
        auto* toasts = _app->GetDependencyInjector().GetDependency<ToastTextService>();
        // Pressed for the toast it answers with, not for saving: the point is how a toast looks
        // over the light card.
        Tap(ScreenPointOf(settings->GetSettingsPanel()->GetSaveProgressButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return toasts->IsToastTextActive(); }, 30)) << name << ": no toast answered the button";
        Steps(15);  // scaled in, still whole
        EXPECT_FALSE(ScreenCheck::Capture().UnderName("ToastText").empty()) << name << ": the toast was not drawn";
        CheckPanel(name + " settings with a toast", "Card");
        // The toast must be gone before the next panel opens; otherwise it would be checked as a
        // part of that panel and could lie over its texts.
        ASSERT_TRUE(StepUntil([&] { return !toasts->IsToastTextActive(); }, 120)) << name << ": the toast stayed";
        Tap(ScreenPointOf(settings->GetSettingsPanel()->GetLanguageButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return Languages()->IsOpen(); }, 60)) << name << ": the language panel did not open";
        Steps(5);
        CheckPanel(name + " language panel", "Card");
        Tap(ScreenPointOf(Languages()->GetLanguagePanel()->GetOtherLanguagesButton()->GetGameObject()));
        // The list unfolds inside the open panel, so there is no opened state to wait for, just a
        // few frames for the layout.
        Steps(10);
        CheckPanel(name + " list of languages", "Card");
    }
}

// The pictures the menu shows as cards: the saga tile's city artwork and the chapters screen's
// chapter pictures, served by a content host as a player gets them, with their corners cut round.
TEST_P(ScreenE2ETest, TheSagaTileAndTheChaptersScreenShowTheirPicturesAsRoundedCards) {
    // Pictures come over HTTP as on a phone, from a server in this process that hands out the
    // repository's own content directory. It is declared first and so outlives everything below
    // that refers to it.
    testsupport::TestHttpServer host;
    host.ServeDirectory("/cdn", std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote");
    const std::string hostVariable = engine::io::Settings::EnvironmentName("primary_content_host");
    ::setenv(hostVariable.c_str(), host.Url("/cdn").c_str(), 1);
    // Settings are read from the environment when they are loaded, so the variable set just before
    // has no effect until this reload. All of it happens before Boot, since the game may ask for
    // its content host during start-up.
    engine::io::Settings::Reload();
    // Takes the variable back however the test ends, including the early return of a failed
    // ASSERT. Without it the following tests in this process would go on asking a server that no
    // longer runs.
    struct HostRelease {
        std::string variable;
        ~HostRelease() {
            ::unsetenv(variable.c_str());
            engine::io::Settings::Reload();
        }
    } release{hostVariable};
    // Used here in place of the fixture's StepUntil: before each frame it waits for the host's
    // replies, so that a download does not depend on how fast frames are stepped against real
    // network time.
    const auto stepUntil = [&](const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            EXPECT_TRUE(testsupport::AwaitHostReplies(host)) << "the content host never answered";
            _loop->Step();
        }
        return done();
    };
    // A saga road that began yesterday, open from level 20, in a city that ships with the game.
    const engine::DateTime yesterday = engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400);
    Boot([&] {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
        // Today's wheel was already offered: the menu opens on its way on.
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY),
                                  FortuneWheelPanelController::GetTodayDateKey(nullptr));
        // Written from the hook, and so before the game is built. The doubled braces are fmt's way
        // of writing a single one; only the three date fields are replaced, padded to the form
        // 2027-02-09.
        ASSERT_TRUE(engine::io::Files::WriteAllText(
            _dir / "remote_config.json",
            fmt::format(
                R"({{"saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                R"("combo_active":false,"feature_start_date":"{0:04}-{1:02}-{2:02} 00:00:00","postcard_ids":[1],)"
                R"("road_step_count":20,"road_rewards":[]}}}})",
                yesterday.year, yesterday.month, yesterday.day)));
    });
    ASSERT_TRUE(stepUntil([&] { return MenuOffersPlay(); }, 4000)) << "the menu never took taps";
    // Past the saga's first level, short of the live events whose reward cards would queue ahead.
    _app->GetDataScope()->SetCurrentLevel(21);
    // The leaderboard's intro is behind the player: its popup would queue ahead of the chapters.
    _app->GetDataScope()->UpdatePlayerConfig(PlayerConfigKeyConstants::LEADERBOARD_TUTORIAL_STEP_KEY,
                                             static_cast<int>(LeaderboardTutorialStep::Completed));
    // The game was started at level 3 and the level raised afterwards. Opening the menu again
    // makes it work out anew which tiles to show, and this time the saga's tile is among them.
    _app->OpenScene(SceneType::MainMenu, std::make_shared<MainMenuTransferData>(false, "ingame_back_to_menu"));
    // Gives the scene change up to five frames to begin, or accepts a menu that is ready, so the
    // controllers below are fetched from the menu being opened.
    ASSERT_TRUE(stepUntil([&] { return _app->IsSceneOpening(); }, 5) || MenuReady());
    auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
    SagaJourneyMenuView& tile = *ui->GetMainPanelController()->GetMainPanel()->GetSagaJourneyMenuView();
    ASSERT_TRUE(stepUntil([&] { return MenuOffersPlay() && tile.IsVisible(); }, 4000)) << "the saga tile never showed";
    // The drawn pictures whose object path ends in `tail`.
    const auto picturesAt = [](const ScreenCheck& screen, const std::string& tail) {
        // Finds by the last name and then filters by the whole tail: for
        // "SagaJourneyMenuView/Artwork" it takes everything under "Artwork" and keeps what ends in
        // both names. Items without a sprite are dropped, as an empty box would otherwise pass for
        // a picture.
        std::vector<const DrawnItem*> found;
        for (const DrawnItem* item : screen.UnderName(tail.substr(tail.rfind('/') + 1))) {
            if (item->path.ends_with(tail) && !item->sprite.empty()) found.push_back(item);
        }
        return found;
    };
    Steps(30);
    {
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto artwork = picturesAt(screen, "SagaJourneyMenuView/Artwork");
        ASSERT_FALSE(artwork.empty()) << "the city's artwork was not drawn\n" << screen.Listing();
        // Being drawn is not enough, since a placeholder is drawn as well. The sprite's name shows
        // that it is the city's own picture.
        EXPECT_NE(artwork.front()->sprite.find("City1MenuArtwork"), std::string::npos) << artwork.front()->sprite;
        CheckCommon("the menu with the saga tile", screen);
    }

    auto* transition = ui->GetScreen<BackgroundTransitionFullScreenPopupController>();
    ui->ShowBackgroundTransitionFullScreenPopup({});
    ASSERT_TRUE(stepUntil([&] { return transition->IsOpen(); }, 4000)) << "the chapters screen never showed";
    // The cards rise in and hold still before the page turns.
    const double openedAt = engine::Time::UnscaledTime();
    // Measured in the engine's time and not in frames: 0.9 seconds after the opening the cards
    // have risen and the page has not turned yet, which is the moment in which the current chapter
    // can be judged at rest.
    ASSERT_TRUE(stepUntil([&] { return engine::Time::UnscaledTime() >= openedAt + 0.9; }, 600));
    const ScreenCheck screen = ScreenCheck::Capture();
    const auto current = picturesAt(screen, "CurrentBackground/Picture");
    ASSERT_FALSE(current.empty()) << "the current chapter's card was not drawn\n" << screen.Listing();
    EXPECT_NE(current.front()->sprite.find("Chapter1Background"), std::string::npos) << current.front()->sprite;
    CheckCommon("the chapters screen", screen);
}

// The saga road in the four longest-reading languages: opened from the menu's tile, while a won
// step animates (node, road, badge, coins), at rest, and at the end of a road whose postcard
// waits; whole words that fit, every button with something to do, nothing square, texts that read.
TEST_P(ScreenE2ETest, TheSagaRoadFitsInEveryLanguageChecked) {
    // Sets the road up in two states through the stored counters, a step that has just been won
    // and a finished road, as playing eight levels per language would take far too long.
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        // The previous game has to be gone before its configuration file is replaced and a new one
        // is booted. On the first round there is none, and the block is skipped.
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        // A road of 8 steps that began yesterday, its first step paying coins; the dash is off; every
        // tutorial has been seen.
        ASSERT_TRUE(engine::io::Files::WriteAllText(
            _dir / "remote_config.json",
            fmt::format(
                R"({{"daily_dash_data":{{"is_active":false,"first_level":25,"rewards":[]}},)"
                R"("saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                R"("combo_active":false,"feature_start_date":"{0}","postcard_ids":[1],"road_step_count":8,)"
                R"("road_rewards":[{{"step_index":0,"item_type":1,"value":25}},{{"step_index":1,"item_type":4,"value":1}},)"
                R"({{"step_index":7,"item_type":5,"value":2}}]}}}})",
                SagaJourneyService::FormatDate(engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400)))));
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            StartAtLevelWithTheTutorialsBehind(30);
        });
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* saga = _app->GetDependencyInjector().GetDependency<SagaJourneyService>();
        // The wheel and the ad-removal offer would stand over the saga tile, so they are closed
        // first as a player would close them.
        ASSERT_NO_FATAL_FAILURE(ClosePopupsTheMenuOpensByItself(name));
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        SagaJourneyMenuView& tile = *ui->GetMainPanelController()->GetMainPanel()->GetSagaJourneyMenuView();
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay() && tile.IsVisible() && !ui->IsAnyPopupOpen(); }))
            << name << ": the saga tile never showed";
        // A won step the road has not shown yet.
        auto* data = _app->GetOwnedDataScope();
        // The road animates the difference between the steps completed and the steps already
        // displayed: 1 against 0 leaves one step to play when it opens. The pending reward names
        // that step, and with no pending postcard the run stays on the road.
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 1);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 0);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, 1);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, 0);
        auto* road = ui->GetScreen<SagaJourneyPanelController>();
        Tap(ScreenPointOf(tile.GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return road->IsOpen(); }, 120)) << name << ": the tile did not open the road";
        // An unlocked road can mean "finished" or "not started yet". The flag remembers that the
        // lock was seen, so the wait ends after the animation and not before it; if none plays,
        // the wait runs out and the assertion fails.
        bool animated = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                if (road->IsAnimationInputLocked()) {
                    animated = true;
                    CheckCommon(name + " saga road, a step animating", ScreenCheck::Capture());
                }
                return animated && !road->IsAnimationInputLocked();
            },
            600))
            << name << ": the won step did not animate";
        CheckPanel(name + " saga road", "SagaJourneyRoadScrollView");
        // The road's end: every step won, the postcard waiting on the road.
        ui->CloseSagaJourneyPanel();
        ASSERT_TRUE(StepUntil([&] { return !road->IsOpen(); }, 60));
        // Completed and displayed are now both 8, the road's full length from the configuration,
        // so nothing is left to animate and the road rests at its end with the postcard waiting.
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 8);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 8);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, 1);
        // Confirms that the service reads the value just written, so a later fault is one of the
        // screen and not of the set-up.
        ASSERT_EQ(saga->PendingPostcardId(), 1);
        ui->ShowSagaJourneyPanel("MainPanelController");
        // The road's content fades in after the panel has opened. Checked earlier, its texts would
        // be judged half transparent and fail for their contrast.
        ASSERT_TRUE(StepUntil(
            [&] { return road->IsOpen() && road->GetSagaJourneyPanel()->GetRoadScrollView()->GetRoadAlpha() == 1.0f; }, 120));
        Steps(10);
        CheckPanel(name + " saga road's end", "SagaJourneyRoadScrollView");
        ui->CloseSagaJourneyPanel();
        ASSERT_TRUE(StepUntil([&] { return !road->IsOpen(); }, 60));
    }
}

// The shop folded and unfolded, and the purchase result for each outcome, in the four
// longest-reading languages: whole words that fit, every button with something to do, the card
// on the screen.
TEST_P(ScreenE2ETest, TheShopAndThePurchaseResultsFitInEveryLanguageChecked) {
    // Each round boots a fresh game, opens the shop in the player's way and shows the three
    // results directly, since a real purchase is not needed to see them.
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
            // The shop is checked as a connected player sees it, so the connection is forced on
            // before the game is built.
            engine::net::NetworkStatus::SetSimulated(true);
        });
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* shop = dynamic_cast<ShopPopupController*>(ui->GetPopupController(ShopPopupController::VIEW_NAME));
        auto* result = dynamic_cast<ShopResultPopupController*>(ui->GetPopupController(ShopResultPopupController::VIEW_NAME));
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(result, nullptr);
        // The plus sign has no accessor and is found by its path below the coin holder. The path
        // is part of the view's structure; when it changes, the null check below reports it.
        engine::GameObject* plus = ui->GetMainPanelController()->GetMainPanel()->GetCoinHolderView()->GetGameObject().FindChild(
            "PlusButtonRoot/PlusButton");
        ASSERT_NE(plus, nullptr);
        Tap(ScreenPointOf(*plus));
        // The shop counts as open before its entrance is over, and a tap on the offers button
        // during it would miss, so the animation has to end as well.
        ASSERT_TRUE(StepUntil([&] { return shop->IsOpen() && !shop->GetShopPopup()->IsShowAnimationRunning(); }, 120))
            << name << ": the shop did not open";
        Steps(5);
        CheckPanel(name + " shop", "ShopPopup");
        Tap(ScreenPointOf(shop->GetShopPopup()->GetMoreOffersButton()->GetGameObject()));
        Steps(5);
        CheckPanel(name + " shop unfolded", "ShopPopup");
        Tap(ScreenPointOf(shop->GetShopPopup()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !shop->IsOpen(); }, 60)) << name << ": the shop did not close";
        // Each outcome is closed by its own button before the next is shown, so one popup at a
        // time is on screen and no outcome is checked through the one before.
        for (const int outcome : {1, 2, 3}) {
            ui->ShowShopResultPopup(outcome);
            ASSERT_TRUE(StepUntil([&] { return result->IsOpen(); }, 60)) << name << ": no result " << outcome;
            Steps(20);
            CheckPanel(name + " purchase result " + std::to_string(outcome), "ShopResultPopup");
            Tap(ScreenPointOf(result->GetShopResultPopup()->GetContinueButton()->GetGameObject()));
            ASSERT_TRUE(StepUntil([&] { return !result->IsOpen(); }, 60)) << name << ": the result did not close";
        }
    }
}

// The menu's side screens in the four longest-reading languages: the help centre's list, a
// category, an answer and a search with hits; rate-us and the feedback form; the quit,
// delete-account and remove-ads popups. Whole words that fit, every button with something to
// do, the card on the screen.
TEST_P(ScreenE2ETest, TheHelpCentreRateUsAndMenuPopupsFitInEveryLanguageChecked) {
    // Pairs a language with a search word that occurs in that language's answers. The search below
    // has to find something, so the word must change along with the texts of the help centre.
    struct Language {
        SystemLanguage language;
        const char* query;  // a word of several answers
    };
    const Language languages[] = {{SystemLanguage::English, "coins"},
                                  {SystemLanguage::German, "Münzen"},
                                  {SystemLanguage::Turkish, "altın"},
                                  {SystemLanguage::Russian, "монет"}};
    for (const Language& entry : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(entry.language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        Boot([&entry] {
            LocalizationSystem::SetSelectedLanguage(entry.language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
        });
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* settings = ui->GetScreen<SettingsPanelController>();
        auto* help = ui->GetScreen<HelpCenterFullScreenPopupController>();
        // Presses a button a player can see: a button that exists but is switched off fails here.
        // The ASSERTs leave the lambda and not the test, so each call is wrapped in
        // ASSERT_NO_FATAL_FAILURE.
        auto tapButton = [&](VorelButton* button, const std::string& what) {
            ASSERT_NE(button, nullptr) << what;
            ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << name << ": " << what << " is not on screen";
            Tap(ScreenPointOf(button->GetGameObject()));
            Steps(3);
        };
        // The list is rebuilt as the player goes from categories to questions, so the first row is
        // looked up again at each use and not kept. The name and the active state leave out
        // templates and rows that are put away.
        auto firstRow = [&]() -> VorelButton* {
            for (auto* row :
                 help->GetHelpCenterPopup()->GetScrollView()->GetGameObject().GetComponentsInChildren<HelpCenterListItemView>()) {
                if (row->GetGameObject().Name() == "Cell" && row->GetGameObject().ActiveInHierarchy())
                    return row->GetItemButton();
            }
            return nullptr;
        };
        Tap(ScreenPointOf(ui->GetMainPanelController()->GetMainPanel()->GetSettingsButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return settings->IsShown(); }, 60)) << name << ": the settings did not open";
        Steps(20);
        ASSERT_NO_FATAL_FAILURE(tapButton(settings->GetSettingsPanel()->GetSupportButton(), "the support button"));
        ASSERT_TRUE(StepUntil([&] { return help->IsOpen(); }, 60)) << name << ": the help centre did not open";
        Steps(20);
        CheckPanel(name + " help centre", "HelpCenterFullScreenPopup");
        // The first tap leads from the categories to the questions, the second from the questions
        // to an answer. Two taps on the back button undo them, and the search then starts from the
        // top level.
        ASSERT_NO_FATAL_FAILURE(tapButton(firstRow(), "the first category"));
        Steps(5);
        CheckPanel(name + " help centre questions", "HelpCenterFullScreenPopup");
        ASSERT_NO_FATAL_FAILURE(tapButton(firstRow(), "the first question"));
        Steps(5);
        CheckPanel(name + " help centre answer", "HelpCenterFullScreenPopup");
        ASSERT_NO_FATAL_FAILURE(tapButton(help->GetHelpCenterPopup()->GetHideButton(), "back"));
        ASSERT_NO_FATAL_FAILURE(tapButton(help->GetHelpCenterPopup()->GetHideButton(), "back"));
        ASSERT_NO_FATAL_FAILURE(tapButton(help->GetHelpCenterPopup()->GetSearchButton(), "search"));
        // Typing goes through the backend to whatever field has the focus, which the tap on the
        // search button has given to the query field.
        _backend->Type(entry.query);
        Steps(5);
        // Without a hit the panel check would judge an empty list and pass, so at least one result
        // is required.
        EXPECT_FALSE(help->GetHelpCenterPopup()->GetScrollView()->Items().empty()) << name << ": no hit for " << entry.query;
        CheckPanel(name + " help centre search", "HelpCenterFullScreenPopup");
        // Close leaves the help centre at once, whatever its depth, and returns to the settings,
        // from which the next popup is opened.
        ASSERT_NO_FATAL_FAILURE(tapButton(help->GetHelpCenterPopup()->GetCloseButton(), "close"));
        ASSERT_TRUE(StepUntil([&] { return !help->IsOpen(); }, 60));
        ASSERT_NO_FATAL_FAILURE(tapButton(settings->GetSettingsPanel()->GetDeleteAccountButton(), "delete account"));
        auto* erase = ui->GetScreen<DeleteAccountPopupController>();
        ASSERT_TRUE(StepUntil([&] { return erase->IsOpen(); }, 60)) << name << ": no delete-account popup";
        Steps(30);
        CheckPanel(name + " delete account", "Base");
        ASSERT_NO_FATAL_FAILURE(tapButton(erase->GetDeleteAccountPopup()->GetCancelButton(), "cancel"));
        ASSERT_TRUE(StepUntil([&] { return !erase->IsOpen(); }, 60));
        // The popups that follow are shown by direct calls on the menu, so the settings have to be
        // closed and the menu free first.
        ASSERT_NO_FATAL_FAILURE(tapButton(settings->GetSettingsPanel()->GetHideButton(), "the settings' close button"));
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); }, 120)) << name << ": the menu did not come back";

        ui->ShowRateUsPopup({});
        auto* rateUs = ui->GetScreen<RateUsPopupController>();
        ASSERT_TRUE(StepUntil([&] { return rateUs->IsOpen(); }, 60)) << name << ": no rate-us popup";
        Steps(90);  // the stars' hint
        CheckPanel(name + " rate us", "Base");
        // Star buttons count from 0, so 1 is the second. With two stars the submit button leads to
        // the feedback form, which is the next screen to be checked.
        ASSERT_NO_FATAL_FAILURE(tapButton(rateUs->GetRateUsPopup()->GetStarButton(1), "the second star"));
        Steps(20);
        CheckPanel(name + " rate us, two stars", "Base");
        ASSERT_NO_FATAL_FAILURE(tapButton(rateUs->GetRateUsPopup()->GetSubmitButton(), "submit"));
        auto* feedback = ui->GetScreen<ShareFeedbackPopupController>();
        ASSERT_TRUE(StepUntil([&] { return feedback->IsOpen(); }, 120)) << name << ": no feedback form";
        Steps(30);
        CheckPanel(name + " feedback", "Base");
        ASSERT_NO_FATAL_FAILURE(tapButton(feedback->GetShareFeedbackPopup()->GetHideButton(), "the feedback's close button"));
        ASSERT_TRUE(StepUntil([&] { return !feedback->IsOpen(); }, 120));

        RemoveAdsPopupOpenData offer;
        offer.Source = "screen check";
        ui->ShowRemoveAdsPopup(offer);
        auto* removeAds = ui->GetScreen<RemoveAdsPopupController>();
        ASSERT_TRUE(StepUntil([&] { return removeAds->IsOpen(); }, 60)) << name << ": no remove-ads popup";
        Steps(30);
        CheckPanel(name + " remove ads", "Base");
        ASSERT_NO_FATAL_FAILURE(tapButton(removeAds->GetRemoveAdsPopup()->GetHideButton(), "the offer's close button"));
        ASSERT_TRUE(StepUntil([&] { return !removeAds->IsOpen(); }, 60));

        // Goes through the queue and not straight to the screen, as the back key does. It opens
        // when nothing else is in front, so the popups above have to be closed by now.
        ui->QueueQuitGamePopup("AndroidBackButtonManager");  // the back key's offer (from level 5 on)
        auto* quit = ui->GetScreen<QuitGamePopupController>();
        ASSERT_TRUE(StepUntil([&] { return quit->IsOpen(); }, 60)) << name << ": no quit popup";
        Steps(30);
        CheckPanel(name + " quit", "Base");
        // The controller hands out its popup by the base type; the cast gives access to the cancel
        // button. Cancel is pressed because the other choice would end the game.
        ASSERT_NO_FATAL_FAILURE(tapButton(dynamic_cast<QuitGamePopup*>(quit->GetPopup())->GetCancelButton(), "cancel"));
        ASSERT_TRUE(StepUntil([&] { return !quit->IsOpen(); }, 60));
    }
}

// The saga journey's postcard screens in the four longest-reading languages, reached as a player
// reaches them from the road: a finished road's postcard popup, the album with its collected and
// locked cards, a card enlarged and the journey's info; each with whole words that fit,
// answering buttons and rounded boxes.
TEST_P(ScreenE2ETest, TheSagaPostcardScreensFitInEveryLanguageChecked) {
    // A waiting postcard set in the preferences stands for a finished road, and four postcard ids
    // in the configuration make an album in which one card is collected and three are locked.
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        const engine::DateTime yesterday = engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400);
        ASSERT_TRUE(engine::io::Files::WriteAllText(
            _dir / "remote_config.json",
            fmt::format(R"({{"daily_dash_data":{{"is_active":false,"first_level":25,"rewards":[]}},)"
                        R"("saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                        R"("combo_active":false,"feature_start_date":"{0:04}-{1:02}-{2:02} 00:00:00","postcard_ids":[1,2,3,4],)"
                        R"("road_step_count":20,"road_rewards":[]}}}})",
                        yesterday.year, yesterday.month, yesterday.day)));
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            const auto set = [](int key, int value) { engine::io::Prefs::SetInt("c_" + std::to_string(key), value); };
            set(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY, 3);
            set(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY, 30);
            set(PlayerConfigKeyConstants::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, 2);
            set(PlayerConfigKeyConstants::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3);
            set(PlayerConfigKeyConstants::LEADERBOARD_TUTORIAL_STEP_KEY, 3);
            // An earlier road's postcard waits for its collect.
            set(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, 1);
        });
        // Clears the menu of what opens by itself, as the saga's tile has to be tapped with
        // nothing over it.
        ASSERT_NO_FATAL_FAILURE(ClosePopupsTheMenuOpensByItself(name));
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        MainPanel& menu = *ui->GetMainPanelController()->GetMainPanel();
        SagaJourneyMenuView& tile = *menu.GetSagaJourneyMenuView();
        ASSERT_TRUE(StepUntil([&] { return tile.IsVisible(); }, 600)) << name << ": the saga tile never showed";
        Tap(ScreenPointOf(tile.GetGameObject()));
        // The controllers live as long as the interface, so references taken here stay good while
        // their screens open and close within this round.
        auto& road = *ui->GetScreen<SagaJourneyPanelController>();
        ASSERT_TRUE(StepUntil([&] { return road.IsOpen(); }, 600)) << name << ": the tile did not open the road";

        // The waiting postcard, presented as the road opens.
        auto& collect = *ui->GetScreen<SagaJourneyPostcardPopupController>();
        ASSERT_TRUE(StepUntil([&] { return collect.IsOpen() && !collect.IsShowAnimationRunning(); }, 600))
            << name << ": the road did not present the waiting postcard";
        // Effects play around the card for a while after it has opened. Each of 60 frames is
        // checked for their size, since an effect may grow and fade between two samples.
        for (int i = 0; i < 60; ++i) {
            _loop->Step();
            const ScreenCheck screen = ScreenCheck::Capture();
            Report(name + " postcard popup", screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
        }
        CheckPanel(name + " postcard popup", "Postcard");
        // Closing is also collecting: the card flies to the album, which is why the wait is longer
        // than for an ordinary popup and why the album below shows it as collected.
        Tap(ScreenPointOf(collect.GetPostcardPopup()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !collect.IsOpen(); }, 240)) << name << ": the postcard did not fly to the album";

        // The album: the collected card and three locked ones.
        SagaJourneyPanel& roadView = *road.GetSagaJourneyPanel();
        auto& album = *ui->GetScreen<SagaJourneyCollectionFullScreenPopupController>();
        Steps(30);
        Tap(ScreenPointOf(roadView.GetCollectionButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return album.IsOpen(); }, 60)) << name << ": the album button opened no album";
        Steps(60);
        CheckPanel(name + " postcard album", "CollectionCounter");
        SagaPostcardCellView* card = nullptr;
        // The grid reuses its cells, so the wanted card is found by the postcard id it shows and
        // not by its place. The pointer is used at once, before scrolling could give the cell
        // another card.
        for (ICell* cell : album.GetCollectionPopup()->GetPostcardScrollView()->GetList()->VisibleCells()) {
            auto* view = dynamic_cast<SagaPostcardCellView*>(cell);
            if (view != nullptr && view->GetGameObject().ActiveInHierarchy() && view->GetPostcardId() == 1) card = view;
        }
        ASSERT_NE(card, nullptr) << name << ": the collected card is not on the grid";

        // The card enlarged, once it has flown in.
        auto& detail = *ui->GetScreen<SagaJourneyPostcardDetailPopupController>();
        Tap(ScreenPointOf(card->GetPostcardButton()->GetGameObject()));
        // The card flies from the grid to the middle. Its box and its close button are judged and
        // tapped after the flight, when they have their final place.
        ASSERT_TRUE(StepUntil([&] { return detail.IsOpen() && !detail.IsShowAnimationRunning(); }, 120))
            << name << ": the card did not open enlarged";
        CheckPanel(name + " postcard detail", "Postcard");
        Tap(ScreenPointOf(detail.GetDetailPopup()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !detail.IsOpen(); }, 120)) << name << ": the detail did not close";
        Tap(ScreenPointOf(album.GetCollectionPopup()->GetBackButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !album.IsOpen(); }, 60)) << name << ": the album did not close";

        // The journey's info, once its infos are in.
        auto& info = *ui->GetScreen<SagaJourneyInfoFullScreenPopupController>();
        Steps(30);
        Tap(ScreenPointOf(roadView.GetInfoButton()->GetGameObject()));
        // The info screen brings its texts in one by one and shows its close button last, so the
        // button's presence also says that the texts are complete.
        ASSERT_TRUE(StepUntil([&] { return info.IsOpen() && info.GetInfoPopup()->IsCloseButtonShown(); }, 240))
            << name << ": the info screen never became closable";
        CheckPanel(name + " journey info", "Description2");
        Tap(ScreenPointOf(info.GetInfoPopup()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !info.IsOpen(); }, 60)) << name << ": the info screen did not close";
    }
}

// The development build's debug panel over the menu (in the four longest-reading languages of
// the game under it) and over a level: every row in turn scrolled into view keeps whole words in
// its boxes, readable colours and rounded boxes, and the sheet covers the window.
TEST_P(ScreenE2ETest, TheDebugPanelFitsOverTheMenuAndALevel) {
    // The panel's own rows come from the list of option names, so a newly registered option is
    // within reach of the sweep without a change here.
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    const auto checkPanel = [this](const std::string& where) {
        ASSERT_TRUE(services::DebugPanel::IsOpen());
        auto* overlay =
            engine::GameObject::Find(services::DebugPanelOverlay::OBJECT_NAME)->GetComponent<services::DebugPanelOverlay>();
        const std::vector<std::string> names = services::DebugPanel::OptionNames();
        // Every sixth name is scrolled to, for instance rows 0, 6, 12 and 18 of 20. A stop checks
        // what the sheet draws in that position, so the rows next to the named one are looked at
        // along with it.
        for (size_t i = 0; i < names.size(); i += 6) {
            overlay->ScrollTo(names[i]);
            Steps(3);
            CheckPanel(where + " at " + names[i], "DebugPanelSheet");
            const ScreenCheck screen = ScreenCheck::Capture();
            const ProtectedArea row = ScreenCheck::Bounds(names[i], screen.UnderName(names[i]));
            // Proves that the scroll went where it was asked to. Otherwise the sweep could check
            // the same part of the sheet over and over.
            EXPECT_TRUE(row.box.valid) << where << ": the row " << names[i] << " is not in view";
            const ProtectedArea sheet = ScreenCheck::Bounds("sheet", screen.UnderName("DebugPanelSheet"));
            // The sheet has to cover 99 percent of the window, so that the game's texts do not
            // shine through beside the rows.
            EXPECT_GE(sheet.box.Area(), 0.99f * screen.Width() * screen.Height()) << where << ": the game shows beside the sheet";
        }
        const ProtectedArea close = ScreenCheck::Bounds("close", ScreenCheck::Capture().UnderName("CloseButton"));
        EXPECT_TRUE(close.box.valid) << where << ": no close button";
    };
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
        });
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        services::DebugPanel::Open();
        Steps(3);
        ASSERT_NO_FATAL_FAILURE(checkPanel(name + " debug panel over the menu"));
        services::DebugPanel::Close();
        // The level part runs for English alone. The other languages have shown the panel over
        // their menu and go on to the next round, where the block at the top stops their game.
        if (language != SystemLanguage::English) continue;
        Steps(2);
        ASSERT_NO_FATAL_FAILURE(TapPlay());
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the level did not open";
        services::DebugPanel::Open();
        Steps(3);
        ASSERT_NO_FATAL_FAILURE(checkPanel("debug panel over a level"));
        services::DebugPanel::Close();
    }
}

// The timed events' reward popups and their menu tiles in the four longest-reading languages,
// in each state a player meets them: the weekend's and the dash's intros on the day's first
// visit, the weekend indicator with its "!" once a stage is full, the weekend popup offering the
// claim, and the dash popup with nothing to claim, whose "Continue" closes it on the menu.
TEST_P(ScreenE2ETest, TheEventRewardPopupsAndTheirTilesKeepTheirContrastInEveryLanguageChecked) {
    // The popups depend on the date, so the clock is held on one fixed Saturday. It stays
    // installed for all four languages, and each of them starts on the same day.
    engine::ManualClock clock;
    clock.SetLocal({2027, 2, 13, 10, 0, 0, 0});  // a Saturday, inside the weekend's window
    engine::ScopedClock scopedClock(clock);
    for (const SystemLanguage language :
         {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish, SystemLanguage::Russian}) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        StopGame();
        // Each language is a fresh install, whose day starts with both intros.
        std::filesystem::remove_all(_dir);
        // Created anew after the old one was removed, which also drops what earlier rounds stored:
        // claimed stages, seen intros and dates. StopGame has to come before that, as it closes
        // the store in this directory.
        std::filesystem::create_directories(_dir);
        Boot([language] {
            namespace Keys = PlayerConfigKeyConstants;
            // The menu's tutorials are stored as done and the level is set to 40, past the start
            // of the events, so that what opens by itself is the events' intros and the two popups
            // handled below.
            LocalizationSystem::SetSelectedLanguage(language);
            for (const int key :
                 {Keys::GAMEPLAY_TUTORIAL_STEP_KEY, Keys::LEADERBOARD_TUTORIAL_STEP_KEY, Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY})
                engine::io::Prefs::SetInt("c_" + std::to_string(key), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY),
                                      static_cast<int>(TutorialPhaseEnum::Completed));
            engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 40);
            // Without a connection the leaderboard offers nothing to join, and no popup of its own
            // comes between the two intros.
            engine::net::NetworkStatus::SetSimulated(false);  // no race to join in between
        });
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* weekend = ui->GetScreen<WeekendEventRewardPopupController>();
        auto* dash = ui->GetScreen<DailyDashRewardPopupController>();
        auto* wheel = ui->GetScreen<FortuneWheelPanelController>();
        auto* offer = ui->GetScreen<RemoveAdsPopupController>();
        ASSERT_TRUE(weekend != nullptr && dash != nullptr && wheel != nullptr && offer != nullptr);
        auto tap = [&](VorelButton* button, const std::string& what) {
            ASSERT_NE(button, nullptr) << name << ": " << what;
            ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << name << ": " << what << " is not on screen";
            Tap(ScreenPointOf(button->GetGameObject()));
        };

        // The day's first visit: both intros come by themselves (with the wheel and the offer).
        std::set<std::string> intros;
        // Four popups can come and a last round finds the menu free, so six rounds leave one to
        // spare. The order is left open, as the chain below takes whichever is in front. Running
        // out of rounds is caught by the wait for a free menu after the loop.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(StepUntil([&] {
                return !_app->IsSceneOpening() && !InputLock::MainMenuInputLock().IsLocked() &&
                       (weekend->IsOpen() || dash->IsOpen() || wheel->IsOpen() || offer->IsOpen() ||
                        (MenuOffersPlay() && !ui->IsAnyPopupOpen()));
            })) << name
                << ": the menu never settled";
            Steps(40);
            VorelButton* close = nullptr;
            // Holds the popup being closed, for the wait below. The wheel is a panel and does not
            // fit this type, so for the wheel it stays null and the wait asks the wheel instead.
            const IQueueableController* open = nullptr;
            if (weekend->IsOpen()) {
                CheckPanel(name + " weekend intro", "Base");
                intros.insert("weekend");
                close = weekend->GetWeekendEventRewardPopup()->GetHideButton();
                open = weekend;
            } else if (dash->IsOpen()) {
                CheckPanel(name + " dash intro", "Base");
                intros.insert("dash");
                close = dash->GetDailyDashRewardPopup()->GetHideButton();
                open = dash;
            } else if (wheel->IsOpen()) {
                close = wheel->GetFortuneWheelPanel()->GetCloseButton();
            } else if (offer->IsOpen()) {
                close = offer->GetRemoveAdsPopup()->GetHideButton();
                open = offer;
            } else {
                break;
            }
            ASSERT_NO_FATAL_FAILURE(tap(close, "a close button"));
            // Waits for the one popup that was closed and not for a free menu, since the next in
            // the queue may open right after it.
            ASSERT_TRUE(StepUntil([&] { return open != nullptr ? !open->IsOpen() : !wheel->IsOpen(); }, 300))
                << name << ": a popup stayed after its close button";
        }
        // Comparing the whole set names the intro that is missing in the failure's text. The order
        // in which they came does not matter, as a set is sorted.
        EXPECT_EQ(intros, (std::set<std::string>{"dash", "weekend"})) << name << ": an intro did not show";
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay() && !ui->IsAnyPopupOpen(); }, 600)) << name;

        // A full stage: the indicator shows its "!", and its popup offers the claim.
        auto* weekendService = _app->GetDependencyInjector().GetDependency<WeekendEventService>();
        auto* dashService = _app->GetDependencyInjector().GetDependency<DailyDashService>();
        weekendService->SetupForLevel(GameMode::Campaign);
        // Fills the stage item by item through the service, as collecting during a level would,
        // and starts from the count already shown so that it ends exactly on the target. Setting
        // up and ending the level session around it are what turn the items into a pending reward.
        for (int i = weekendService->DisplayedCollectedCount(); i < weekendService->CurrentStageTarget(); ++i)
            weekendService->CollectItem();
        weekendService->EndLevelSession();
        ASSERT_TRUE(weekendService->HasPendingReward()) << name;
        MainPanel& menu = *ui->GetMainPanelController()->GetMainPanel();
        // Shown as the level-completed screen shows it.
        menu.SetWeekendEventIndicatorVisible(true);
        // The services were changed behind the menu's back, so the views have to be told to draw
        // the new state; without this the indicator would still show the old one.
        ui->RefreshWeekendEventIndicatorView(true);
        // One win of the dash's two: nothing to claim yet.
        dashService->SetupForLevel(GameMode::Campaign);
        dashService->RegisterLevelWin();
        dashService->EndLevelSession();
        // The counterpart to the weekend: one win does not fill the dash's stage, so its popup has
        // to open without a claim.
        ASSERT_FALSE(dashService->HasPendingReward()) << name;
        ui->RefreshDailyDashMenuView();
        Steps(60);
        const ScreenCheck home = ScreenCheck::Capture();
        // The "!" is an object named "Notification". Asking for it by name makes sure that it is
        // drawn, which the common rules alone would not notice.
        ExpectOnScreen(name + " menu", "Notification", home);
        CheckCommon(name + " menu with a full weekend stage", home);

        ASSERT_NO_FATAL_FAILURE(tap(menu.GetWeekendEventIndicatorView()->GetButton(), "the weekend indicator"));
        ASSERT_TRUE(StepUntil([&] { return weekend->IsOpen(); }, 120)) << name << ": the weekend popup did not open";
        Steps(90);  // the claim button pops in
        // Compared with the localized text and not with an English word, so the same line holds
        // for each language of the loop.
        EXPECT_EQ(weekend->GetWeekendEventRewardPopup()->GetCollectButtonText(), LocalizationSystem::Localize("id_claim"))
            << name;
        CheckPanel(name + " weekend claim", "Base");
        ASSERT_NO_FATAL_FAILURE(tap(weekend->GetWeekendEventRewardPopup()->GetHideButton(), "the weekend's close button"));
        ASSERT_TRUE(StepUntil([&] { return !weekend->IsOpen() && MenuOffersPlay(); }, 300)) << name;

        ASSERT_NO_FATAL_FAILURE(tap(menu.GetDailyDashMenuView()->GetButton(), "the dash tile"));
        ASSERT_TRUE(StepUntil([&] { return dash->IsOpen(); }, 120)) << name << ": the dash popup did not open";
        Steps(40);
        DailyDashRewardPopup& dashView = *dash->GetDailyDashRewardPopup();
        // The popup is used from more than one place. The flow tells that it was opened from the
        // menu, where the button closes it instead of leading on into a level.
        EXPECT_EQ(dash->GetFlow(), DailyDashRewardPopupFlow::MainMenu) << name;
        EXPECT_EQ(dashView.GetCollectButtonText(), LocalizationSystem::Localize("id_continue")) << name;
        CheckPanel(name + " dash progress", "Base");
        ASSERT_NO_FATAL_FAILURE(tap(dashView.GetCollectButton(), "the dash's continue button"));
        ASSERT_TRUE(StepUntil([&] { return !dash->IsOpen(); }, 120)) << name << ": continue did not close the popup";
        // Waiting for the popup to close is not enough: a scene change set off by the button could
        // begin after that. Two seconds' worth of frames give it time to show before the next
        // check asks whether the menu is still there.
        Steps(120);
        EXPECT_TRUE(Menu() != nullptr && !_app->IsSceneOpening() && MenuOffersPlay())
            << name << ": continue with nothing to claim left the menu";
    }
}

// Every screen's view, shown or not, closes with the house close button: a letter X in its place
// is an older look. Swept while a level runs, when the in-game popups are built as well.
TEST_P(ScreenE2ETest, NoScreenClosesWithAPlainX) {
    // No flow is played here. The sweep needs the screens to exist, not to be open, so reaching
    // level 1 is all the preparation there is.
    Boot();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the first launch did not open level 1";
    auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
    for (const char* view : {"InGameSettingsPopup", "DailyDashRewardPopup", "WeekendEventRewardPopup", "ProfilePopup"})
        EXPECT_TRUE(ui->HasPopupView(view)) << view << " is not built, so the sweep does not reach it";
    // Like the popups above, this guards the sweep itself: a view that has not been built cannot
    // be looked at and would pass unseen.
    EXPECT_TRUE(ui->HasPanelView("LeaderboardPanel"));
    // Joining the faults into one text and comparing it makes the failure print each offending
    // button at once, where a plain yes or no would hide which screens are meant.
    EXPECT_EQ(testsupport::JoinFaults(ScreenCheck::PlainCloseButtons(true)), "");
}

// Runs each test above once per window shape and puts the shape's name at the end of the test's
// name, so one shape can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenE2ETest, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
