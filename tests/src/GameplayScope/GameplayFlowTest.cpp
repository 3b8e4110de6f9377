// The gameplay scope on a small root scope of its own, with hand-made boards: the input rules,
// the road of a move and the faults the flow must not have.
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/LevelManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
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
#include "GameplayScope/Managers/InputManager.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "tests/support/CommitPoints.h"
#include "tests/support/GameplayTestApp.h"

namespace {

LevelData MakeLevel(int width, int height, std::u16string letters, std::vector<std::u16string> targets) {
    return testsupport::MakeBoardLevel(width, height, std::move(letters), std::move(targets));
}

class GameplayFlowTest : public ::testing::Test {
protected:
    static constexpr int LEVEL_INDEX = 30;

    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
        // Past the tutorial levels: the hand-made boards take any word.
        _app->App().GetDataScope()->SetCurrentLevel(LEVEL_INDEX);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
        _menuRequests = _scope->OnMainMenuRequested.Subscribe(
            [this](std::shared_ptr<MainMenuTransferData> data, engine::RoutineFactory routine) {
                _menuSources.push_back(data != nullptr ? data->Source() : "");
                _menuRoutine = std::move(routine);
            });
    }

    void TearDown() override {
        _menuRequests.Disconnect();
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    void RunRoutine(engine::Routine routine) { _app->RunRoutine(std::move(routine)); }

    void Start(const LevelData& level) {
        _scope->GetGameManager().StartGame(LEVEL_INDEX, level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    }

    void Steps(int frames) { _app->Steps(frames); }

    WordLetter* Tile(int x, int y) { return _app->Tile(x, y); }
    engine::Vector2 Screen(int x, int y) { return _app->TileScreenPosition(x, y); }
    void Drag(const std::vector<Vorel2Int>& cells, bool release = true) { _app->Drag(cells, release); }

    std::u16string Selection() const {
        std::u16string word;
        for (const WordLetter* letter : _scope->GetInputManager().SelectedLetters()) word.push_back(letter->Letter());
        return word;
    }

    bool Logged(std::string_view part) { return _app->Logged(part); }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    GameplayScope* _scope = nullptr;
    engine::Event<std::shared_ptr<MainMenuTransferData>, engine::RoutineFactory>::Connection _menuRequests;
    std::vector<std::string> _menuSources;
    engine::RoutineFactory _menuRoutine;
};

// ---- input ----

TEST_F(GameplayFlowTest, TheHitTestTakesTheNearestTileWithinOneCellAndTheLowerOneOnATie) {
    Start(MakeLevel(3, 3, u"ABC,DEF,GHI", {u"AB", u"EF"}));
    const InputManager& input = _scope->GetInputManager();
    const GridManager& grid = _scope->GetGridManager();
    const engine::Vector3 a = grid.GetLetterWorldPosition(*Tile(0, 0));
    const engine::Vector3 b = grid.GetLetterWorldPosition(*Tile(1, 0));
    const engine::Vector3 d = grid.GetLetterWorldPosition(*Tile(0, 1));
    struct Case {
        engine::Vector3 point;
        WordLetter* expected;
    };
    const Case cases[] = {
        {a, Tile(0, 0)},
        {{(a.x + b.x) / 2, a.y, 0}, Tile(0, 0)},  // same row: the lower column
        {{a.x, (a.y + d.y) / 2, 0}, Tile(0, 0)},  // same column: the lower row
        {{a.x - 0.9f, a.y, 0}, Tile(0, 0)},       // within one cell
        {{a.x - 1.2f, a.y - 1.2f, 0}, nullptr},   // farther than a cell from every tile
    };
    for (const Case& c : cases) EXPECT_EQ(input.GetLetterAtWorldPoint(c.point), c.expected);
}

TEST_F(GameplayFlowTest, DragsAddOnlyOrthogonalNeighboursAndTakeBackOnlyTheLastTile) {
    Start(MakeLevel(3, 3, u"ABC,DEF,GHI", {u"ABEF", u"ABE", u"GHI"}));
    _app->Backend().PointerDown(Screen(0, 0));
    Steps(2);
    auto moveTo = [this](int x, int y) {
        _app->Backend().PointerMove(Screen(x, y));
        Steps(2);
        return Selection();
    };
    EXPECT_EQ(moveTo(1, 1), u"A") << "a diagonal was added";
    EXPECT_EQ(moveTo(1, 0), u"AB");
    EXPECT_EQ(moveTo(1, 1), u"ABE");
    EXPECT_EQ(moveTo(2, 1), u"ABEF");
    EXPECT_EQ(moveTo(1, 1), u"ABE") << "the second-to-last tile takes the last one back";
    EXPECT_EQ(moveTo(0, 0), u"ABE") << "an earlier tile changed the selection";
    _app->Backend().PointerUp(Screen(1, 1));
    Steps(2);
    EXPECT_TRUE(_scope->GetInputManager().SelectedLetters().empty());
    EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"ABE"));
}

// A slow frame sees a fast finger only every few tiles: the selection is still every tile the
// finger's way crosses, in order, and a quick way back takes each crossed tile back.
TEST_F(GameplayFlowTest, ASwipeSeenOnlyEveryFewTilesStillTakesEveryTileItCrosses) {
    // Rows bottom first: ABCD along the bottom, MNOP on top; every tile is in a word, so all live.
    Start(MakeLevel(4, 4, u"ABCD,EFGH,IJKL,MNOP", {u"ABCD", u"EFGH", u"IJKL", u"MNOP"}));
    const std::vector<Vorel2Int> row = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const std::vector<Vorel2Int> column = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};
    const std::vector<Vorel2Int> bend = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};                  // A B C, up to G K
    const std::vector<Vorel2Int> hook = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}};  // up, across, down
    const std::vector<Vorel2Int> back = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}};          // out and two back
    struct Case {
        const char* name;
        const std::vector<Vorel2Int>& path;  // the finger's way, tile by tile
        size_t every;                        // the frames see every n-th tile of it (and its end)
        std::u16string expected;
    };
    const Case cases[] = {
        {"row", row, 1, u"ABCD"},       {"row", row, 2, u"ABCD"},       {"row", row, 3, u"ABCD"},  // one move across three tiles
        {"column", column, 1, u"AEIM"}, {"column", column, 2, u"AEIM"}, {"column", column, 3, u"AEIM"},
        {"bend", bend, 1, u"ABCGK"},    {"bend", bend, 2, u"ABCGK"},  // the turn is seen
        {"bend", bend, 3, u"ABFGK"},  // the turn is not: the straight way from A to G passes B and F
        {"hook", hook, 1, u"AEIJKGC"},  {"hook", hook, 2, u"AEIJKGC"},  {"back", back, 1, u"AB"},
        {"back", back, 2, u"AB"},       {"back", back, 3, u"AB"},  // out to D, then one move back over C to B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " every " + std::to_string(c.every));
        std::vector<engine::Vector2> points;
        for (size_t i = 0; i < c.path.size(); i += c.every) points.push_back(Screen(c.path[i].X, c.path[i].Y));
        if ((c.path.size() - 1) % c.every != 0) points.push_back(Screen(c.path.back().X, c.path.back().Y));
        _app->DragThrough(points, false);
        EXPECT_EQ(Selection(), c.expected);
        _scope->GetInputManager().CancelSelection();
        _app->Backend().PointerUp(points.back());
        Steps(2);
    }

    // Out tile by tile, then back over two tiles in one move: both come back.
    _app->DragThrough({Screen(0, 0), Screen(1, 0), Screen(2, 0), Screen(3, 0), Screen(1, 0)}, false);
    EXPECT_EQ(Selection(), u"AB");
    _scope->GetInputManager().CancelSelection();
    _app->Backend().PointerUp(Screen(1, 0));
    Steps(2);

    // A way that clips a tile's corner takes that tile, on whichever side of the corner it passes.
    const engine::Vector2 right = Screen(1, 0) - Screen(0, 0);
    const engine::Vector2 up = Screen(0, 1) - Screen(0, 0);
    struct Clip {
        engine::Vector2 end;  // one move from A's centre to a point on F
        std::u16string expected;
    };
    const Clip clips[] = {
        {Screen(1, 1) + right * 0.25f - up * 0.1f, u"ABF"},  // under the corner: through B
        {Screen(1, 1) - right * 0.1f + up * 0.25f, u"AEF"},  // over it: through E
        {Screen(1, 1) + right * 0.1f + up * 0.03f, u"ABF"},  // a sliver of B, between two looks
        {Screen(1, 1) + right * 0.03f + up * 0.1f, u"AEF"},
    };
    for (const Clip& c : clips) {
        SCOPED_TRACE(std::string(c.expected.begin(), c.expected.end()));
        _app->DragThrough({Screen(0, 0), c.end}, false);
        EXPECT_EQ(Selection(), c.expected);
        _scope->GetInputManager().CancelSelection();
        _app->Backend().PointerUp(c.end);
        Steps(2);
    }
}

TEST_F(GameplayFlowTest, NoTouchReachesTheBoardWhileTheGameplayLockIsHeld) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    InputLock::GameplayInputLock().Increase("Test");
    Drag({{0, 0}, {1, 0}});
    EXPECT_FALSE(_scope->GetObjectiveService().IsCollected(u"AB"));
    EXPECT_TRUE(_scope->GetInputManager().SelectedLetters().empty());
    InputLock::GameplayInputLock().Decrease("Test");
    Drag({{0, 0}, {1, 0}});  // the same drag, once the lock is gone
    EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));
}

// ---- the road of a move ----

TEST_F(GameplayFlowTest, OverlappingFlightsKeepTheInterfaceLockedUntilTheLastLands) {
    Start(MakeLevel(4, 2, u"ABCD,EFGH", {u"AB", u"CD", u"EFGH"}));
    Drag({{0, 0}, {1, 0}});
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));
    Drag({{2, 0}, {3, 0}});  // released while the first word's letters still fly
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"CD"));
    EXPECT_EQ(_scope->GetCollectManager().HeldCollectLockCount(), 2);
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked());

    for (int i = 0; i < 120 && _scope->GetCollectManager().HeldCollectLockCount() == 2; ++i) _app->Loop().Step();
    EXPECT_EQ(_scope->GetCollectManager().HeldCollectLockCount(), 1) << "the first landing released both words";
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked());
    Steps(120);
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    EXPECT_TRUE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY)) << "a landed word that did not win saves";
}

// A reset while a word flies gives the collect's lock back once; the flight landing afterwards
// gives nothing back again, so another holder's lock stays held.
TEST_F(GameplayFlowTest, ACollectResetMidFlightReleasesItsLockOnceAndTheLandingReleasesNothing) {
    Start(MakeLevel(4, 2, u"ABCD,EFGH", {u"AB", u"CD", u"EFGH"}));
    Drag({{0, 0}, {1, 0}});
    ASSERT_EQ(_scope->GetCollectManager().HeldCollectLockCount(), 1);
    _scope->GetCollectManager().Reset();
    EXPECT_EQ(_scope->GetCollectManager().HeldCollectLockCount(), 0);
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    InputLock::GameplayUIInputLock().Increase("Test");
    Steps(240);  // the letters land
    EXPECT_EQ(InputLock::GameplayUIInputLock().Count(), 1) << "the landing released another holder's lock";
    InputLock::GameplayUIInputLock().Decrease("Test");
}

TEST_F(GameplayFlowTest, AMoveThatBreaksEveryTileWinsTheLevel) {
    // "XY" has no path: once "AB" is consumed no tile is live and the level is finished, which
    // the rules only report after the counts are applied.
    Start(MakeLevel(2, 1, u"AB", {u"AB", u"XY"}));
    Drag({{0, 0}, {1, 0}});
    Steps(120);
    EXPECT_TRUE(_scope->GetGameManager().IsLevelWon());
    EXPECT_TRUE(InputLock::GameplayInputLock().IsLocked());
    Steps(600);
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "level_completed");
    EXPECT_FALSE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));
    EXPECT_EQ(_app->App().GetDataScope()->GetCurrentLevel(), LEVEL_INDEX + 1);
}

TEST_F(GameplayFlowTest, AWrongWordAndAOneTileReleaseChangeNothingAndSaveNothing) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    Drag({{2, 0}, {1, 0}});  // "CB"
    Drag({{0, 0}});
    Steps(30);
    EXPECT_TRUE(_scope->GetObjectiveService().GetCollectedTargetWords().empty());
    EXPECT_EQ(Tile(0, 0)->State(), WordLetterState::Default);
    EXPECT_EQ(Tile(2, 0)->State(), WordLetterState::Default) << "the fail state did not clear";
    EXPECT_FALSE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));
}

TEST_F(GameplayFlowTest, AnExtraWordIsSavedOnTheNextFrameAndAFoundWordAgainChangesNothing) {
    LevelData level = MakeLevel(3, 1, u"ABC", {u"AB", u"BC"});
    level.ExtraWords->emplace_back(u"CBA", WordType::Normal);
    Start(level);
    Drag({{2, 0}, {1, 0}, {0, 0}});
    EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"CBA"));
    Steps(2);
    ASSERT_TRUE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));
    const std::string saved = engine::io::Prefs::GetString(DataScope::LEVEL_SAVE_KEY);
    EXPECT_NE(saved.find("CBA"), std::string::npos);

    Drag({{2, 0}, {1, 0}, {0, 0}});  // already found
    Steps(30);
    EXPECT_EQ(_scope->GetObjectiveService().GetCollectedExtraWords().size(), 1u);
    EXPECT_EQ(Tile(0, 0)->UsageCount(), 1);
    EXPECT_FALSE(_scope->GetGameManager().IsLevelWon());
}

TEST_F(GameplayFlowTest, TheBackKeyLeavesOnlyASettledUnwonLevel) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    auto* ui = _app->App().GetDependencyInjector().GetDependency<UIManager>();
    EXPECT_FALSE(ui->IsInGamePanelStable()) << "the panel slides in first";
    EXPECT_FALSE(_scope->TryReturnToMainMenuFromBack());
    ASSERT_TRUE(_app->StepUntil([ui] { return ui->IsInGamePanelStable(); }, 240));
    EXPECT_TRUE(_scope->TryReturnToMainMenuFromBack());
    ASSERT_EQ(_menuSources.size(), 1u);
    EXPECT_EQ(_menuSources.front(), "ingame_back_to_menu");
    _scope->GetGameManager().DebugWinLevel();
    EXPECT_FALSE(_scope->TryReturnToMainMenuFromBack()) << "a won level ignores the back key";
    EXPECT_EQ(_menuSources.size(), 1u);
}

TEST_F(GameplayFlowTest, APauseSavesTheBoardAndNothingIsSavedOnceWon) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    _scope->OnApplicationPause(true);
    ASSERT_TRUE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));
    _scope->OnApplicationPause(false);
    _scope->GetGameManager().DebugWinLevel();
    engine::io::Prefs::DeleteKey(DataScope::LEVEL_SAVE_KEY);
    _scope->OnApplicationPause(true);
    EXPECT_FALSE(engine::io::Prefs::HasKey(DataScope::LEVEL_SAVE_KEY));
}

// ---- failures ----

engine::Routine WaitForFlag(const bool* flag) {
    engine::WaitUntil raised([flag] { return *flag; });
    co_await raised;
}

// The way back waits for a scene already on its way, so the two openings never cross.
TEST_F(GameplayFlowTest, ALevelThatFailedToLoadSendsThePlayerBackToTheMenuOnceTheOpeningInFlightEnds) {
    // The root's level manager never loaded a level.
    EXPECT_FALSE(_scope->HasLevel());
    EXPECT_TRUE(Logged("[GameplayScope]: Failed to load level data for index: " + std::to_string(LEVEL_INDEX)));
    bool released = false;
    std::shared_ptr<VorelTask> opening = _app->App().GetNewTask([&released] { return WaitForFlag(&released); });
    opening->Start();
    _app->App().HoldSceneOpeningForTests(opening);
    ASSERT_TRUE(_app->App().IsSceneOpening());

    _scope->Show();
    Steps(30);
    EXPECT_TRUE(_menuSources.empty()) << "the menu was asked for while another scene was opening";
    released = true;
    Steps(3);
    ASSERT_EQ(_menuSources.size(), 1u);
}

TEST_F(GameplayFlowTest, MissingLetterRowsAreLoggedAndTheOtherRowsBuilt) {
    Start(MakeLevel(3, 4, u"A-C,,DE", {u"DE"}));
    EXPECT_TRUE(Logged("Missing letter row for y=1 in level 77"));
    EXPECT_TRUE(Logged("Missing letter row for y=3 in level 77"));
    EXPECT_NE(Tile(0, 0), nullptr);
    EXPECT_EQ(Tile(1, 0), nullptr);
    EXPECT_NE(Tile(1, 2), nullptr);
    EXPECT_EQ(_scope->GetGridManager().CaptureSaveData(1).CellX->size(), 4u);
}

// ---- the classic target-word board ----

TEST_F(GameplayFlowTest, TargetWordsAreOrderedByTheExchangeSort) {
    std::vector<std::u16string> words = {u"ABCD", u"EFG", u"HIJ", u"KL"};
    TargetWordBoardService::SortByLength(words);
    EXPECT_EQ(words, (std::vector<std::u16string>{u"KL", u"HIJ", u"EFG", u"ABCD"}));
}

TEST_F(GameplayFlowTest, ARebuiltObjectiveAreaReusesItsPooledViewsAndKeepsFoundWords) {
    const LevelData level = MakeLevel(4, 2, u"ABCD,EFGH", {u"AB", u"CD", u"EFGH"});
    Start(level);
    Drag({{0, 0}, {1, 0}});
    Steps(120);
    ITargetWordService& board = _scope->GetTargetWordService();
    std::vector<engine::WeakRef<TargetWord>> before;
    for (TargetWord* view : board.TargetWordsInHintOrder()) before.emplace_back(view);

    board.RecreatePreservingState(level, 3.0f);
    Steps(2);
    for (const auto& view : before) EXPECT_TRUE(view.IsAlive()) << "a pooled word view was destroyed";
    TargetWord* found = nullptr;
    ASSERT_TRUE(board.TryGetTargetWord(u"AB", found));
    EXPECT_TRUE(found->IsFullyRevealed());
    TargetWord* other = nullptr;
    ASSERT_TRUE(board.TryGetTargetWord(u"EFGH", other));
    EXPECT_TRUE(other->GetRevealedLetterIndices().empty());
}

TEST_F(GameplayFlowTest, AHardWordDuringTheCoinEventPaysOneCoinPerLetterOnce) {
    RemoteValues::HardWordCurrencyEventActive = true;
    LevelData level = MakeLevel(3, 1, u"ABC", {u"AB", u"BC"});
    (*level.TargetWords)[0].Type = WordType::Hard;
    Start(level);
    RemoteValues::HardWordCurrencyEventActive = false;
    DataScope& data = *_app->App().GetDataScope();
    const int before = data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin));
    Drag({{0, 0}, {1, 0}});
    Steps(120);  // the flights land and move the coins without paying again
    EXPECT_EQ(data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)), before + 2);
    Drag({{1, 0}, {2, 0}});
    Steps(120);
    EXPECT_EQ(data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)), before + 2) << "a normal word paid";
}

// The coins of a hard word reach the disk with the saved board that records the word: a kill
// before that save leaves neither, so the word found again pays once.
TEST_F(GameplayFlowTest, AHardWordsCoinsAreCommittedWithTheBoardThatRecordsTheWord) {
    RemoteValues::HardWordCurrencyEventActive = true;
    LevelData level = MakeLevel(3, 1, u"ABC", {u"AB", u"BC"});
    (*level.TargetWords)[0].Type = WordType::Hard;
    Start(level);
    RemoteValues::HardWordCurrencyEventActive = false;
    testsupport::ExpectAllOrNothing(_dir / "points",
                                    [this] {
                                        Drag({{0, 0}, {1, 0}});
                                        Steps(120);
                                    },
                                    {DataScope::InventoryKey(static_cast<int>(ItemType::Coin)), DataScope::LEVEL_SAVE_KEY});
}

// A hint used is spent on disk with the saved board that shows its letter, never without it.
TEST_F(GameplayFlowTest, AHintIsSpentInTheCommitThatSavesTheLetterItShows) {
    Start(MakeLevel(4, 1, u"ABCD", {u"ABCD"}));
    DataScope& data = *_app->App().GetDataScope();
    ASSERT_TRUE(data.UpdateInventoryItemAmount(static_cast<int>(ItemType::Hint), 1, "test"));
    engine::GameObject& button = engine::GameObject::Create("HintButton");
    testsupport::ExpectAllOrNothing(
        _dir / "points",
        [&] {
            ASSERT_TRUE(_scope->GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
            Steps(120);
        },
        {DataScope::InventoryKey(static_cast<int>(ItemType::Hint)), DataScope::LEVEL_SAVE_KEY});
    engine::GameObject::Destroy(button);
}

// A save made while a hint flies to its letter (an extra word found meanwhile, the game sent to
// the background) records the letter with the spent hint: no state a kill leaves keeps the hint
// spent and its letter hidden.
TEST_F(GameplayFlowTest, ASaveWhileAHintFliesRecordsTheLetterItWasSpentOn) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"an extra word",
         [this] {
             Drag({{5, 0}, {4, 0}, {3, 0}});
         }},
        {"a pause",
         [this] {
             _scope->OnApplicationPause(true);
             _scope->OnApplicationPause(false);
         }},
    };
    DataScope& data = *_app->App().GetDataScope();
    ASSERT_TRUE(data.UpdateInventoryItemAmount(static_cast<int>(ItemType::Hint), 2, "test"));
    engine::GameObject& button = engine::GameObject::Create("HintButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            _scope = &_app->CreateGameplayScope(GameMode::Campaign);
            data.ClearLevelProgress();
        }
        Start(testsupport::MakeBoardLevel(6, 1, u"ABCDEF", {u"ABC", u"DEF"}, {u"FED"}));
        const int hints = data.GetInventoryItemAmount(static_cast<int>(ItemType::Hint));
        testsupport::CommitPoints points(_dir / "points" / c.name);
        ASSERT_TRUE(_scope->GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
        Steps(1);
        c.meanwhile();
        Steps(120);
        ASSERT_GE(points.Count(), 3u) << "nothing was saved while the hint flew";
        for (size_t i = 0; i < points.Count(); ++i) {
            SCOPED_TRACE("state " + std::to_string(i));
            ASSERT_NO_FATAL_FAILURE(points.Open(i));
            const bool spent = data.GetInventoryItemAmount(static_cast<int>(ItemType::Hint)) < hints;
            const std::optional<LevelProgressSaveData> record = data.LoadLevelProgress(LEVEL_INDEX);
            const bool shown = record && record->HintTargetWordProgress && !record->HintTargetWordProgress->empty();
            EXPECT_EQ(spent, shown) << (spent ? "the hint is spent and its letter hidden" : "a letter shown for free");
        }
    }
    engine::GameObject::Destroy(button);
}

// A kill at any commit while a hint flies to a coin letter leaves, after the restart, the hint
// spent with its letter shown and its coin paid once, or the hint, the letter and the coin as
// they were; also when that letter ends its word, which the restart then collects.
TEST_F(GameplayFlowTest, AKillWhileAHintFliesKeepsTheHintItsLetterAndItsCoinTogether) {
    struct Case {
        const char* name;
        std::vector<std::u16string> words;
        int hintsLandedBefore;  // the third lands on a second letter of a two-letter word
        bool endsWord;
    };
    const Case cases[] = {
        {"a letter inside the word", {u"ABC", u"DEF"}, 0, false},
        {"the letter that ends the word", {u"AB", u"CD"}, 2, true},
    };
    DataScope& data = *_app->App().GetDataScope();
    const auto hintCount = [&data] { return data.GetInventoryItemAmount(static_cast<int>(ItemType::Hint)); };
    const auto coinCount = [&data] { return data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)); };
    engine::GameObject& button = engine::GameObject::Create("HintButton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
        data.ClearLevelProgress();
        ASSERT_TRUE(data.UpdateInventoryItemAmount(static_cast<int>(ItemType::Hint), 3, "test"));
        const LevelData level = testsupport::MakeBoardLevel(6, 1, u"ABCDEF", c.words, {}, c.words);
        RemoteValues::HardWordCurrencyEventActive = true;
        Start(level);
        RemoteValues::HardWordCurrencyEventActive = false;
        for (int i = 0; i < c.hintsLandedBefore; ++i) {
            ASSERT_TRUE(_scope->GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
            Steps(120);
        }
        const int hints = hintCount();
        const int coins = coinCount();
        testsupport::CommitPoints points(_dir / "hint points" / c.name);
        ASSERT_TRUE(_scope->GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
        std::u16string word;
        int index = -1;
        for (TargetWord* view : _scope->GetTargetWordService().TargetWordsInHintOrder()) {
            for (size_t i = 0; i < view->Letters().size(); ++i) {
                if (!view->Letters()[i]->IsReservedForBooster()) continue;
                word = view->Word();
                index = static_cast<int>(i);
                ASSERT_TRUE(view->Letters()[i]->HasCoinCurrency());
            }
        }
        ASSERT_GE(index, 0) << "the hint flies to no letter";
        Steps(1);
        _scope->OnApplicationPause(true);  // a commit while it flies
        _scope->OnApplicationPause(false);
        Steps(120);
        ASSERT_GE(points.Count(), 3u) << "nothing was saved while the hint flew";
        for (size_t i = 0; i < points.Count(); ++i) {
            SCOPED_TRACE("killed at state " + std::to_string(i));
            ASSERT_NO_FATAL_FAILURE(points.Open(i));
            const std::optional<LevelProgressSaveData> record = data.LoadLevelProgress(LEVEL_INDEX);
            _scope = &_app->CreateGameplayScope(GameMode::Campaign);
            RemoteValues::HardWordCurrencyEventActive = true;
            _scope->GetGameManager().StartGame(LEVEL_INDEX, level, record ? &*record : nullptr,
                                               &_scope->GetInGameBoosterManager(), GameMode::Campaign);
            RemoteValues::HardWordCurrencyEventActive = false;
            Steps(60);
            TargetWord* view = nullptr;
            TargetWordLetter* letter = nullptr;
            ASSERT_TRUE(_scope->GetTargetWordService().TryGetTargetWord(word, view));
            ASSERT_TRUE(view->TryGetLetterAtIndex(index, letter));
            const bool spent = hintCount() < hints;
            EXPECT_EQ(spent, letter->IsRevealed()) << (spent ? "the hint is spent and its letter hidden" : "a letter for free");
            EXPECT_EQ(coinCount() - coins, spent ? 1 : 0) << "the letter's coin";
            EXPECT_NE(letter->HasCoinCurrency(), spent) << "the coin still on the tile, or gone unpaid";
            if (c.endsWord) {
                EXPECT_EQ(_scope->GetObjectiveService().IsCollected(word), spent) << "the word against the hint";
            }
        }
    }
    engine::GameObject::Destroy(button);
}

// A word swiped while a hint flies to one of its coin letters pays that coin once, with the hint.
TEST_F(GameplayFlowTest, AWordSwipedWhileAHintFliesToItsCoinLetterPaysThatCoinOnce) {
    RemoteValues::HardWordCurrencyEventActive = true;
    Start(testsupport::MakeBoardLevel(6, 1, u"ABCDEF", {u"ABC", u"DEF"}, {}, {u"ABC", u"DEF"}));
    for (TargetWord* view : _scope->GetTargetWordService().TargetWordsInHintOrder()) {
        ASSERT_TRUE(view->Letters()[0]->HasCoinCurrency());
    }
    RemoteValues::HardWordCurrencyEventActive = false;
    DataScope& data = *_app->App().GetDataScope();
    ASSERT_TRUE(data.UpdateInventoryItemAmount(static_cast<int>(ItemType::Hint), 1, "test"));
    const int coins = data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin));
    engine::GameObject& button = engine::GameObject::Create("HintButton");
    ASSERT_TRUE(_scope->GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
    TargetWord* abc = nullptr;
    ASSERT_TRUE(_scope->GetTargetWordService().TryGetTargetWord(u"ABC", abc));
    if (abc->Letters()[0]->IsReservedForBooster()) {
        Drag({{0, 0}, {1, 0}, {2, 0}});
    } else {
        Drag({{3, 0}, {4, 0}, {5, 0}});
    }
    Steps(120);
    EXPECT_EQ(data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)), coins + 3) << "three coin letters";
    engine::GameObject::Destroy(button);
}

// A commit made elsewhere while a move waits for its save (an ad reward, a purchase the store
// answers late, a booking) takes the move's record along: no state a kill leaves holds the
// coins of a word without the word, which found again after the restart would pay again.
TEST_F(GameplayFlowTest, ACommitWhileAWordsLettersFlyTakesTheRecordOfTheWordAlong) {
    RemoteValues::HardWordCurrencyEventActive = true;
    LevelData level = MakeLevel(3, 1, u"ABC", {u"AB", u"BC"});
    (*level.TargetWords)[0].Type = WordType::Hard;
    Start(level);
    RemoteValues::HardWordCurrencyEventActive = false;
    DataScope& data = *_app->App().GetDataScope();
    const int coins = data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin));
    testsupport::CommitPoints points(_dir / "points");
    Drag({{0, 0}, {1, 0}});
    Steps(3);
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));
    ASSERT_TRUE(data.UpdateInventoryItemAmount(static_cast<int>(ItemType::Hint), 1, "test"));
    Steps(120);
    ASSERT_GT(data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)), coins) << "the word paid nothing";
    ASSERT_GE(points.Count(), 3u);
    for (size_t i = 0; i < points.Count(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(points.Open(i));
        const bool paid = data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) > coins;
        const std::optional<LevelProgressSaveData> record = data.LoadLevelProgress(LEVEL_INDEX);
        const bool recorded = record && record->CollectedTargetWords && !record->CollectedTargetWords->empty();
        EXPECT_EQ(paid, recorded) << (paid ? "the coins are on disk without the word" : "the word without its coins");
    }
}

// A weekend-event item on a word whose letters fly counts once whatever commit a kill follows (a
// pause saves the level with the word collected): on the restart it is counted or still on its
// letter, never lost with the letter shown.
TEST_F(GameplayFlowTest, AKillWhileAWordsLettersFlyNeitherLosesNorDoublesItsEventItem) {
    RemoteValues::WeekendEventData = {};
    RemoteValues::WeekendEventData.IsActive = true;
    RemoteValues::WeekendEventData.DurationHours = 24 * 7;  // the window never closes
    RemoteValues::WeekendEventData.MinLevelItemCount = 2;
    RemoteValues::WeekendEventData.MaxLevelItemCount = 2;
    RemoteValues::WeekendEventData.Stages = std::vector<WeekendEventStageData>{{5, 10}};
    TargetWordLetter::SetWeekendEventItemSpriteResolver([](int) { return std::optional<std::string>("Board/item"); });
    DataScope& data = *_app->App().GetDataScope();
    const auto itemsOnBoard = [this] {
        int count = 0;
        for (TargetWord* view : _scope->GetTargetWordService().TargetWordsInHintOrder()) {
            for (TargetWordLetter* letter : view->Letters()) count += letter->HasWeekendEventItem() ? 1 : 0;
        }
        return count;
    };
    const auto counted = [&data] { return data.GetPlayerConfig(PlayerConfigKeyConstants::WEEKEND_EVENT_COLLECTED_COUNT_KEY); };
    const LevelData level = MakeLevel(6, 1, u"ABCDEF", {u"ABC", u"DEF"});
    Start(level);
    ASSERT_EQ(itemsOnBoard(), 2);
    TargetWord* abc = nullptr;
    ASSERT_TRUE(_scope->GetTargetWordService().TryGetTargetWord(u"ABC", abc));
    const bool abcCarries = std::any_of(abc->Letters().begin(), abc->Letters().end(),
                                        [](const TargetWordLetter* letter) { return letter->HasWeekendEventItem(); });
    testsupport::CommitPoints points(_dir / "points");
    if (abcCarries) {
        Drag({{0, 0}, {1, 0}, {2, 0}});
    } else {
        Drag({{3, 0}, {4, 0}, {5, 0}});
    }
    Steps(3);
    _scope->OnApplicationPause(true);  // the game sent to the background while the letters fly
    _scope->OnApplicationPause(false);
    Steps(120);
    ASSERT_EQ(counted(), 1);
    ASSERT_GE(points.Count(), 3u);
    for (size_t i = 0; i < points.Count(); ++i) {
        SCOPED_TRACE("killed at state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(points.Open(i));
        const std::optional<LevelProgressSaveData> record = data.LoadLevelProgress(LEVEL_INDEX);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
        _scope->GetGameManager().StartGame(LEVEL_INDEX, level, record ? &*record : nullptr, &_scope->GetInGameBoosterManager(),
                                           GameMode::Campaign);
        Steps(30);
        EXPECT_EQ(counted() + itemsOnBoard(), 2) << counted() << " counted";
    }
    TargetWordLetter::SetWeekendEventItemSpriteResolver({});
    RemoteValues::WeekendEventData = {};
}

// A save that failed (another process held the database) is retried while the next word's
// coins wait for their save: the retry commits the level's record of that word with them, as
// any commit does, so no kill leaves coins on disk that the word found again would pay twice.
TEST_F(GameplayFlowTest, ARetryOfAFailedSaveTakesTheRecordOfTheWaitingMoveAlong) {
    RemoteValues::HardWordCurrencyEventActive = true;
    Start(testsupport::MakeBoardLevel(4, 1, u"ABCD", {u"AB", u"CD", u"BC"}, {}, {u"AB", u"CD"}));
    RemoteValues::HardWordCurrencyEventActive = false;
    DataScope& data = *_app->App().GetDataScope();
    const int coins = data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(engine::io::Prefs::CurrentPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Drag({{0, 0}, {1, 0}});
    Steps(120);
    ASSERT_TRUE(engine::io::Prefs::IsSaveFailing());
    Drag({{2, 0}, {3, 0}});  // its letters fly: its coins wait for the save at their landing
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"CD"));
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    engine::io::Prefs::RetryPendingSave();  // as the frame loop does
    EXPECT_FALSE(engine::io::Prefs::IsSaveFailing());
    testsupport::CommitPoints points(_dir / "points");  // the first: as the retry left the files
    Steps(120);
    ASSERT_EQ(data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)), coins + 4);
    ASSERT_GE(points.Count(), 2u);
    for (size_t i = 0; i < points.Count(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(points.Open(i));
        const std::optional<LevelProgressSaveData> record = data.LoadLevelProgress(LEVEL_INDEX);
        const size_t words = record && record->CollectedTargetWords ? record->CollectedTargetWords->size() : 0;
        EXPECT_EQ(data.GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) - coins, 2 * static_cast<int>(words))
            << "coins on disk without the words that paid them";
    }
}

// ---- the way out ----

TEST_F(GameplayFlowTest, AnInterstitialThatNeverAnswersIsAbandonedAfter180Seconds) {
    int shown = 0;
    AdvertisementManager::SetInterstitialAdapter({[](bool) { return true; },
                                                  [&shown](bool, std::function<void()>, std::function<void()>) { ++shown; },
                                                  [] { return true; }, [] { return true; }});
    engine::Time::SetTimeScale(0.0f);  // as an advertisement leaves it
    auto& host = engine::GameObject::Create("Host");
    auto& component = host.AddComponent<engine::Component>();
    bool ended = false;
    auto wait = [&]() -> engine::Routine {
        co_await _scope->GetGameManager().ShowInterstitialWithRewardPopup();
        ended = true;
    };
    component.StartRoutine(wait());
    EXPECT_EQ(shown, 1);
    const double start = engine::Time::RealtimeSinceStartup();
    while (!ended && engine::Time::RealtimeSinceStartup() - start < 200.0) _app->Loop().Step();
    AdvertisementManager::SetInterstitialAdapter({});
    ASSERT_TRUE(ended);
    EXPECT_GE(engine::Time::RealtimeSinceStartup() - start, 180.0);
    EXPECT_LT(engine::Time::RealtimeSinceStartup() - start, 181.0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Logged("Interstitial callback timed out, continuing the scene transition."));
}

}  // namespace
