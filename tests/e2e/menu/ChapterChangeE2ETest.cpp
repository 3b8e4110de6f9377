// Playing on from the menu into a new chapter, headless through the real input path: the Play
// button, the level won by drags, back in the menu the Play button again, the chapters screen
// with its cards and sounds, the new chapter's picture behind the menu, and the next level.
// The chapter pictures come from the shipped remote content, served on 127.0.0.1.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "LetterbreakPaths.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopup.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupController.h"
#include "MainMenuScope/UI/BackgroundTransitionFullScreenPopup/BackgroundTransitionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "ResourcesScope/Services/BackgroundResourcesService.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestHttpServer.h"
#include "tests/support/ContentTestSupport.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/HostReplies.h"
#include "tests/support/ProcessStateGuard.h"

namespace {

namespace Keys = PlayerConfigKeyConstants;

// Reads the stored value straight from Prefs, past the game's data classes, so a test sees what
// was really written. The name is the key's number behind a prefix: key 12 is held as "c_12".
int Config(int key) { return engine::io::Prefs::GetInt("c_" + std::to_string(key)); }
// Used before the app is built, to lay down the state that start-up will find. Writing under a
// different name than Config reads would leave the game on its defaults.
void SetConfig(int key, int value) { engine::io::Prefs::SetInt("c_" + std::to_string(key), value); }

// The sprite a shipped chapter picture is drawn under.
std::string Picture(int id) {
    // Picture numbers start at 1 while the stored background indexes start at 0, so index 0 goes
    // with Picture(1) and index 1 with Picture(2).
    return BackgroundResourcesService::GetPictureSpriteName(id, fmt::format("Chapter{0}Background", id));
}

// Runs the real app against a local content server, with its own device folder, headless backend
// and frame loop for each test. A test first sets any special server routes, then calls Boot,
// which stores the player's state and builds the app. From there StepUntil drives time frame by
// frame, Tap and WinLevel feed input, and the tests check screens, stored config values and
// sounds. TearDown undoes the process-wide changes, so that the next test starts from the same
// ground.
class ChapterChangeE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder; a
        // folder left by an earlier run under the same id is emptied first.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_chapter_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // The server has to be set up before the next step, which hands its address to the game
        // through the environment.
        _server.ServeDirectory("/cdn", std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote");
        ::setenv(engine::io::Settings::EnvironmentName("primary_content_host").c_str(), _server.Url("/cdn").c_str(), 1);
        // The setting was only just put into the environment, so the settings are read again to
        // pick it up before the game asks for content.
        engine::io::Settings::Reload();
    }
    void TearDown() override {
        // Null when Boot stopped before it made the loop; there is then nothing to shut down.
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            // The loop was built on a reference to the backend, so it goes first.
            _loop.reset();
            _backend.reset();
        }
        engine::Scene::Clear();
        // The sink set by CountLines captures this fixture and must be gone before the fixture is.
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::Device::Reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        ::unsetenv(engine::io::Settings::EnvironmentName("primary_content_host").c_str());
        // Read again after the variable is removed, or later tests would keep the address of a
        // server that no longer runs.
        engine::io::Settings::Reload();
        testsupport::ResetProcessState();
        // Comes last, once Prefs is closed and nothing of the game still runs on the folder.
        std::filesystem::remove_all(_dir);
    }

    // A player at level 6, English chosen, every gameplay tutorial done, one win short of the
    // first chapter's end.
    void Boot() {
        // The player's state is written between this and BuildLoadingScene, so that start-up loads
        // it as if from an earlier session.
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        engine::net::NetworkStatus::SetSimulated(true);
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        SetConfig(Keys::CURRENT_LEVEL_KEY, 6);
        // Today's wheel was already offered: the menu opens on its way on.
        SetConfig(Keys::FORTUNE_WHEEL_DATE_KEY, FortuneWheelPanelController::GetTodayDateKey(nullptr));
        // A finished tutorial is stored as 3 under the step keys and as 2 under the phase keys.
        // The first entry names std::pair so that the plain braces after it take the same type.
        for (const auto& [key, value] : {std::pair{Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 3},
                                         {Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, 2},
                                         {Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY, 2},
                                         {Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY, 2},
                                         {Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3},
                                         {Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, 2},
                                         {Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, 2}}) {
            SetConfig(key, value);
        }
        SetConfig(Keys::LEVEL_END_PROGRESS_KEY, 4);  // the first chapter takes 5 wins
        // The state is saved before the app exists, so nothing the game does at start-up can come
        // ahead of it.
        engine::io::Prefs::Save();
        _backend = std::make_unique<engine::platform::HeadlessBackend>();
        // The loop keeps working on this backend, so the backend is made first and must outlive
        // it.
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        // A borrowed pointer: the scope belongs to the app, so it must not be used after the loop
        // has shut down.
        _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(_app, nullptr);
    }

    // From now on, how many log lines hold `part`.
    const std::atomic<int>& CountLines(std::string part) {
        // Without this the lines might not reach the sink, and a count of 0 would prove nothing.
        TavrixLog::SetDisplayLoggingActive(true);
        // The sink may be called away from the test's own thread, hence the atomic counter. The
        // count is not set back here, so a second call in one test would add to the first.
        TavrixLog::SetConsoleSinkForTests([this, part = std::move(part)](std::string_view line) {
            if (line.find(part) != std::string_view::npos) ++_counted;
        });
        // Returned by reference, so the caller reads the count as it stands at that moment, not as
        // it was at the call.
        return _counted;
    }

    // Each frame begins once the content host has answered what the game asked it.
    template <class F>
    bool StepUntil(F done, int maxFrames = 4000) {
        // The condition is tested before a step is taken and once more after the last one. With a
        // limit of 200 that is at most 200 steps and 201 tests, and no step at all if it already
        // holds.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            // Waiting in real time for the server keeps the number of game frames independent of
            // how quick the machine is.
            EXPECT_TRUE(testsupport::AwaitHostReplies(_server)) << "the content host never answered";
            _loop->Step();
        }
        return done();
    }

    // Null whenever another scope is active, so the result must be fetched again after a scene
    // switch and not kept.
    MainMenuScope* Menu() const { return _app != nullptr ? dynamic_cast<MainMenuScope*>(_app->ActiveScope()) : nullptr; }
    GameplayScope* Gameplay() const { return _app != nullptr ? dynamic_cast<GameplayScope*>(_app->ActiveScope()) : nullptr; }
    // The order guards the calls: the scope is known to exist before it is asked whether it is
    // shown. A menu whose scene is still opening doesn't count as ready.
    bool MenuReady() const { return Menu() != nullptr && !_app->IsSceneOpening() && Menu()->IsShown(); }
    bool LevelRunning() const {
        return Gameplay() != nullptr && !_app->IsSceneOpening() && Gameplay()->GetGameManager().IsGameStarted();
    }
    UIManager& UI() const { return *_app->GetDependencyInjector().GetDependency<UIManager>(); }
    BackgroundManager& Backgrounds() const { return *_app->GetDependencyInjector().GetDependency<BackgroundManager>(); }
    BackgroundTransitionFullScreenPopupController& Transition() const {
        return *UI().GetScreen<BackgroundTransitionFullScreenPopupController>();
    }
    // Gives a readable word instead of failing when there is no background object or no image on
    // it, so a failed comparison prints what was found.
    std::string BackgroundSprite() const {
        engine::GameObject* parent = Backgrounds().BackgroundParent();
        auto* image = parent != nullptr ? parent->GetComponent<engine::ui::Image>() : nullptr;
        return image != nullptr ? image->GetSprite().Name() : "(none)";
    }

    // Takes the middle between two opposite corners: for (100, 200) and (300, 260) that is (200,
    // 230). The cast to a reference throws if the object isn't a UI element, which ends the test
    // rather than tapping at a wrong place.
    engine::Vector2 ScreenPointOf(engine::GameObject& object) const {
        auto& rect = dynamic_cast<engine::ui::RectTransform&>(object.GetTransform());
        // Pending layout is applied first, or the corners could be those from before the last
        // change.
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = rect.GetWorldCorners();
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f, corners[0].z};
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
        engine::ui::Camera* camera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
        // Without an event camera the canvas is drawn straight onto the screen, so its world
        // coordinates already are screen coordinates.
        if (camera == nullptr) return {middle.x, middle.y};
        const engine::Vector3 screen = camera->WorldToScreenPoint(middle);
        return {screen.x, screen.y};
    }
    void Tap(engine::Vector2 point) {
        _backend->PointerDown(point);
        // Puts press and release into separate frames. StepUntil then runs frames until the queued
        // input is used up.
        _backend->NextFrame();
        _backend->PointerUp(point);
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
    }
    // The main panel's way on: the start-level button, or on the level-completed screen the
    // next-chapter button once it takes taps.
    void TapPlay() {
        // A tap while the menu is locked would be lost, so the lock, the menu and the button
        // itself are all waited for.
        ASSERT_TRUE(StepUntil([&] {
            return MenuReady() && !InputLock::MainMenuInputLock().IsLocked() && Menu()->GetPlayOnButtonObject() != nullptr;
        })) << "the menu stayed locked";
        // The position is read only now, after the wait, because the button may have moved or
        // changed while the menu came in.
        Tap(ScreenPointOf(*Menu()->GetPlayOnButtonObject()));
    }

    // Every pending target word dragged over its live tiles, one step per frame.
    void WinLevel() {
        int played = 0;
        // The scope is asked for anew in each round, since the level can close after the last word
        // and take its managers with it.
        while (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) {
            GameplayScope& scope = *Gameplay();
            const std::vector<std::u16string> pending = scope.GetObjectiveService().PendingTargetWords();
            if (pending.empty()) break;
            // A stop for a level that makes no progress: forty words may be dragged, and the
            // forty-first round fails.
            ASSERT_LT(played++, 40) << "the level does not end";
            const GridManager& grid = scope.GetGridManager();
            std::vector<engine::Vector2> points;
            // A word can have more than one path on the board; the first one whose letters are all
            // live is taken.
            for (const WordPath& path : scope.GetWordPathService().CurrentResult()->GetPaths(pending.front())) {
                // Points gathered on a path that turned out dead are dropped before the next path
                // is tried.
                points.clear();
                bool live = true;
                for (const Vorel2Int& cell : path) {
                    WordLetter* letter = nullptr;
                    // The order of the tests matters: the letter is looked at only once the grid
                    // has found one, so a cell without a letter is not dereferenced.
                    live = live && grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
                    if (!live) break;
                    const engine::Vector3 screen =
                        engine::ui::Camera::Main()->WorldToScreenPoint(grid.GetLetterWorldPosition(*letter));
                    points.push_back({screen.x, screen.y});
                }
                if (live) break;
            }
            ASSERT_FALSE(points.empty()) << "no live path for a pending word";
            // The drag is queued as one move per frame, so the game sees the finger on each tile
            // in turn. For a word of three letters: down on the first, a move to the second, a
            // move to the third, then up there a frame later.
            _backend->PointerDown(points.front());
            for (size_t i = 1; i < points.size(); ++i) {
                _backend->NextFrame();
                _backend->PointerMove(points[i]);
            }
            _backend->NextFrame();
            _backend->PointerUp(points.back());
            ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
            // Collecting a word holds locks while it plays. The next drag waits until they are
            // back, or until the level is gone after the final word.
            ASSERT_TRUE(StepUntil(
                [&] { return Gameplay() == nullptr || Gameplay()->GetCollectManager().HeldCollectLockCount() == 0; }, 600));
        }
    }

    std::filesystem::path _dir;
    // Declared ahead of the backend and the loop, so if TearDown leaves them to the destructor,
    // the server still goes after both.
    testsupport::TestHttpServer _server;
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
    std::atomic<int> _counted{0};
};

TEST_F(ChapterChangeE2ETest, TheLastWinOfAChapterOpensTheChaptersScreenThenTheNewPictureAndTheNextLevel) {
    Boot();
    // Start-up fetches content and loads scenes, so it gets the default limit of 4000 frames.
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "start-up did not open the menu";
    EXPECT_EQ(Config(Keys::ACTIVE_BACKGROUND_INDEX_KEY), 0);
    TapPlay();
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the Play button did not open level 6";
    ASSERT_EQ(Gameplay()->CurrentLevelIndex(), 6);
    // Takes the stored progress from 4 to 5 wins, which is the length of the first chapter.
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "the won level never came back to the menu";
    EXPECT_EQ(Menu()->Source(), "level_completed");
    DataScope& data = *_app->GetDataScope();
    ASSERT_TRUE(data.ShouldShowNextChapter()) << "the fifth win ends the first chapter";
    EXPECT_EQ(Config(Keys::BACKGROUND_PROGRESS_INDEX_KEY), 0) << "after a win the chapter waits for the menu";
    // Read after the win and before the tap, so that the later difference holds the chapter bar's
    // reward alone.
    const int coins = data.GetInventoryItemAmount(1);

    // Drops the sounds of the level and the menu, which would otherwise mix with those of the
    // cards.
    engine::AudioMixer::ClearHistory();
    // Counting starts before the tap, so a wrong release at any point of the change is caught.
    const std::atomic<int>& reports = CountLines("Inconsistent lock decrease");
    TapPlay();
    EXPECT_TRUE(UI().IsNextChapterTransitioning()) << "from the tap on, while the menu hides";
    BackgroundTransitionFullScreenPopupController& transition = Transition();
    ASSERT_TRUE(StepUntil([&] { return transition.IsOpen(); }, 600)) << "the chapters screen never showed";
    EXPECT_TRUE(UI().IsNextChapterTransitioning());
    EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked());
    // Fetched only now that the screen is open.
    BackgroundTransitionFullScreenPopup& view = *transition.GetView();
    EXPECT_EQ(view.GetHeaderText(), "Chapters");
    EXPECT_FALSE(view.PreviousBackgroundHolder()->ActiveSelf()) << "no card before the first chapter";
    // Card 1 is the chapter being left, cards 2 and 3 both carry the one coming in, and card 4
    // shows the chapter after that.
    EXPECT_EQ(view.CardImage(1)->GetSprite().Name(), Picture(1));
    EXPECT_EQ(view.CardImage(2)->GetSprite().Name(), Picture(2));
    EXPECT_EQ(view.CardImage(3)->GetSprite().Name(), Picture(2));
    EXPECT_EQ(view.CardImage(4)->GetSprite().Name(), Picture(3));
    // Compared again with the same sum once the next level runs; a second booking during the cards
    // would show there.
    EXPECT_EQ(data.GetInventoryItemAmount(1), coins + data.GetLevelEndProgressReward()) << "the bar's reward is booked once";
    EXPECT_EQ(Config(Keys::BACKGROUND_PROGRESS_INDEX_KEY), 0) << "nothing is stored before the cards have played";
    // The zero point for the card sounds checked at the end, on the game's own clock.
    const double shownAt = engine::Time::UnscaledTime();

    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }, 1200)) << "the next level never started";
    EXPECT_EQ(Gameplay()->CurrentLevelIndex(), 7);
    // Now, after the cards, both indexes move from 0 to 1, and the waiting flag is cleared so that
    // the chapter isn't shown twice.
    EXPECT_EQ(Config(Keys::ACTIVE_BACKGROUND_INDEX_KEY), 1);
    EXPECT_EQ(Config(Keys::BACKGROUND_PROGRESS_INDEX_KEY), 1);
    EXPECT_EQ(Config(Keys::PENDING_NEXT_CHAPTER_KEY), 0);
    EXPECT_EQ(BackgroundSprite(), Picture(2));
    EXPECT_EQ(data.GetInventoryItemAmount(1), coins + data.GetLevelEndProgressReward());
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    // The screen's lock goes back before the scene switch resets it: a release after the reset
    // matches no hold and reaches the crash relay as an inconsistent decrease.
    TavrixLog::Flush();
    EXPECT_EQ(reports.load(), 0) << "the chapter change released the menu's lock after its reset";

    // Card in, page turn and card out at their times from the start of the cards.
    std::vector<double> cardSounds;
    for (const engine::AudioPlayRecord& record : engine::AudioMixer::History()) {
        // The screen is noticed open a little after its first sound may have started, so a small
        // lead is allowed: with the screen seen at 10.00, a sound at 9.96 is kept and one at 9.90
        // is not.
        if (record.clipName == "whoosh" && record.time >= shownAt - 0.05) cardSounds.push_back(record.time - shownAt);
    }
    // Matches within a tenth of a second: a sound at 1.33 counts for 1.28, one at 1.40 does not.
    const auto near = [&cardSounds](double at) {
        return std::any_of(cardSounds.begin(), cardSounds.end(), [at](double t) { return std::abs(t - at) < 0.1; });
    };
    EXPECT_TRUE(near(0.0) && near(1.28) && near(2.23)) << cardSounds.size() << " card sounds";
}

// The next picture cannot be had: the chapters screen replays the first chapter's picture as
// the incoming card, leaves the card after it empty, and counts the chapter without deleting a
// picture. The next transition jumps to the newest chapter; cut short by a reset, it stores
// nothing and gives the menu back.
TEST_F(ChapterChangeE2ETest, WithoutTheNextPictureTheCardsReplayAndACutShortTransitionStoresNothing) {
    // Set before Boot, so that the very first request for this picture already gets the 404. The
    // other files still come from the served folder.
    _server.Route("/cdn/development/android/backgrounds/2.abundle", testsupport::TestHttpResponse(404));
    // A bundle whose picture nothing can draw: its card stays empty.
    _server.Route(
        "/cdn/development/android/backgrounds/4.abundle",
        testsupport::TestHttpResponse(
            200, contenttest::AsString(contenttest::PackBundle(
                     {{"BackgroundDefinitionData.json", R"({"BackgroundSprite":"NoSuchPicture","SelectionColorId":3})"}}))));
    Boot();
    // The test opens the screen itself and doesn't go through TapPlay, so it has to wait for the
    // menu's lock here.
    ASSERT_TRUE(StepUntil([&] { return MenuReady() && !InputLock::MainMenuInputLock().IsLocked(); }));
    BackgroundTransitionFullScreenPopupController& transition = Transition();
    int completions = 0;
    BackgroundTransitionFullScreenPopupOpenData data;
    // The same data serves both transitions below, so the counter is their sum: 1 after the first,
    // and still 1 if the second is cut short.
    data.OnTransitionComplete = [&completions] { ++completions; };

    UI().ShowBackgroundTransitionFullScreenPopup(data);
    ASSERT_TRUE(StepUntil([&] { return transition.IsOpen(); }, 600)) << "the chapters screen never showed";
    // The first number is the chapter progress and the second the background index, as the stored
    // values after the transition show: progress goes to 1 while the picture stays at index 0.
    EXPECT_EQ(transition.GetAdvanceData(), (BackgroundAdvanceData{1, 0}));
    BackgroundTransitionFullScreenPopup* view = transition.GetView();
    EXPECT_FALSE(view->PreviousBackgroundHolder()->ActiveSelf());
    EXPECT_EQ(view->CardImage(1)->GetSprite().Name(), Picture(1));
    EXPECT_EQ(view->CardImage(2)->GetSprite().Name(), Picture(1)) << "the replayed chapter comes in";
    // Cards 2 and 3 stay a pair here as well, both with the replayed picture.
    EXPECT_EQ(view->CardImage(3)->GetSprite().Name(), Picture(1));
    EXPECT_FALSE(view->CardImage(4)->IsEnabled()) << "no picture for the chapter after it";
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 600)) << "the transition never ended";
    // The chapter is counted although its picture is missing, so the player is not held at the
    // same chapter.
    EXPECT_EQ(Config(Keys::BACKGROUND_PROGRESS_INDEX_KEY), 1);
    EXPECT_EQ(Config(Keys::ACTIVE_BACKGROUND_INDEX_KEY), 0);
    EXPECT_EQ(BackgroundSprite(), Picture(1));
    EXPECT_TRUE(Backgrounds().CachedSprite(1).IsValid()) << "replaying deletes no picture";
    // The lock may be freed some frames after the callback, and the second transition should start
    // from a free menu.
    ASSERT_TRUE(StepUntil([&] { return !InputLock::MainMenuInputLock().IsLocked(); }, 120));

    UI().ShowBackgroundTransitionFullScreenPopup(data);
    ASSERT_TRUE(StepUntil([&] { return transition.IsOpen(); }, 600));
    EXPECT_EQ(transition.GetAdvanceData(), (BackgroundAdvanceData{2, 2})) << "a picture at hand again: the newest chapter";
    view = transition.GetView();
    // Index 2 belongs to the third picture, so the second chapter, whose picture can't be had, is
    // passed over.
    EXPECT_EQ(view->CardImage(2)->GetSprite().Name(), Picture(3));
    EXPECT_FALSE(view->CardImage(4)->IsEnabled()) << "a picture nothing can draw leaves its card empty";
    // A condition that is never true simply runs the frames: one second, which puts the reset in
    // the middle of the cards.
    StepUntil([] { return false; }, 60);
    transition.Reset();
    // Four more seconds, long past the last card sound of a full run at 2.23 seconds, so a late
    // callback or store would have happened by now.
    StepUntil([] { return false; }, 4 * 60);
    EXPECT_EQ(completions, 1);
    // All three stay as the first transition left them; had the second gone through, progress and
    // index would both be 2.
    EXPECT_EQ(Config(Keys::BACKGROUND_PROGRESS_INDEX_KEY), 1);
    EXPECT_EQ(Config(Keys::ACTIVE_BACKGROUND_INDEX_KEY), 0);
    EXPECT_EQ(BackgroundSprite(), Picture(1));
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "a reset mid-cards gives the menu back";
}

// A content host that takes the next chapter's request and never answers: the chapters screen
// waits a few seconds, not the download time-outs, then plays the replayed chapter.
TEST_F(ChapterChangeE2ETest, AHostThatNeverAnswersHoldsTheChaptersScreenOnlyAFewSeconds) {
    // The delay is far longer than the test runs, so for the game the answer simply doesn't come.
    _server.Route("/cdn/development/android/backgrounds/2.abundle",
                  testsupport::TestHttpResponse(200, "late").WithDelay(std::chrono::minutes(10)));
    Boot();
    ASSERT_TRUE(StepUntil([&] { return MenuReady() && !InputLock::MainMenuInputLock().IsLocked(); }));
    BackgroundTransitionFullScreenPopupController& transition = Transition();
    int completions = 0;
    BackgroundTransitionFullScreenPopupOpenData data;
    data.OnTransitionComplete = [&completions] { ++completions; };

    // Measured on the game's clock, which moves with the frames, so a slow machine doesn't change
    // the result.
    const double askedAt = engine::Time::UnscaledTime();
    UI().ShowBackgroundTransitionFullScreenPopup(data);
    // Allows 1200 frames, wide enough that a wait too long fails on the bounds below with its
    // length, not just here.
    ASSERT_TRUE(StepUntil([&] { return transition.IsOpen(); }, 20 * 60)) << "the chapters screen never showed";
    const double waited = engine::Time::UnscaledTime() - askedAt;
    // The wait must use up the limit but not run much over it. If the limit were 5 seconds, 4.9 up
    // to just under 6 would pass; a shorter wait would mean the screen gave up early.
    EXPECT_GE(waited, BackgroundTransitionFullScreenPopupController::PICTURES_WAIT_LIMIT - 0.1);
    EXPECT_LT(waited, BackgroundTransitionFullScreenPopupController::PICTURES_WAIT_LIMIT + 1.0);
    EXPECT_EQ(transition.GetAdvanceData(), (BackgroundAdvanceData{1, 0})) << "no answer counts as no picture";
    BackgroundTransitionFullScreenPopup* view = transition.GetView();
    EXPECT_EQ(view->CardImage(1)->GetSprite().Name(), Picture(1)) << "a picture at hand still comes";
    EXPECT_EQ(view->CardImage(2)->GetSprite().Name(), Picture(1));
    EXPECT_FALSE(view->CardImage(4)->IsEnabled());
    // The cards then play to their end as usual, and the chapter counts while the old picture
    // stays, just as when the host answers that it has none.
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 600));
    EXPECT_EQ(Config(Keys::BACKGROUND_PROGRESS_INDEX_KEY), 1);
    EXPECT_EQ(Config(Keys::ACTIVE_BACKGROUND_INDEX_KEY), 0);
}

}  // namespace
