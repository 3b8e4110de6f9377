// Leaving and erasing through the real input path: the quit popup's button ends a real process
// with status 0 and its progress saved; deleting the account leaves nothing of the player in the
// data folder, and the next start is a first launch.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopup.h"
#include "MainMenuScope/UI/DeleteAccountPopup/DeleteAccountPopupController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopup.h"
#include "MainMenuScope/UI/QuitGamePopup/QuitGamePopupController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/ChildProcess.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;
namespace fs = std::filesystem;

// When this variable is set, the test binary runs the game on the named folder instead of its
// tests. The parent sets it only for the child it starts.
constexpr const char* QUIT_CHILD_DIR_ENV = "LETTERBREAK_QUIT_CHILD_DIR";
constexpr int UNSAVED_MARK = 4242;            // stored in memory only, just before the quit
constexpr int BACK_KEY_INTERVAL_FRAMES = 61;  // the key's one press a second, at the fixed 60 Hz step

std::string Key(int key) { return "c_" + std::to_string(key); }

engine::Vector2 CentreOf(engine::GameObject& object) {
    // A popup that has just opened may not be laid out yet. Updating the canvases first makes the
    // corners below current, so the tap lands on the button.
    engine::ui::Canvas::ForceUpdateCanvases();
    const auto corners = engine::ui::RectTransform::Of(object)->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f, 0.0f};
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
    return engine::ui::RectTransformUtility::WorldToScreenPoint(canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr,
                                                                middle);
}

// The child: the game as the binary runs it, on that folder. The quit popup in the menu, then its
// quit button tapped; the loop must end by itself, and the process ends as main does, static
// destructors included. Exit codes other than 0 say where it stuck.
[[noreturn]] void RunQuitChild(const fs::path& dir) {
    // The empty sink keeps the child's log lines off the console. The log files are still written,
    // and the parent reads them afterwards.
    TavrixLog::SetConsoleSinkForTests([](std::string_view) {});
    // Failures leave through _exit, which runs no destructors, so the code reaches the parent even
    // if a teardown would hang or crash. Only the successful path ends with std::exit.
    if (!testsupport::PrepareHeadlessDevice(dir)) ::_exit(3);
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    // Written before the loading scene is built, so that start-up finds a player past the tutorial
    // at level 7 and opens the menu instead of level 1.
    engine::io::Prefs::SetInt(Key(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
    engine::io::Prefs::SetInt(Key(Keys::CURRENT_LEVEL_KEY), 7);
    engine::platform::HeadlessBackend backend{};
    engine::FrameLoop loop(backend);
    ApplicationScope* app = LoadingManager::BuildLoadingScene().GetApplicationScope();
    auto* ui = app->GetDependencyInjector().GetDependency<UIManager>();
    auto stepUntil = [&loop](auto done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) loop.Step();
        return done();
    };
    const bool menu = stepUntil(
        [&] {
            auto* scope = dynamic_cast<MainMenuScope*>(app->ActiveScope());
            return scope != nullptr && !app->IsSceneOpening() && scope->IsShown() && !InputLock::MainMenuInputLock().IsLocked();
        },
        4000);
    if (!menu) ::_exit(4);
    app->GetOwnedDataScope()->UpdatePlayerConfig(Keys::RATE_US_LAST_SHOWN_LEVEL_KEY, UNSAVED_MARK);
    // The back key, pressed as a player presses it. The day's wheel, which the menu opens by itself
    // on a day's first visit, does not answer the key: the player closes it with its close button
    // first. The key takes one press a second.
    auto* quit = ui->GetScreen<QuitGamePopupController>();
    auto* wheel = ui->GetScreen<FortuneWheelPanelController>();
    // Each round either closes the wheel or presses the back key once. A wheel in the way costs
    // one round of the four and leaves three for the key.
    for (int step = 0; step < 4 && !quit->IsOpen(); ++step) {
        if (!stepUntil([] { return !InputLock::MainMenuInputLock().IsLocked(); }, 600)) ::_exit(5);
        if (wheel->IsOpen()) {
            backend.Tap(CentreOf(wheel->GetFortuneWheelPanel()->GetCloseButton()->GetGameObject()));
            // The result is not checked here: if the wheel is still open, the next round taps its
            // close button again.
            stepUntil([&] { return !wheel->IsOpen() && ui->IsMainPanelMenuState(); }, 600);
            continue;
        }
        backend.KeyPress(engine::KeyCode::Escape);
        // This wait is also the gap between two presses. If the popup does not open, all 61 frames
        // pass, one more than a second at 60 steps, so the next press is not swallowed by the
        // key's limit.
        stepUntil([&] { return quit->IsOpen(); }, BACK_KEY_INTERVAL_FRAMES);
    }
    if (!quit->IsOpen()) ::_exit(5);
    loop.Run(30);
    backend.Tap(CentreOf(dynamic_cast<QuitGamePopup*>(quit->GetPopup())->GetQuitButton()->GetGameObject()));
    // Run returns the number of frames it played. Fewer than 2000 means that the loop stopped by
    // itself, and the quit request shows that it stopped for the right reason.
    const int64_t frames = loop.Run(2000);
    if (frames >= 2000 || !engine::Application::IsQuitRequested()) ::_exit(6);
    // Shutdown comes before the close, because its pause is what saves the value still held in
    // memory, and that needs an open store.
    loop.Shutdown();
    engine::io::Prefs::Close();
    std::exit(0);
}

// Google Test sets up its environments before the first test. In the parent the variable is unset
// and nothing happens; in the child RunQuitChild never returns, so no test runs there.
class QuitChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* dir = std::getenv(QUIT_CHILD_DIR_ENV)) RunQuitChild(dir);
    }
};
// Registered during static initialisation, before the tests start. Google Test takes ownership of
// the object, so it must not be deleted here.
const auto* const g_quitChildEnvironment = ::testing::AddGlobalTestEnvironment(new QuitChildEnvironment);

// Every file under root, relative, outside the outside services' own records.
std::vector<std::string> PlayerFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        // rfind with position 0 tests for a prefix. "services/a.json" is skipped, while
        // "services2/a.json" is kept.
        if (relative == "services" || relative.rfind("services/", 0) == 0) continue;
        // Folders are listed too, marked by a slash, so even an empty one left behind counts as a
        // remnant.
        files.push_back(relative + (entry.is_directory() ? "/" : ""));
    }
    return files;
}

std::string Listing(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) text += "\n  " + file;
    return text;
}

class AccountE2ETest : public MenuTestApp {
protected:
    SettingsPanelController& Settings() const { return *UI().GetScreen<SettingsPanelController>(); }

    // Taps at the button's place on the screen and not through its handler. An ASSERT in here
    // leaves only this helper, which is why the tests wrap each call in ASSERT_NO_FATAL_FAILURE.
    void TapButton(VorelButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name() << " is not on screen";
        ASSERT_NO_FATAL_FAILURE(Tap(button->GetGameObject()));
        // A few frames for the tap to be played and handled before the caller looks at the result.
        Steps(3);
    }
};

TEST_F(AccountE2ETest, QuitEndsTheProcessWithStatusZeroAndEverythingSaved) {
    const fs::path dir = _dir / "quit";
    fs::create_directories(dir);
    // The game has to end a real process here, so it runs in a child, on a folder of its own below
    // the test's folder.
    ChildProcess child({{QUIT_CHILD_DIR_ENV, dir.string()}});
    ASSERT_TRUE(child.IsRunning());
    const std::optional<int> status = child.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "the game did not exit on its own (a signal or a crash)";
    EXPECT_EQ(*status, 0) << "3: no store, 4: no menu, 5: no quit popup, 6: the loop went on";

    // Opened only after the child has ended, so the values read are those it left on disk and not
    // anything from this process.
    ASSERT_TRUE(engine::io::Prefs::Open(dir / engine::io::Prefs::DEFAULT_FILE_NAME));
    EXPECT_EQ(engine::io::Prefs::GetInt(Key(Keys::RATE_US_LAST_SHOWN_LEVEL_KEY)), UNSAVED_MARK)
        << "what the session held in memory was not saved on the way out";
    EXPECT_EQ(engine::io::Prefs::GetInt(Key(Keys::CURRENT_LEVEL_KEY)), 7);
    engine::io::Prefs::Close();
    bool logged = false;
    for (const auto& entry : fs::directory_iterator(dir / "Logs")) {
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The line may be in any file of the folder, so all of them are read and one match is
        // enough.
        logged = logged || text.find("The player quit the game.") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the quit never reached the log";
}

TEST_F(AccountE2ETest, DeletingTheAccountLeavesNothingOfThePlayerAndTheNextStartIsAFirstLaunch) {
    // A player well into the game, with downloads of every kind on the disk.
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::German);
    MarkFirstLevelPlayed();
    engine::io::Prefs::SetInt(Key(Keys::CURRENT_LEVEL_KEY), 12);
    // The sound is switched off because the default is 1: if the old setting survived, the last
    // checks would read 0.
    engine::io::Prefs::SetInt(Key(Keys::SOUND_ENABLED_KEY), 0);
    // The save and the downloads below share the text "old-player", so a single search through the
    // bytes finds a remnant of either.
    engine::io::Prefs::SetString("LevelSaveKey", "{\"secret\":\"old-player-progress\"}");
    for (const char* file :
         {"DownloadedLevels/german/level_13.json", "BundleCache/backgrounds.abundle", "BackgroundPictures/4/picture.png",
          "SagaCityPictures/2/postcard.png", "DownloadedTestLevels/test_1.json"}) {
        fs::create_directories((_dir / file).parent_path());
        std::ofstream(_dir / file) << "old-player-download";
    }
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    // Kept from the first run for two later checks: no file may still contain this id, and the
    // next player must get a different one.
    const std::string playerId = Data().GetPlayerId();
    ASSERT_FALSE(playerId.empty());

    ASSERT_NO_FATAL_FAILURE(TapButton(View().GetSettingsButton()));
    ASSERT_TRUE(StepUntil([&] { return Settings().IsOpen() && Settings().IsShown(); }, 60));
    Steps(20);
    ASSERT_NO_FATAL_FAILURE(TapButton(Settings().GetSettingsPanel()->GetDeleteAccountButton()));
    auto* popup = UI().GetScreen<DeleteAccountPopupController>();
    ASSERT_TRUE(StepUntil([&] { return popup->IsOpen(); }, 60)) << "no confirmation";
    Steps(20);
    ASSERT_NO_FATAL_FAILURE(TapButton(popup->GetDeleteAccountPopup()->GetCancelButton()));
    ASSERT_TRUE(StepUntil([&] { return !popup->IsOpen(); }, 60));
    // Deleting ends in a quit request, so the lack of one, together with the unchanged level 12,
    // shows that cancel did not start it.
    EXPECT_FALSE(engine::Application::IsQuitRequested()) << "cancel erased something";
    EXPECT_EQ(Data().GetCurrentLevel(), 12);

    ASSERT_NO_FATAL_FAILURE(TapButton(Settings().GetSettingsPanel()->GetDeleteAccountButton()));
    ASSERT_TRUE(StepUntil([&] { return popup->IsOpen(); }, 60));
    Steps(20);
    ASSERT_NO_FATAL_FAILURE(TapButton(popup->GetDeleteAccountPopup()->GetDeleteButton()));
    // Checked without waiting: the request must be there within the three frames that TapButton
    // runs after the tap.
    EXPECT_TRUE(engine::Application::IsQuitRequested()) << "the game did not quit";
    // The way out, as the binary takes it: the shutdown's pause saves what the scopes still hold.
    _loop->Shutdown();
    // Closed before the folder is listed, so that anything the shutdown or the close writes back
    // is caught as well.
    engine::io::Prefs::Close();

    const std::vector<std::string> left = PlayerFiles(_dir);
    EXPECT_TRUE(left.empty()) << "left in the data folder:" << Listing(left);
    // The listing above does not stop the test when it finds something. This pass then tells
    // whether the files left hold the player's data, by the shared text or by the id.
    for (const auto& entry : fs::recursive_directory_iterator(_dir)) {
        if (!entry.is_regular_file() || entry.path().generic_string().find("/services/") != std::string::npos) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("old-player"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(playerId), std::string::npos) << entry.path();
    }

    // Keys that must be gone are checked inside the callback, and the values that the new start
    // fills in are checked after it.
    ASSERT_NO_FATAL_FAILURE(Reboot([] {
        EXPECT_FALSE(LocalizationSystem::HasUserSelectedLanguage()) << "the chosen language survived";
        EXPECT_FALSE(engine::io::Prefs::HasKey(Key(Keys::CURRENT_LEVEL_KEY)));
        EXPECT_FALSE(engine::io::Prefs::HasKey(Key(Keys::GAMEPLAY_TUTORIAL_STEP_KEY)));
        EXPECT_FALSE(engine::io::Prefs::HasKey("LevelSaveKey"));
    }));
    EXPECT_TRUE(StepUntil([&] { return LevelRunning(); })) << "a first launch goes straight into level 1";
    // The old player stood at level 12, so a 1 here can only come from a fresh start.
    EXPECT_EQ(Data().GetCurrentLevel(), 1);
    EXPECT_EQ(Data().GetPlayerConfig(Keys::SOUND_ENABLED_KEY), 1) << "the settings are back at their defaults";
    EXPECT_NE(Data().GetPlayerId(), playerId) << "the new player has an id of their own";
}

}  // namespace
}  // namespace menutest
