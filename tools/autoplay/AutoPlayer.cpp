/*
 * Takes one LevelCase from an empty data folder to a played level and back to the menu, and can
 * also measure how many levels a language has. Play boots the session, enters the level by the
 * route its mode needs, hands the board to PlayBoard and gathers log faults before shutting down.
 * Boot and Shutdown bracket every run: Boot sets the clock, the data folder and the stored
 * progress that the later steps rely on, and _app is usable only between the two. Failures travel
 * as strings in a faults vector, while a false return tells the caller to stop.
 */
#include "AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Board.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/GameplayTransferData.h"
#include "Core/ScopeSystem/SceneType.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/Tutorial/MenuTutorials.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "ResourcesScope/ResourcesScope.h"
#include "Session.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "Touch.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace autoplay {

namespace {

// Start-up, a scene switch and the loading screen's minimum stay fit well inside these.
constexpr int SCENE_FRAMES = 6000;
constexpr int RETURN_FRAMES = 6000;

// The daily calendar's day 0; list position N plays N days later.
constexpr engine::DateTime DAILY_EPOCH{2026, 8, 1, 12, 0, 0, 0};
// A plain Wednesday noon: no weekend window, inside the default saga road calendar.
constexpr engine::DateTime PLAIN_DAY{2026, 12, 23, 12, 0, 0, 0};
// The second day of the saga journey's first road in the built-in calendar.
constexpr engine::DateTime SAGA_DAY{2026, 9, 29, 12, 0, 0, 0};
// Past the first levels that gate the saga journey and the daily puzzle.
constexpr int UNLOCKED_LEVEL = 100;
constexpr int64_t BACK_KEY_GAP_FRAMES = 61;  // the back key takes one press a second

// Goes through Unix milliseconds so that month ends need no care: 1 August plus 31 days is 1
// September, still at noon. The cast must come before the multiplication, because from 25 days on
// the product (2,160,000,000) no longer fits a 32-bit int.
engine::DateTime AddDays(engine::DateTime day, int days) {
    return engine::DateTimeFromUnixMilliseconds(engine::UnixMillisecondsFromDateTime(day) +
                                                static_cast<int64_t>(days) * 86400000);
}

}  // namespace

const char* ToName(PlayMode mode) {
    switch (mode) {
        case PlayMode::Campaign: return "campaign";
        case PlayMode::Bonus: return "bonus";
        case PlayMode::Daily: return "daily";
        case PlayMode::Saga: return "saga";
    }
    // Reached only by a value outside the enumerators; a new mode needs its own case above, or it
    // would pass for a campaign.
    return "campaign";
}

// Matches against ToName, so the spellings live in one place and are case-sensitive: "daily"
// parses, "Daily" does not. On failure the mode is left untouched. A new mode must also join the
// candidate list here.
bool ParseMode(const std::string& text, PlayMode& mode) {
    for (PlayMode candidate : {PlayMode::Campaign, PlayMode::Bonus, PlayMode::Daily, PlayMode::Saga}) {
        if (text == ToName(candidate)) {
            mode = candidate;
            return true;
        }
    }
    return false;
}

// _options is declared before _session, so it is already filled when the session's folders are
// read from it; the parameter has been moved from by then.
AutoPlayer::AutoPlayer(PlayerOptions options)
    : _options(std::move(options)), _session(std::make_unique<Session>(_options.assetsDir, _options.remoteDir)) {}

// Defined here and not in the header because the unique_ptr needs the complete Session type to
// destroy it.
AutoPlayer::~AutoPlayer() { Shutdown(); }

void AutoPlayer::Step() { _session->Step(); }

// The body can stay out of the header because the template is private and its callers are all in
// this file. Callers treat false as the frame budget running out before the condition held.
template <class F>
bool AutoPlayer::StepUntil(F done, int maxFrames) {
    return _session->StepUntil(done, maxFrames);
}

int64_t AutoPlayer::Frames() const { return _session->Frames(); }

GameplayScope* AutoPlayer::Gameplay() const { return _session->Gameplay(); }

MainMenuScope* AutoPlayer::Menu() const { return _session->Menu(); }

bool AutoPlayer::LevelRunning() const { return _session->LevelRunning(); }

bool AutoPlayer::MenuReady() const { return _session->MenuReady(); }

bool AutoPlayer::Boot(const LevelCase& level, std::vector<std::string>& faults) {
    // The process id keeps parallel processes apart and the counter separates the runs of one
    // player: run_4242_0, then run_4242_1. Leftovers from an earlier process with the same id are
    // removed before the folder is made.
    _dataDir = _options.workDir / fmt::format("run_{0}_{1}", ::getpid(), _runCounter++);
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
    std::filesystem::create_directories(_dataDir, ec);

    // The clock is set before the session boots, so start-up and the date key computed in the
    // callback below come after it. Daily index 3 boots on 4 August.
    switch (level.mode) {
        case PlayMode::Daily: _session->Clock().SetLocal(AddDays(DAILY_EPOCH, level.index)); break;
        case PlayMode::Saga: _session->Clock().SetLocal(SAGA_DAY); break;
        default: _session->Clock().SetLocal(PLAIN_DAY); break;
    }
    // Doubled braces come out of the format as single ones and only {0} is replaced, so list 1
    // yields "level_list_id":1. The start date is the day before SAGA_DAY and first_level lies
    // below UNLOCKED_LEVEL; change these values together or the road may not be offered.
    if (level.mode == PlayMode::Saga) {
        // The saga journey runs only on the remote service's word: its answer for this run, fed
        // from the list under test.
        engine::io::Files::WriteAllText(
            _dataDir / "remote_config.json",
            fmt::format(
                R"({{"saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":{0},"expression_active":false,"combo_active":false,"feature_start_date":"2026-09-28 00:00:00","postcard_ids":[1],"road_step_count":60,"road_rewards":[]}}}})",
                level.sagaListId));
    }

    const bool booted = _session->Boot(
        _dataDir,
        [&] {
            LocalizationSystem::SetSelectedLanguage(level.language);
            // Only campaign and bonus cases carry a campaign index. Daily or saga index 12 is a
            // list position, so those modes store level 100 as the player's progress instead of
            // 12.
            const int currentLevel =
                level.mode == PlayMode::Campaign || level.mode == PlayMode::Bonus ? level.index : UNLOCKED_LEVEL;
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), currentLevel);
            // Today's wheel was already offered: the menu leads straight to its Play button.
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY),
                                      FortuneWheelPanelController::GetTodayDateKey(nullptr));
            // A player past their levels has long had the menu's one-time tile tutorials; the player
            // goes to the level, not through them.
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::DAILY_PUZZLE_TUTORIAL_STEP_KEY),
                                      static_cast<int>(DailyPuzzleTutorialStep::Completed));
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY),
                                      static_cast<int>(TutorialPhaseEnum::Completed));
        },
        faults);
    // Assigned even when the boot failed, so callers check the returned bool before they touch
    // _app, and they call Shutdown in either case.
    _app = _session->App();
    return booted;
}

// May run twice, since Play and Discover end with it and the destructor calls it again; the
// cleared _dataDir makes the second pass skip the deletion. The session stops first, so its folder
// is not removed while it runs.
void AutoPlayer::Shutdown() {
    _session->Shutdown();
    _app = nullptr;
    if (!_dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
        _dataDir.clear();
    }
}

// Boots once per saga list, because the list id is fixed by the remote answer that Boot writes. A
// boot that fails prints its faults and leaves the lengths it would have filled at 0.
Catalog AutoPlayer::Discover(SystemLanguage language) {
    Catalog catalog;
    for (int listId = 0; listId < 2; ++listId) {
        LevelCase probe{language, PlayMode::Saga, 0, listId};
        std::vector<std::string> faults;
        const bool booted = Boot(probe, faults);
        for (const std::string& fault : faults) std::fprintf(stderr, "autoplay: discovery: %s\n", fault.c_str());
        if (booted) {
            ResourcesScope* resources = _app->GetResourcesScope();
            // The condition is never true, so this simply lets 30 frames pass before the lengths
            // are read.
            StepUntil([] { return false; }, 30);
            if (resources != nullptr) {
                catalog.sagaPoolLength[listId] = resources->GetSagaJourneyLevelPoolLength();
                // These figures are read once, from the first boot; reading them on both passes
                // would enter each bonus index twice.
                if (listId == 0) {
                    catalog.campaignLength = resources->GetLevelListLength();
                    catalog.dailyLength = resources->GetDailyLevelListLength();
                    // Campaign indexes are 1-based, so the end is inclusive: a length of 3 checks
                    // 1, 2 and 3.
                    for (int index = 1; index <= catalog.campaignLength; ++index) {
                        if (resources->IsBonusLevel(index)) catalog.bonusIndexes.push_back(index);
                    }
                }
            }
        }
        Shutdown();
    }
    return catalog;
}

bool AutoPlayer::Tap(engine::Vector2 point) { return _session->TapAt(point); }

bool AutoPlayer::SettleMenu() {
    // The menu pushes its offers and event intros on entry; a player closes each (the back key)
    // before going on.
    int64_t lastBackPress = -BACK_KEY_GAP_FRAMES;
    // The last press starts one full gap in the past, so the first popup can be closed at once.
    // After a press at frame 200 the next one waits for frame 261.
    return StepUntil(
        [&] {
            if (!MenuReady()) return false;
            auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
            const MainPanelController* panel = ui->GetMainPanelController();
            // Covers both the time before the flow's task starts and the time after, so a pause
            // between popups is not mistaken for a settled menu.
            const bool flowRunning =
                panel != nullptr && (panel->IsWaitingForForceShowFlow() || panel->HasStartedForceShowFlowTask());
            // Back is pressed only for a visible popup, but the wait below ends only when no popup
            // is open at all.
            if (ui->IsAnyVisiblePopupOpen() && Frames() - lastBackPress >= BACK_KEY_GAP_FRAMES) {
                _session->Backend().KeyPress(engine::KeyCode::Escape);
                lastBackPress = Frames();
            }
            return !flowRunning && !ui->IsAnyPopupOpen() && !InputLock::MainMenuInputLock().IsLocked();
        },
        SCENE_FRAMES);
}

bool AutoPlayer::OpenSagaStepFromTheMenu(std::vector<std::string>& faults) {
    // As a player: the menu's saga tile opens the road, and the road's continue button the step.
    auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
    MainPanelController* panel = ui != nullptr ? ui->GetMainPanelController() : nullptr;
    SagaJourneyMenuView* tile =
        panel != nullptr && panel->GetMainPanel() != nullptr ? panel->GetMainPanel()->GetSagaJourneyMenuView() : nullptr;
    // Waits for the tile and for the panel's show sequence to finish, so that the tap's position
    // is taken after the tile has stopped moving in.
    if (tile == nullptr || !StepUntil([&] { return tile->IsVisible() && panel->IsShowHideSequenceComplete(); }, SCENE_FRAMES)) {
        faults.push_back("the menu shows no saga tile");
        return false;
    }
    Tap(ScreenPointOf(tile->GetGameObject()));
    auto* road = ui->GetScreen<SagaJourneyPanelController>();
    SagaJourneyPanel* view = road != nullptr ? road->GetSagaJourneyPanel() : nullptr;
    const auto roadShown = [&] {
        return road->IsOpen() && view->GetRoadScrollView()->GetRoadAlpha() == 1.0f && !road->IsAnimationInputLocked() &&
               !road->IsTransitionInputLocked();
    };
    // The null test must stay first: roadShown dereferences both road and view, and a non-null
    // view implies a non-null road.
    if (view == nullptr || !StepUntil(roadShown, SCENE_FRAMES)) {
        faults.push_back("the saga tile opened no road");
        return false;
    }
    // A first visit spotlights the road's info button, and only it takes a tap.
    MenuTutorials& tutorials = panel->GetMenuTutorials();
    // No spotlight within 30 frames counts as a road without the tutorial, not as a fault, and
    // play goes on to the continue button.
    if (StepUntil([&] { return tutorials.IsSpotlightShown(MenuTutorialType::SagaJourneyInfo); }, 30)) {
        Tap(ScreenPointOf(view->GetInfoButton()->GetGameObject()));
        if (!StepUntil(
                [&] { return !tutorials.IsSagaJourneyInfoTutorialActive() && !InputLock::GameplayUIInputLock().IsLocked(); },
                SCENE_FRAMES)) {
            faults.push_back("the road's info tutorial never ended");
            return false;
        }
    }
    VorelButton* play = view->GetContinueButton();
    if (!play->GetGameObject().ActiveInHierarchy() || !play->IsInteractable()) {
        faults.push_back("the road's continue button takes no tap");
        return false;
    }
    // True means only that the button was tapped; EnterLevel waits for the level itself.
    Tap(ScreenPointOf(play->GetGameObject()));
    return true;
}

bool AutoPlayer::EnterLevel(const LevelCase& level, std::vector<std::string>& faults) {
    // Start-up can lead straight into a level. That suits campaign and bonus cases, and Play then
    // checks that the right index opened; for the other modes it is the wrong level.
    if (LevelRunning()) {
        if (level.mode == PlayMode::Campaign || level.mode == PlayMode::Bonus) return true;
        faults.push_back("start-up opened a campaign level instead of the menu");
        return false;
    }
    if (!SettleMenu()) {
        faults.push_back("the main menu stayed locked");
        return false;
    }
    switch (level.mode) {
        case PlayMode::Campaign:
        case PlayMode::Bonus: {
            engine::GameObject* play = nullptr;
            // The condition also stores the button it finds, so play is non-null once the wait
            // succeeds.
            if (!StepUntil([&] { return (play = Menu()->GetPlayOnButtonObject()) != nullptr; }, SCENE_FRAMES)) {
                faults.push_back("the menu has no Play button");
                return false;
            }
            Tap(ScreenPointOf(*play));
            break;
        }
        case PlayMode::Daily:
            // The menu has no daily tile yet: the scene is opened as the tile will open it.
            _app->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::DailyPuzzle));
            break;
        case PlayMode::Saga: {
            // A player waits for the saga tile: the road the remote values and the level pool give.
            auto* saga = _app->GetDependencyInjector().GetDependency<SagaJourneyService>();
            if (saga == nullptr || !StepUntil([&] { return saga->CommittedRoad().has_value(); }, SCENE_FRAMES)) {
                faults.push_back("no saga road is committed");
                return false;
            }
            // The road starts its pool at the level under test, so its first step plays it.
            const SagaJourneyRoadData& road = *saga->CommittedRoad();
            // The identity, step count and rewards are copied from the committed road and only the
            // pool start changes: index 7 makes the first step play pool position 7. The snapshot
            // is saved before the refresh so that the refresh can take it up.
            SagaJourneyRoadSnapshotSaveData snapshot;
            snapshot.RoadId = road.Id;
            snapshot.PostcardId = road.PostcardId;
            snapshot.StepCount = road.LevelCount;
            snapshot.LevelPoolStartIndex = level.index;
            snapshot.StepRewards = road.StepRewards;
            saga->SaveRoadSnapshot(snapshot);
            saga->RefreshActiveRoad();
            if (!OpenSagaStepFromTheMenu(faults)) return false;
            break;
        }
    }
    // Shared by every mode, since each branch above only triggers the opening.
    if (!StepUntil([&] { return LevelRunning(); }, SCENE_FRAMES)) {
        faults.push_back("the level never opened");
        return false;
    }
    return true;
}

void AutoPlayer::PlayLevel(LevelResult& result) {
    // No Touch is passed, so the board's popups are tapped through the session.
    BoardResult board = PlayBoard(*_session, nullptr);
    result.levelId = board.levelId;
    result.won = board.won;
    result.frames = board.frames;
    result.words = board.words;
    // Appended, not assigned, to keep whatever Boot and EnterLevel have already reported.
    result.faults.insert(result.faults.end(), board.faults.begin(), board.faults.end());
    if (result.won && !StepUntil([&] { return MenuReady(); }, RETURN_FRAMES)) {
        result.faults.push_back("the won level never returned to the main menu");
    }
}

LevelResult AutoPlayer::Play(const LevelCase& level) {
    LevelResult result;
    result.level = level;
    // EnterLevel relies on a booted session, so a failed boot skips it. Either failure leaves
    // levelId at -1 and won at false, with the reason in the faults.
    if (Boot(level, result.faults) && EnterLevel(level, result.faults)) {
        GameplayScope* scope = Gameplay();
        const bool campaign = level.mode == PlayMode::Campaign || level.mode == PlayMode::Bonus;
        // Compared for campaign and bonus alone, because a daily or saga index counts positions in
        // another list.
        if (campaign && scope->CurrentLevelIndex() != level.index) {
            result.faults.push_back(fmt::format("level {0} opened instead", scope->CurrentLevelIndex()));
        } else {
            PlayLevel(result);
        }
    }
    // Log faults are taken however far the run got, and before Shutdown. They also count towards
    // the test below, so a won level with a logged fault still carries its log tail.
    for (std::string& fault : _session->TakeLogFaults()) result.faults.push_back(std::move(fault));
    if (!result.faults.empty()) result.logTail.assign(_session->LogTail().begin(), _session->LogTail().end());
    Shutdown();
    return result;
}

}  // namespace autoplay
