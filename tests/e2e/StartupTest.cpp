// The whole start-up, headless, from an empty persistent folder to the first scene, then two
// scene switches.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/GameplayTransferData.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "support/ProcessStateGuard.h"
#include "support/ShippedAssets.h"

namespace {

class StartupE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::Application::Reset();
        engine::io::Files::SetPersistentDir(_dir);
        engine::io::Files::SetAssetsDir(testsupport::ShippedAssetsDir());  // also when run by hand
        ASSERT_TRUE(engine::io::Prefs::OpenDefault());
        TavrixLog::ResetForTests();
        TavrixLog::SetPersistentDirForTests(_dir);
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        // No outside network in tests: the country comes from the device. The first level was
        // played before (its tutorial is done), so the first launch stays on the main menu
        // instead of handing on to a level.
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
        engine::net::NetworkStatus::SetSimulated(false);
        engine::DeviceRecord device = engine::Device::Current();
        device.language = "English";
        device.languageCode = "en";
        device.country = "TR";
        engine::Device::Override(device);
        LocalizationSystem::ResetForTests();
        FirebaseManager::ResetForTests();
    }

    void TearDown() override {
        _loop.Shutdown();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::io::Prefs::Close();
        engine::Device::Reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        engine::io::Files::SetAssetsDir({});
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }

    // Steps frames until done() holds; false when it never did.
    template <class F>
    bool StepUntil(F done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop.Step();
        }
        return done();
    }

    std::vector<std::string> Lines() {
        TavrixLog::Flush();
        std::lock_guard lock(_mutex);
        return _lines;
    }

    size_t FindLine(const std::vector<std::string>& lines, std::string_view part, size_t from = 0) {
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(part) != std::string::npos) return i;
        }
        return std::string::npos;
    }

    static bool SceneShown(ApplicationScope& app) { return app.ActiveScope() != nullptr && !app.IsSceneOpening(); }
    // The loading scene built and stepped until its first scene, the main menu, is shown.
    void StartToTheMenu(ApplicationScope*& app, MainMenuScope*& menu) {
        app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(StepUntil([&] { return SceneShown(*app); }));
        menu = dynamic_cast<MainMenuScope*>(app->ActiveScope());
        ASSERT_NE(menu, nullptr);
    }

    std::filesystem::path _dir;
    engine::platform::HeadlessBackend _backend;
    engine::FrameLoop _loop{_backend};
    std::mutex _mutex;
    std::vector<std::string> _lines;
};

TEST_F(StartupE2ETest, ColdStartReachesTheMainMenuAndSceneSwitchesLeaveNothingOfTheOldScope) {
    LoadingManager& loading = LoadingManager::BuildLoadingScene();
    ApplicationScope* app = loading.GetApplicationScope();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(StepUntil([&] { return SceneShown(*app); })) << "the first scene never opened";

    // First launch without a language: the main menu, flagged as the initial loading.
    auto* menu = dynamic_cast<MainMenuScope*>(app->ActiveScope());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsInitialLoading());
    EXPECT_TRUE(menu->IsShown());
    EXPECT_FALSE(loading.IsLoadingScreenVisible());
    EXPECT_TRUE(loading.IsProgressComplete());
    EXPECT_GE(engine::Time::GameTime(), LoadingManager::PROGRESS_DURATION) << "shown before the loading bar ended";

    // The numbered start-up lines, in order, each with a time that never goes back.
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> steps = {
        "[Loading Time]: 0. Game settings and debug panel are configured. ",
        "[Loading Time]: 1. Localization initialize started. ",
        "[Loading Time]: 2. Splash screen is done. ",
        "[Loading Time]: 3. Application scope is created. ",
        "[Loading Time]: 4. Application scope initialize is started. ",
        "[Loading Time]: 5. Data and resource scopes' initialized. ",
        "[LoadingTime]: 6. Checking LocalizationSystem IsInitialized ",
        "[Loading Time]: 7. Application scope services initialized. ",
        "[Loading Time]: Open scene task triggered MainMenu. ",
        "[Loading Time]: Initial loading starting... ",
        "[Loading Time]: Initial loading, loading scope initialized. ",
        "[Loading Time]: Waiting for consent is not necessary. ",
        "[Loading Time]: Initial loading flow ended. ",
        "[Loading Time]: Scene created. MainMenu, ",
        "[Loading Time]: Scene initialized. MainMenu, ",
        "[Loading Time]: Loading screen hidden. ",
        "[Loading Time]: Open scene task done MainMenu. ",
    };
    size_t at = 0;
    double lastTime = 0.0;
    for (const std::string& step : steps) {
        const size_t found = FindLine(lines, step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step;
        const double time = std::strtod(lines[found].c_str() + lines[found].find(step) + step.size(), nullptr);
        EXPECT_GE(time, lastTime) << step;
        lastTime = time;
        at = found + 1;
    }
    EXPECT_NE(FindLine(lines, "[ApplicationScope]: Initializing Managers"), std::string::npos);
    EXPECT_EQ(FindLine(lines, "did not finish"), std::string::npos) << "a start-up step failed";
    // A boolean in a line reads True or False, as everywhere else in the log.
    for (const std::string& line : lines) {
        for (const char* lower : {": true", ": false", "= true", "= false"}) {
            EXPECT_EQ(line.find(lower), std::string::npos) << line;
        }
    }

    // The first opening sent "app_open".
    auto* analytics = dynamic_cast<services::LocalAnalyticsService*>(&services::IAnalyticsService::Current());
    ASSERT_NE(analytics, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const auto& event : analytics->Received()) {
                if (event.dump().find("app_open") != std::string::npos) return true;
            }
            return false;
        },
        60));

    // A pause reaches the main menu, stops the running frame-rate sample and commits what the
    // menu changed without a save of its own.
    EXPECT_TRUE(app->IsFpsSampleRunning());
    engine::io::Prefs::SetInt("pause_probe", 1);
    engine::Application::NotifyPause(true);
    EXPECT_EQ(menu->PauseCount(), 1);
    EXPECT_FALSE(app->IsFpsSampleRunning());
    EXPECT_FALSE(engine::io::Prefs::HasPendingChanges()) << "a kill during the pause would lose it";
    engine::io::Prefs::DeleteKey("pause_probe");
    engine::Application::NotifyPause(false);

    // Switch 1: main menu -> gameplay. A second request in the same frame is refused.
    engine::WeakRef<engine::GameObject> menuContainer(&menu->Container());
    int menuTaskSteps = 0;
    auto menuTask = menu->GetNewTask([&menuTaskSteps]() -> engine::Routine {
        while (true) {
            ++menuTaskSteps;
            co_await engine::NextFrame();
        }
    });
    menuTask->Start();
    // The routine keeps the old scene up for a frame, so the opening is still running when the
    // second request comes.
    app->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::Campaign), false,
                   []() -> engine::Routine { co_await engine::NextFrame(); });
    ASSERT_TRUE(app->IsSceneOpening());
    app->OpenScene(SceneType::MainMenu, nullptr);
    ASSERT_NE(FindLine(Lines(), "There is an ongoing scene opening task, new one isn't allowed."), std::string::npos);
    ASSERT_TRUE(StepUntil([&] { return SceneShown(*app) && dynamic_cast<GameplayScope*>(app->ActiveScope()) != nullptr; }));
    EXPECT_EQ(static_cast<GameplayScope*>(app->ActiveScope())->Mode(), GameMode::Campaign);
    _loop.Step();
    EXPECT_FALSE(menuContainer.IsAlive()) << "the old main-menu container survived the switch";
    const int stepsAfterSwitch = menuTaskSteps;
    _loop.Step();
    _loop.Step();
    EXPECT_EQ(menuTaskSteps, stepsAfterSwitch) << "a task of the old scope still runs";
    EXPECT_FALSE(menuTask->IsDone());

    // Switch 2: gameplay -> main menu.
    auto* gameplay = app->ActiveScope();
    engine::WeakRef<engine::GameObject> gameplayContainer(&gameplay->Container());
    int gameplayTaskSteps = 0;
    auto gameplayTask = gameplay->GetNewTask([&gameplayTaskSteps]() -> engine::Routine {
        while (true) {
            ++gameplayTaskSteps;
            co_await engine::NextFrame();
        }
    });
    gameplayTask->Start();
    app->OpenScene(SceneType::MainMenu, std::make_shared<MainMenuTransferData>(false, "ingame_back_to_menu"));
    ASSERT_TRUE(StepUntil([&] { return SceneShown(*app) && dynamic_cast<MainMenuScope*>(app->ActiveScope()) != nullptr; }));
    // The record handed to the switch is what the new scope routes by.
    EXPECT_EQ(static_cast<MainMenuScope*>(app->ActiveScope())->Source(), "ingame_back_to_menu");
    _loop.Step();
    EXPECT_FALSE(gameplayContainer.IsAlive());
    const int gameplayStepsAfterSwitch = gameplayTaskSteps;
    _loop.Step();
    EXPECT_EQ(gameplayTaskSteps, gameplayStepsAfterSwitch);
    EXPECT_EQ(dynamic_cast<MainMenuScope*>(app->ActiveScope())->Source(), "ingame_back_to_menu");

    // A quit is delivered to the scene scope as a pause.
    auto* secondMenu = dynamic_cast<MainMenuScope*>(app->ActiveScope());
    engine::Application::NotifyQuit();
    EXPECT_EQ(secondMenu->PauseCount(), 1);
}

// Quitting while the first level's tutorial card shows: the level goes with the application,
// and its card with it, without a hide animation started on the switched-off application.
TEST_F(StartupE2ETest, QuittingDuringTheFirstLevelsTutorialEndsWithoutAnError) {
    engine::io::Prefs::DeleteKey("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY));
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    ApplicationScope* app = LoadingManager::BuildLoadingScene().GetApplicationScope();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(StepUntil([&] {
        auto* ui = app->GetDependencyInjector().GetDependency<UIManager>();
        TutorialPopupController* card = ui != nullptr ? ui->GetTutorialPopupController() : nullptr;
        return dynamic_cast<GameplayScope*>(app->ActiveScope()) != nullptr && card != nullptr && card->IsOpen();
    })) << "the first level's tutorial card never showed";
    _loop.Shutdown();
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(FindLine(lines, "Routine could not be started"), std::string::npos) << lines[FindLine(lines, "Routine could not")];
    EXPECT_EQ(FindLine(lines, "[Error][EngineLog]"), std::string::npos) << lines[FindLine(lines, "[Error][EngineLog]")];
}

TEST_F(StartupE2ETest, ALevelNoHostCanDeliverBringsTheMenuBackSayingThereIsNoConnection) {
    ApplicationScope* app = nullptr;
    MainMenuScope* menu = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartToTheMenu(app, menu));
    EXPECT_EQ(menu->GetNoticeText(), "");

    // Past the packaged levels, with no content host answering (none is configured here).
    app->GetOwnedDataScope()->SetCurrentLevel(200);
    menu->PlayNextLevel();
    ASSERT_TRUE(StepUntil([&] { return SceneShown(*app) && dynamic_cast<MainMenuScope*>(app->ActiveScope()) == nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return SceneShown(*app) && dynamic_cast<MainMenuScope*>(app->ActiveScope()) != nullptr; }));
    menu = dynamic_cast<MainMenuScope*>(app->ActiveScope());
    EXPECT_EQ(menu->GetNoticeText(), LocalizationSystem::Localize("id_network_error_info_text"));
    EXPECT_EQ(menu->GetNoticeText().rfind("No connection.", 0), 0u) << menu->GetNoticeText();
}

TEST_F(StartupE2ETest, AStoreThatCannotBeOpenedTellsThePlayerProgressIsNotSaved) {
    engine::io::Prefs::Close();
    ASSERT_TRUE(std::filesystem::create_directories(_dir / "taken.db"));  // a folder where the file would be
    ASSERT_FALSE(engine::io::Prefs::Open(_dir / "taken.db"));
    ApplicationScope* app = nullptr;
    MainMenuScope* menu = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartToTheMenu(app, menu));
    EXPECT_EQ(menu->GetNoticeText(), LocalizationSystem::Localize(MainMenuScope::PROGRESS_NOT_SAVED_KEY));
    EXPECT_NE(menu->GetNoticeText(), MainMenuScope::PROGRESS_NOT_SAVED_KEY) << "every language has the text";
    EXPECT_FALSE(engine::io::Prefs::Save()) << "nothing is written from a store that never opened";
}

// A store that stops taking saves while the menu is up (another process holds it, as a full
// disk would refuse it): the player reads so until the changes are written.
TEST_F(StartupE2ETest, SavesThatFailWhileTheMenuIsUpShowTheNoticeUntilTheStoreTakesThemAgain) {
    ApplicationScope* app = nullptr;
    MainMenuScope* menu = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartToTheMenu(app, menu));
    EXPECT_EQ(menu->GetNoticeText(), "");

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(engine::io::Prefs::CurrentPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    app->GetOwnedDataScope()->SetCurrentLevel(7);  // saves at once, and cannot
    const std::string notSaved = LocalizationSystem::Localize(MainMenuScope::PROGRESS_NOT_SAVED_KEY);
    EXPECT_TRUE(StepUntil([&] { return menu->GetNoticeText() == notSaved; }, 5)) << menu->GetNoticeText();

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(StepUntil([&] { return menu->GetNoticeText().empty(); }, 3 * engine::FrameLoop::PREFS_RETRY_FRAMES));
    EXPECT_FALSE(engine::io::Prefs::HasPendingChanges());
}

}  // namespace
