// A whole campaign level played headless by scripted drags through the real input path, from
// start-up on an empty persistent folder; and the same level stopped mid-way without a pause
// and started again from the files it left behind.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/LocalizationSystem/LocalizationKeys.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/ProcessStateGuard.h"

namespace {

// What the board shows: per cell its count and whether it is shown, plus the found words.
struct BoardSnapshot {
    // The key is (x, y) and the value is (usage count, cell active). A cell without a tile has no
    // entry, so a tile that is gone in one snapshot and present in the other makes the maps
    // differ.
    std::map<std::pair<int, int>, std::pair<int, bool>> cells;
    std::vector<std::u16string> collected;
    // One list of revealed letter positions for each target word, in hint order, so a hint that
    // moved to another word shows up as a difference even when the total is the same.
    std::vector<std::vector<int>> revealedSlots;
    bool operator==(const BoardSnapshot&) const = default;
};

// Boot and Stop form a pair: Boot builds the backend, the loop and the loading scene, and Stop
// takes them and the process-wide state down again, so one test can run the game twice in the same
// process on different folders. Stepping, dragging and asking for the scope all need a Boot first.
class GameplayE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests in one process share the path, so each starts by emptying it.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_gameplay_e2e_" + std::to_string(::getpid()));
        // A run killed earlier under the same process id can leave both folders behind.
        std::filesystem::remove_all(_dir);
        // A leftover copy would break the restart test: its recursive copy has no overwrite
        // option, so a file that already exists at the target is an error.
        std::filesystem::remove_all(CopyDir());
        std::filesystem::create_directories(_dir);
        // The stand-in keeps only its latest records, and the tests before this one in the
        // process filled them: each test counts its own events.
        if (auto* analytics = dynamic_cast<services::LocalAnalyticsService*>(&services::IAnalyticsService::Current())) {
            analytics->ClearReceived();
        }
    }

    void TearDown() override {
        // Stop comes before the removals, so the store is closed by the time its folder is
        // deleted.
        Stop(true);
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
        std::filesystem::remove_all(CopyDir());
    }

    // The copy lies beside _dir and not inside it, so the recursive copy never meets its own
    // target within the source.
    std::filesystem::path CopyDir() const { return _dir.string() + "_restart"; }

    // Start-up as on a device: English phone in the US, so the first launch picks English and
    // goes straight into level 1.
    void Boot(const std::filesystem::path& dir) {
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(dir));
        _backend = std::make_unique<engine::platform::HeadlessBackend>();
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        // Only the address is kept. The scene holds the loading manager, and the fixture never
        // deletes it.
        _loading = &LoadingManager::BuildLoadingScene();
        _app = _loading->GetApplicationScope();
        ASSERT_NE(_app, nullptr);
    }

    // cleanly: the frame loop's quit (a pause for the scene); otherwise the process just ends.
    void Stop(bool cleanly) {
        // No loop means that nothing was booted or that it is already stopped, so TearDown can
        // call this after a test has stopped the level itself.
        if (_loop == nullptr) return;
        if (cleanly) _loop->Shutdown();
        // The store is closed on both paths, because the next Boot in this process may use another
        // folder.
        engine::io::Prefs::Close();
        // The loop was built on the backend, so it must go first.
        _loop.reset();
        _backend.reset();
        engine::Scene::Clear();
        // Log, device and network settings are static and outlive the scene. They are put back
        // here so that a second Boot does not inherit them.
        TavrixLog::ResetForTests();
        engine::Device::Reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        // The scope belonged to the scene cleared above. With null here, Gameplay() answers null
        // and does not follow a dangling pointer.
        _app = nullptr;
    }

    // The condition is tested before each frame, so one that already holds costs no step, and once
    // more after the last frame. Only frames are counted, not wall time: at 60 steps a second the
    // default 4000 frames are about 67 seconds of game time.
    template <class F>
    bool StepUntil(F done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        return done();
    }

    // Null before Boot and whenever another scope is active. The answer can change with any step,
    // so code that plays on must ask again and not keep an old pointer.
    GameplayScope* Gameplay() const { return _app != nullptr ? dynamic_cast<GameplayScope*>(_app->ActiveScope()) : nullptr; }

    // An active gameplay scope is not enough: its scene may still be opening and the game not yet
    // started. Tests drag and take snapshots only once all three conditions hold.
    bool LevelRunning() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
    }

    // A missing scope counts as settled, because the winning word can lead out of the level while
    // a test is still waiting for the move to end.
    bool MoveSettled() const {
        GameplayScope* scope = Gameplay();
        // Tutorials hold the interface lock for their own steps; the move's part is the collect
        // manager's count.
        return scope == nullptr || scope->GetCollectManager().HeldCollectLockCount() == 0;
    }

    // The backend's pointer takes screen coordinates, so the tile's world position goes through
    // the main camera and the depth is dropped.
    engine::Vector2 ScreenPoint(const GridManager& grid, const WordLetter& letter) const {
        const engine::Vector3 world = grid.GetLetterWorldPosition(letter);
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // A path of the word whose tiles are all still on the board; the tutorial's own path for
    // the word a tutorial forces.
    WordPath LivePath(GameplayScope& scope, const std::u16string& word) const {
        const GridManager& grid = scope.GetGridManager();
        const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
        // The tutorial path is used only if the forced word is the one asked for. If the grid
        // gives no tutorial path, control falls through to the ordinary search below.
        if (tutorial->IsForcedCollectionActive() && tutorial->AllowedWord() == word) {
            std::vector<WordLetter*> letters;
            WordPath cells;
            if (scope.GetGridManager().TryGetTutorialWordPathLetters(word, letters)) {
                for (const WordLetter* letter : letters) cells.push_back(letter->Cell()->Index());
                return cells;
            }
        }
        for (const WordPath& path : scope.GetWordPathService().CurrentResult()->GetPaths(word)) {
            bool live = true;
            for (const Vorel2Int& cell : path) {
                WordLetter* letter = nullptr;
                // The order of the tests matters: letter is read only after the grid has found a
                // tile for this cell, and once one cell fails the rest of the path is no longer
                // looked up.
                live = live && grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
            }
            if (live) return path;
        }
        // An empty path means that the word cannot be dragged now. PlayWord checks for it before
        // Drag, which reads the first point without a test.
        return {};
    }

    // The word a player swipes next: the one a tutorial forces, else the first pending word.
    std::u16string NextWord() const {
        // Needs a running level, as the scope is used without a null check.
        GameplayScope* scope = Gameplay();
        const auto* tutorial = scope->GetDependencyInjector().GetDependency<TutorialManager>();
        if (tutorial->IsForcedCollectionActive()) return tutorial->AllowedWord();
        const std::vector<std::u16string> pending = scope->GetObjectiveService().PendingTargetWords();
        // An empty word means that nothing is pending. The play loops test for that case first and
        // leave, so they never try to drag it.
        return pending.empty() ? std::u16string{} : pending.front();
    }

    // Down on the first tile, a move onto each next one, up on the last: one step per frame.
    void Drag(GameplayScope& scope, const WordPath& path) {
        const GridManager& grid = scope.GetGridManager();
        // All points are worked out before the pointer goes down, so nothing the drag does to the
        // tiles can shift the later targets.
        std::vector<engine::Vector2> points;
        for (const Vorel2Int& cell : path) {
            WordLetter* letter = nullptr;
            ASSERT_TRUE(grid.TryGetWordLetterAtCell(cell, letter));
            points.push_back(ScreenPoint(grid, *letter));
        }
        _backend->PointerDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            // NextFrame puts the following event into a new frame. A word of three tiles becomes
            // down, move, move, up over four frames.
            _backend->NextFrame();
            _backend->PointerMove(points[i]);
        }
        _backend->NextFrame();
        _backend->PointerUp(points.back());
        // The calls above only queue the input, and these steps play it. An empty queue says that
        // the finger is up, not that the move has finished, which PlayWord waits for separately.
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
    }

    // Plays one word from start to end: it looks for a live path on the board as it is now, drags
    // it and returns when the collect locks are released or the level has been left. Because of
    // that wait, a caller may check the save or take a snapshot straight away.
    void PlayWord(const std::u16string& word) {
        GameplayScope* scope = Gameplay();
        ASSERT_NE(scope, nullptr);
        const WordPath path = LivePath(*scope, word);
        ASSERT_FALSE(path.empty()) << "no live path left for a pending word";
        Drag(*scope, path);
        ASSERT_TRUE(StepUntil([&] { return MoveSettled() || Gameplay() == nullptr; }, 600));
    }

    BoardSnapshot Snapshot(GameplayScope& scope) const {
        BoardSnapshot snapshot;
        const WordGrid* grid = scope.GetGridManager().Grid();
        for (int y = 0; y < grid->CellRows(); ++y) {
            for (int x = 0; x < grid->CellColumns(); ++x) {
                // The grid takes the column first and the row second, the same order as the
                // snapshot's key.
                const WordCell* cell = (*grid)(x, y);
                if (cell == nullptr || cell->GetWordLetter() == nullptr) continue;
                snapshot.cells[{x, y}] = {cell->GetWordLetter()->UsageCount(), cell->IsActive()};
            }
        }
        snapshot.collected = scope.GetObjectiveService().GetCollectedTargetWords();
        for (const TargetWord* view : scope.GetTargetWordService().TargetWordsInHintOrder()) {
            snapshot.revealedSlots.push_back(view->GetRevealedLetterIndices());
        }
        return snapshot;
    }

    // Counts the records whose JSON text contains the name in quotes. The quotes keep a longer
    // name that merely begins the same way from matching, and a record counts once however often
    // the name occurs in it.
    static int CountEvents(const std::string& name) {
        auto* analytics = dynamic_cast<services::LocalAnalyticsService*>(&services::IAnalyticsService::Current());
        // With another service the answer is -1, not 0. A test that raises its starting count to 0
        // still fails later, because -1 never reaches the expected 1.
        if (analytics == nullptr) return -1;
        int count = 0;
        for (const auto& event : analytics->Received()) {
            if (event.dump().find("\"" + name + "\"") != std::string::npos) ++count;
        }
        return count;
    }

    std::filesystem::path _dir;
    // Declared before the loop, so that destruction in reverse order also removes the loop before
    // the backend it runs on.
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    LoadingManager* _loading = nullptr;
    // Not owned: it is valid from Boot until Stop clears the scene.
    ApplicationScope* _app = nullptr;
};

TEST_F(GameplayE2ETest, LevelOneIsPlayedByDragsWonSavedAndLeftForTheMainMenu) {
    // Taken before Boot, because start-up goes into the level by itself and reports the start
    // without any further call from the test.
    const int startsBefore = std::max(0, CountEvents("level_started"));
    const int completedBefore = std::max(0, CountEvents("level_completed"));
    Boot(_dir);
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "start-up never entered level 1";
    // This reference serves only the checks before the first word. A word can end the level, so
    // the loop below asks Gameplay() anew each time.
    GameplayScope& scope = *Gameplay();
    ASSERT_EQ(scope.Mode(), GameMode::Campaign);
    ASSERT_EQ(scope.CurrentLevelIndex(), 1);
    const int targetCount = static_cast<int>(scope.GetObjectiveService().TargetWords().size());
    ASSERT_GT(targetCount, 0);
    // The event may arrive some frames after the level has started, hence the wait of up to two
    // seconds of game time.
    ASSERT_TRUE(StepUntil([&] { return CountEvents("level_started") >= startsBefore + 1; }, 120));

    // Every tile of the board hangs under "Board" with its letter and count drawn.
    engine::GameObject* board = engine::GameObject::Find("Board");
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->FindDescendant("WordGrid"), nullptr);
    EXPECT_NE(board->FindDescendant("TargetWordsContext"), nullptr);

    int played = 0;
    while (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) {
        // Nothing is left to swipe although the win is not flagged yet. The wait for the main menu
        // below covers the rest.
        if (Gameplay()->GetObjectiveService().PendingTargetWords().empty()) break;
        PlayWord(NextWord());
        ++played;
        // A word that is dragged but not collected stays pending and would be chosen forever. With
        // three target words the fourth drag makes played 4 and ends the test.
        ASSERT_LE(played, targetCount) << "a word was played without being collected";
        // Asked again after the word, because a winning word has no save to show: the key must be
        // gone after a win, as checked below.
        if (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) {
            EXPECT_TRUE(engine::io::Prefs::HasKey("LevelSaveKey")) << "no save after a word that did not win";
        }
    }
    ASSERT_TRUE(StepUntil([&] {
        return dynamic_cast<MainMenuScope*>(_app->ActiveScope()) != nullptr && !_app->IsSceneOpening();
    })) << "the won level never returned to the main menu";
    EXPECT_EQ(dynamic_cast<MainMenuScope*>(_app->ActiveScope())->Source(), "level_completed");

    EXPECT_FALSE(engine::io::Prefs::HasKey("LevelSaveKey"));
    // Player config values are stored under "c_" and the number of the key. Winning level 1 makes
    // the current level 2.
    EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY)), 2);
    // Compared without a wait: the start was already seen above, so this catches a second report
    // during play or on the way to the menu.
    EXPECT_EQ(CountEvents("level_started"), startsBefore + 1);
    EXPECT_TRUE(StepUntil([&] { return CountEvents("level_completed") == completedBefore + 1; }, 120));
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked()) << "the board lock outlived the level";
}

TEST_F(GameplayE2ETest, ALevelStoppedWithoutAPauseResumesTheSavedBoardExactly) {
    Boot(_dir);
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }));
    // Two pending words are needed so that the first one does not win the level, since a won level
    // leaves no save to resume.
    ASSERT_GE(Gameplay()->GetObjectiveService().PendingTargetWords().size(), 2u)
        << "level 1 must have a word left after the first";
    PlayWord(NextWord());
    ASSERT_TRUE(engine::io::Prefs::HasKey("LevelSaveKey"));
    const BoardSnapshot before = Snapshot(*Gameplay());
    ASSERT_EQ(before.collected.size(), 1u);

    // The files as a killed process leaves them: copied while the level still runs.
    std::filesystem::copy(_dir, CopyDir(), std::filesystem::copy_options::recursive);
    // This count already includes the first start, so the same number after the restart means that
    // the resumed level reported none.
    const int startsBefore = CountEvents("level_started");
    Stop(false);

    // Running on the copy keeps out whatever Stop may still have written to _dir while closing the
    // store.
    Boot(CopyDir());
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the restart did not resume level 1";
    const BoardSnapshot after = Snapshot(*Gameplay());
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.collected, before.collected);
    EXPECT_EQ(after.revealedSlots, before.revealedSlots);
    EXPECT_FALSE(Gameplay()->GetGameManager().IsLevelWon());
    // An event that must not come cannot be waited for, so the test gives a late one 60 frames, a
    // second of game time, to show up.
    for (int i = 0; i < 60; ++i) _loop->Step();
    EXPECT_EQ(CountEvents("level_started"), startsBefore) << "a resumed level reported a new start";

    // The resumed level is still playable to the end.
    while (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) {
        if (Gameplay()->GetObjectiveService().PendingTargetWords().empty()) break;
        PlayWord(NextWord());
    }
    EXPECT_TRUE(StepUntil([&] { return dynamic_cast<MainMenuScope*>(_app->ActiveScope()) != nullptr; }));
}

TEST_F(GameplayE2ETest, AHintBoosterTakesItsStockRevealsALetterAndTheLevelIsStillWon) {
    Boot(_dir);
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }));
    GameplayScope& scope = *Gameplay();
    DataScope* data = scope.GetDataScope();
    ASSERT_NE(data, nullptr);
    const int hint = static_cast<int>(ItemType::Hint);
    // One hint is added first, so the test does not depend on what a new player owns. The stock is
    // read after that, which makes stock - 1 exact.
    ASSERT_TRUE(data->UpdateInventoryItemAmount(hint, 1, "test"));
    const int stock = data->GetInventoryItemAmount(hint);
    const int usedBefore = std::max(0, CountEvents("booster_used"));
    auto countRevealed = [&] {
        size_t revealed = 0;
        for (const TargetWord* view : Gameplay()->GetTargetWordService().TargetWordsInHintOrder()) {
            revealed += view->GetRevealedLetterIndices().size();
        }
        return revealed;
    };
    // The level may already show some letters, so the test looks for one more than this and not
    // for a fixed number.
    const size_t revealedBefore = countRevealed();

    engine::GameObject& button = engine::GameObject::Create("HintButton");
    ASSERT_TRUE(scope.GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
    // The stock must drop within the call itself, before any frame runs. The event and the
    // revealed letter are given frames to appear.
    EXPECT_EQ(data->GetInventoryItemAmount(hint), stock - 1);
    EXPECT_TRUE(StepUntil([&] { return CountEvents("booster_used") == usedBefore + 1; }, 120));
    EXPECT_TRUE(StepUntil([&] { return countRevealed() == revealedBefore + 1; }, 120)) << "the hint revealed no letter";
    // The booster was handed this object's transform, so the object stays alive until the reveal
    // has been seen.
    engine::GameObject::Destroy(button);

    int played = 0;
    const int targetCount = static_cast<int>(scope.GetObjectiveService().TargetWords().size());
    while (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) {
        if (Gameplay()->GetObjectiveService().PendingTargetWords().empty()) break;
        PlayWord(NextWord());
        ASSERT_LE(++played, targetCount);
    }
    ASSERT_TRUE(StepUntil([&] {
        return dynamic_cast<MainMenuScope*>(_app->ActiveScope()) != nullptr && !_app->IsSceneOpening();
    })) << "the level with a hint used was not won";
    EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY)), 2);
    // Still exactly one: playing the level to its end must not report the booster again.
    EXPECT_EQ(CountEvents("booster_used"), usedBefore + 1);
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
}

// A word found while the store takes no saves (another process holds it, as a full disk would
// refuse it): the player reads so above the board, plays on, and the save goes through once
// the store takes it again.
TEST_F(GameplayE2ETest, AWordFoundWhileSavesFailTellsThePlayerAboveTheBoard) {
    Boot(_dir);
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }));
    ASSERT_GE(Gameplay()->GetObjectiveService().PendingTargetWords().size(), 2u);
    const InGamePanel& panel =
        *_app->GetDependencyInjector().GetDependency<UIManager>()->GetInGamePanelController()->GetInGamePanel();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(engine::io::Prefs::CurrentPath().c_str(), &holder), SQLITE_OK);
    // An exclusive transaction on a second connection locks the database file. Writes through the
    // game's own connection are refused as busy until it ends.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    PlayWord(NextWord());
    const std::string notSaved = LocalizationSystem::Localize(LocalizationKeys::PROGRESS_NOT_SAVED);
    // Visibility alone does not say which notice is showing, so the text is compared with the
    // localized message as well.
    EXPECT_TRUE(StepUntil([&] { return panel.IsNoThreeLetterNotificationVisible() && panel.GetNoticeText() == notSaved; }, 240))
        << panel.GetNoticeText();
    // Read while the lock is still held, which proves that the save really failed and the notice
    // was no false alarm.
    EXPECT_TRUE(engine::io::Prefs::IsSaveFailing());

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // The loop retries a failed save at intervals counted in frames. Three intervals leave room
    // for a retry that just missed the release.
    EXPECT_TRUE(StepUntil([&] { return !engine::io::Prefs::IsSaveFailing(); }, 3 * engine::FrameLoop::PREFS_RETRY_FRAMES));
    // No failure and nothing pending together mean that the word's save was written and not
    // dropped.
    EXPECT_FALSE(engine::io::Prefs::HasPendingChanges());
    EXPECT_FALSE(Gameplay()->GetGameManager().IsLevelWon());
}

}  // namespace
