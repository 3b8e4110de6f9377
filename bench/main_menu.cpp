// The main menu from the scene switch to the first frame a player can tap: the back-to-menu
// opening (scope built, panel routed, tiles refreshed, show animation with the logo and the
// tiles' pop-in) on the whole headless game, for a returning player past every feature's first
// level with the tutorials behind them, so the menu opens with its tiles. Wall time per opening,
// and the game time, frames and tiles shown when it takes input. No goal is set for it; run with
// --benchmark_repetitions for the median.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessDevice.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;

// Writes straight into the preference store under "c_" plus the key's number, so key 7 would land
// under "c_7". The store has to be open by then, and the values in place before the game is built
// on them.
void SetConfig(int key, int value) { engine::io::Prefs::SetInt("c_" + std::to_string(key), value); }

// Looked up through the injector on every call, so no pointer is kept from one opening to the
// next. The result may be null, which MenuInteractive checks.
MainPanelController* PanelOf(ApplicationScope& app) {
    return app.GetDependencyInjector().GetDependency<UIManager>()->GetMainPanelController();
}

// The tiles and buttons of the menu that stand on screen.
int ShownTileCount(ApplicationScope& app) {
    // Relies on MenuInteractive having just returned true: the controller is used here without a
    // null check.
    const MainPanel* view = PanelOf(app)->GetMainPanel();
    if (view == nullptr) return 0;
    // Base-class pointers let one loop test ten different view types. A null or inactive one is
    // left out, so the result runs from 0 to 10.
    const engine::Component* tiles[] = {view->GetStartLevelMenuView(),   view->GetDailyPuzzleMenuView(),
                                        view->GetFreeRewardMenuView(),   view->GetNextChapterMenuView(),
                                        view->GetFortuneWheelMenuView(), view->GetRemoveAdsMenuView(),
                                        view->GetDailyDashMenuView(),    view->GetSagaJourneyMenuView(),
                                        view->GetLeaderboardMenuView(),  view->GetProfileMenuView()};
    int shown = 0;
    for (const engine::Component* tile : tiles) {
        if (tile != nullptr && tile->GetGameObject().ActiveInHierarchy()) ++shown;
    }
    return shown;
}

// Every condition must hold in the same frame. The cast gives null both for no active scope and
// for another scene's scope, and the panel is looked up only once the menu scope is shown with no
// scene opening. An open panel is not enough: its show sequence must have finished and the input
// lock be free.
bool MenuInteractive(ApplicationScope& app) {
    auto* menu = dynamic_cast<MainMenuScope*>(app.ActiveScope());
    if (menu == nullptr || app.IsSceneOpening() || !menu->IsShown()) return false;
    MainPanelController* panel = PanelOf(app);
    return panel != nullptr && panel->IsOpen() && panel->IsShowHideSequenceComplete() &&
           !InputLock::MainMenuInputLock().IsLocked();
}

void BM_MainMenuOpenToInteractive(benchmark::State& state) {
    // The process id keeps runs going at the same time in separate folders; a leftover folder of
    // the same name is emptied first.
    const auto dir = std::filesystem::temp_directory_path() / ("letterbreak_bench_menu_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!testsupport::PrepareHeadlessDevice(dir)) {
        state.SkipWithError("the preference store did not open");
        return;
    }
    TavrixLog::SetDisplayLoggingActive(false);
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    SetConfig(Keys::CURRENT_LEVEL_KEY, 35);
    SetConfig(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 3);
    SetConfig(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3);          // completed
    SetConfig(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, 2);  // completed
    SetConfig(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, 3);           // completed
    {
        // The inner block destroys the loop, then the backend it was built on, before the store is
        // closed and the scene cleared below.
        engine::platform::HeadlessBackend backend;
        engine::FrameLoop loop(backend);
        ApplicationScope* app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        // Tests before each step, so a condition that already holds costs no frame, and once more
        // after the last step. False means maxFrames ran out.
        auto stepUntil = [&](auto done, int maxFrames) {
            for (int i = 0; i < maxFrames; ++i) {
                if (done()) return true;
                loop.Step();
            }
            return done();
        };
        // The first opening of the day may queue its intros; the player closes each one.
        auto interactiveClosingPopups = [&] {
            // Dereferences app, so the null check below has to stay ahead of the first stepUntil
            // call. It asks for at most one popup to close per frame.
            UIManager& ui = *app->GetDependencyInjector().GetDependency<UIManager>();
            if (ui.IsAnyPopupOpen()) ui.TryHideActivePopup();
            return MenuInteractive(*app);
        };
        if (app == nullptr || !stepUntil(interactiveClosingPopups, 6000)) {
            state.SkipWithError("start-up never reached an interactive menu");
        } else {
            double gameSeconds = 0.0;
            double frames = 0.0;
            double tiles = 0.0;
            for (auto _ : state) {
                const double startGameTime = engine::Time::GameTime();
                const int64_t startFrame = engine::Time::FrameCount();
                const auto start = std::chrono::steady_clock::now();
                app->OpenScene(SceneType::MainMenu, std::make_shared<MainMenuTransferData>(false, "ingame_back_to_menu"));
                // One frame is stepped before the first test, because the menu of the round before
                // could still pass as interactive and end the measurement at zero frames.
                loop.Step();
                if (!stepUntil([&] { return MenuInteractive(*app); }, 4000)) {
                    state.SkipWithError("the menu never took input");
                    break;
                }
                const auto end = std::chrono::steady_clock::now();
                // With UseManualTime this is the only time reported, in seconds; the tile count
                // below comes after the end stamp and costs nothing.
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
                // Overwritten each round, so the three counters describe the last opening and not
                // an average.
                gameSeconds = engine::Time::GameTime() - startGameTime;
                frames = static_cast<double>(engine::Time::FrameCount() - startFrame);
                tiles = ShownTileCount(*app);
            }
            state.counters["game_s_to_interactive"] = gameSeconds;
            state.counters["frames_to_interactive"] = frames;
            state.counters["tiles_shown"] = tiles;
        }
        loop.Shutdown();
    }
    // Closed before its folder is deleted at the end.
    engine::io::Prefs::Close();
    engine::Scene::Clear();
    TavrixLog::ResetForTests();
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_MainMenuOpenToInteractive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
